#pragma once
// Draws the scene tree with OpenGL ES 2.0 (a desktop GL 2.1 context runs the
// same shaders): every active graphic in drawing order (tree order, later
// siblings on top), placed by its object's world matrix and rectangle, with
// its colour times the alpha of the control groups above it. Images fill in
// part and are fitted to their rectangle (stretched, contained, or covering
// it cropped through texture coordinates); a pressed button's subtree is
// drawn at its press scale about its centre; raw images show their
// texture again whenever its revision moves; text is set in the runtime's
// font, wrapped to its rectangle, at the size it chose (a label that shrinks
// to fit is drawn at its fitted size). The children of a scroll view are
// clipped to its rectangle (a scissor box). Quads share one vertex stream, flushed when
// the texture changes. A model view draws its model's triangles where the
// tree walk meets it, in their own pass: placed and turned on the CPU, shown
// with a flat (orthographic) projection, lit by one directional light with
// ambient light, and hidden by a depth buffer cleared for each model.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Font.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/sdl/Gl.h"
#include "platform/sdl/Viewport.h"

namespace rt {

class Image;
class ModelView;
class RawImage;
class SceneObject;
class SceneTree;
class Text;
struct Picture;
enum class TextAlign;

class Renderer {
  public:
    // `gl` is loaded from the current context; `gles` tells its shading language.
    Renderer(Gl& gl, bool gles);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Makes the shaders, buffers and textures; false with the reason in `error`.
    bool Init(std::string& error);
    // The font text is drawn with (the runtime's); none draws no text.
    void SetFont(Font* font) { font_ = font; }

    // Starts a frame: clears the drawable (`pixels` wide and high) and shows
    // the design space as `view` places it, moved by `shake` design units.
    void Begin(Vector2 pixels, const Viewport& view, Vector2 shake = {});
    void DrawTree(const SceneTree& tree);
    // Short messages over the scene, the newest lowest, near the bottom edge.
    void DrawToasts(const std::vector<std::string>& texts);
    // Sends what is left to the GPU.
    void End();

    // The drawable's pixels as drawn (RGBA8, top row first).
    std::vector<std::uint8_t> ReadPixels(int width, int height);

    // Textures kept for pictures and raw images.
    std::size_t textureCount() const { return pictures_.size() + rawImages_.size(); }
    // Makes the textures of `pictures` ahead of their first drawing, for
    // about `seconds` of uploads at most (one at least); returns how many of
    // them have their texture.
    std::size_t Prepare(const std::vector<std::shared_ptr<const Picture>>& pictures,
                        double seconds);

  private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    struct ModelVertex {
        float x, y, z;     // design units, and depth from -1 (near) to 1
        float nx, ny, nz;  // the normal on screen, z towards the viewer
        std::uint8_t r, g, b, a;
    };
    struct Texture {
        GLuint id = 0;
        int width = 0, height = 0;
        const std::uint8_t* pixels = nullptr;  // what was uploaded, to see a changed picture
        std::weak_ptr<const Picture> source;   // the picture it was made from
        std::uint64_t revision = 0;
        Ref<const RawImage> owner;
        long lastUsed = 0;
    };

    // `drawn` moves what the subtree draws without moving its layout (a
    // pressed button's scale); `m` is an object's drawn world matrix.
    void DrawObject(const SceneObject& object, float alpha, const Affine2& drawn);
    void DrawImage(const Image& image, const SceneObject& object, const Affine2& m, float alpha);
    void DrawRawImage(const RawImage& image, const SceneObject& object, const Affine2& m,
                      float alpha);
    void DrawModel(const ModelView& view, const SceneObject& object, const Affine2& m, float alpha);
    void DrawText(const std::string& text, const Rect& rect, float size, TextAlign align,
                  const Affine2& matrix, Color color);
    // A rectangle of `matrix`'s local space, with the texture coordinates of
    // its top-left and bottom-right corners.
    void Quad(const Affine2& matrix, const Rect& rect, Vector2 t0, Vector2 t1, Color color);
    void Triangle(const Affine2& matrix, const Vector2 (&points)[3], const Vector2 (&tex)[3],
                  Color color);
    void Use(GLuint texture);
    void Flush();
    // Draws from now on inside `clip_` alone (everywhere without one).
    void SetClip();
    GLuint PictureTexture(const std::shared_ptr<const Picture>& picture);
    GLuint RawTexture(const RawImage& image);
    void Upload(Texture& texture, const Picture& picture);
    void EvictUnused();

    Gl& gl_;
    bool gles_;
    GLuint program_ = 0, buffer_ = 0, white_ = 0, atlas_ = 0;
    GLint viewUniform_ = -1, samplerUniform_ = -1;
    GLuint modelProgram_ = 0;
    GLint modelViewUniform_ = -1, lightUniform_ = -1;
    std::vector<ModelVertex> modelVertices_;
    GLint maxTextureSize_ = 2048;
    Font* font_ = nullptr;
    Viewport view_;
    // The rectangle, in design units, that a scroll view above limits drawing to.
    std::optional<Rect> clip_;
    std::vector<Vertex> vertices_;
    GLuint current_ = 0;
    long frame_ = 0;
    std::unordered_map<const Picture*, Texture> pictures_;
    std::unordered_map<const RawImage*, Texture> rawImages_;
};

}  // namespace rt
