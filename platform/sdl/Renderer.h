#pragma once
// Draws the scene tree with OpenGL ES 2.0 (a desktop GL 2.1 context runs the
// same shaders): every active graphic in drawing order (tree order, later
// siblings on top), placed by its object's world matrix and rectangle, with
// its colour times the alpha of the control groups above it. Images fill in
// part and are fitted to their rectangle (stretched, contained, or covering
// it cropped through texture coordinates); a pressed button's subtree is
// drawn at its press scale about its centre; raw images show their
// texture again whenever its revision moves; text is set in the content's
// font, wrapped to its rectangle. The children of a scroll view are clipped
// to its rectangle (a scissor box). A model view draws its model's triangles
// where the tree walk meets it, in their own pass: placed and turned on the
// CPU, shown with a flat (orthographic) projection, lit by one directional
// light with ambient light, and hidden by a depth buffer cleared for each
// model.
//
// A frame is first collected, then drawn: each picture, text and model
// becomes an item with its vertices, its bounds on the screen and the clip
// box it is drawn in. Only what can be seen is drawn: nothing before the
// last opaque, unclipped picture that covers the whole screen, nothing
// wholly off screen or outside its clip box. Opaque pictures (no pixel below
// full alpha, known per texture, at full colour alpha) draw without
// blending. Items in a row with the same texture, blending and clip box
// share one draw call. Glyphs rendered for a frame go up as the rectangle
// they changed. A frame that would look exactly like the last one drawn (the
// same items, clip boxes included, vertices, textures and view) can be left
// undrawn.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/sdl/Font.h"
#include "platform/sdl/Gl.h"
#include "platform/sdl/Viewport.h"

namespace rt {

class Image;
class ModelView;
class RawImage;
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
    bool LoadFont(const std::filesystem::path& file, std::string& error);

    // Starts a frame: clears the drawable (`pixels` wide and high) and shows
    // the design space as `view` places it, moved by `shake` design units.
    void Begin(Vector2 pixels, const Viewport& view, Vector2 shake = {});
    void DrawTree(const SceneTree& tree);
    // Short messages over the scene, the newest lowest, near the bottom edge.
    void DrawToasts(const std::vector<std::string>& texts);
    // Sends what is left to the GPU and returns true; with `skipUnchanged`, a
    // frame that would look exactly like the last one drawn is not drawn at
    // all (false: the last frame still holds).
    bool End(bool skipUnchanged = false);

    // The drawable's pixels as drawn (RGBA8, top row first).
    std::vector<std::uint8_t> ReadPixels(int width, int height);

    // Textures kept for pictures and raw images.
    std::size_t textureCount() const { return pictures_.size() + rawImages_.size(); }
    // Makes the textures of `pictures` ahead of their first drawing, for
    // about `seconds` of uploads at most (one at least); returns how many of
    // them have their texture.
    std::size_t Prepare(const std::vector<std::shared_ptr<const Picture>>& pictures,
                        double seconds);

    // What the last frame did: the items it collected, those it drew (the
    // rest lay under an opaque picture over the whole screen, off screen or
    // outside the clip box of a scroll view above them), how many of those
    // blended, its draw calls and the glyph bytes it sent; or that it looked
    // like the frame before and was not drawn.
    struct Stats {
        int items = 0, drawn = 0, hidden = 0, offScreen = 0, clipped = 0, blended = 0,
            drawCalls = 0;
        std::size_t glyphBytes = 0;
        bool unchanged = false;
    };
    const Stats& stats() const { return stats_; }

  private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
        bool operator==(const Vertex&) const = default;
    };
    struct ModelVertex {
        float x, y, z;     // design units, and depth from -1 (near) to 1
        float nx, ny, nz;  // the normal on screen, z towards the viewer
        std::uint8_t r, g, b, a;
        bool operator==(const ModelVertex&) const = default;
    };
    struct Texture {
        GLuint id = 0;
        bool opaque = false;  // no pixel below full alpha
        int width = 0, height = 0;
        const std::uint8_t* pixels = nullptr;  // what was uploaded, to see a changed picture
        std::weak_ptr<const Picture> source;   // the picture it was made from
        std::uint64_t revision = 0;
        Ref<const RawImage> owner;
        long lastUsed = 0;
    };

    // One picture, text or model of the frame, in drawing order.
    struct Item {
        GLuint texture = 0;  // 0: a model, its vertices in modelVertices_
        bool opaque = false;
        bool covers = false;       // opaque and unclipped over the whole visible area
        std::optional<Rect> clip;  // the box, in design units, it is drawn inside
        std::size_t first = 0, count = 0;
        Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};  // bounds on the screen
        bool operator==(const Item&) const = default;
    };
    // What the last drawn frame held, to see a frame that would look the same.
    struct Drawn {
        std::vector<Item> items;
        std::vector<Vertex> vertices;
        std::vector<ModelVertex> modelVertices;
        Viewport view;
        Rect visible;
        bool valid = false;  // false: none, or drawn in parts (a full glyph atlas)
    };
    // A run of drawn items sharing a draw call.
    struct Batch {
        GLuint texture = 0;  // 0: a model
        bool opaque = false;
        std::optional<Rect> clip;
        std::size_t first = 0, count = 0;
    };

    // `parent` is where the parent lies in the layout; `drawn` moves what the
    // subtree draws without moving its layout (a pressed button's scale).
    // The other calls take an object's placement as drawn: its drawn world
    // matrix and its rectangle.
    void DrawObject(const SceneObject& object, const SceneObject::Placement& parent, float alpha,
                    const Affine2& drawn);
    void DrawImage(const Image& image, const SceneObject& object,
                   const SceneObject::Placement& placed, float alpha);
    void DrawRawImage(const RawImage& image, const SceneObject::Placement& placed, float alpha);
    void DrawModel(const ModelView& view, const SceneObject& object,
                   const SceneObject::Placement& placed, float alpha);
    void DrawText(const std::string& text, const Rect& rect, float size, TextAlign align,
                  const Affine2& matrix, Color color);
    // Begins the next item, drawn with `texture`; opaque when the texture is
    // and the colour's alpha is full.
    void StartItem(GLuint texture, bool opaque, Color color);
    // A rectangle of `matrix`'s local space, with the texture coordinates of
    // its top-left and bottom-right corners, into the current item.
    void Quad(const Affine2& matrix, const Rect& rect, Vector2 t0, Vector2 t1, Color color);
    // A picture's whole quad: the item covers the screen when it is opaque,
    // unclipped and over all of it.
    void PictureQuad(const Affine2& matrix, const Rect& rect, Vector2 t0, Vector2 t1, Color color);
    void Triangle(const Affine2& matrix, const Vector2 (&points)[3], const Vector2 (&tex)[3],
                  Color color);
    void Grow(Item& item, Vector2 point);
    // Draws what was collected of what can be seen, and starts collecting anew.
    void Emit();
    void DrawBatch(const Batch& batch);
    void SetBlending(bool on);
    // Draws from now on inside `clip` alone (everywhere without one).
    void SetClip(const std::optional<Rect>& clip);
    void UploadAtlasChange();
    const Texture& PictureTexture(const std::shared_ptr<const Picture>& picture);
    const Texture& RawTexture(const RawImage& image);
    void Upload(Texture& texture, const Picture& picture);
    void EvictUnused();

    Gl& gl_;
    bool gles_;
    GLuint program_ = 0, buffer_ = 0, modelBuffer_ = 0, white_ = 0, atlas_ = 0;
    GLint viewUniform_ = -1, samplerUniform_ = -1;
    GLuint modelProgram_ = 0;
    GLint modelViewUniform_ = -1, lightUniform_ = -1;
    std::vector<ModelVertex> modelVertices_;
    GLint maxTextureSize_ = 2048;
    Font font_;
    bool hasFont_ = false;
    Viewport view_;
    Vector2 shake_;  // design units the whole frame is moved by
    Rect visible_;   // the design area the frame shows, shake included
    // The rectangle, in design units, that a scroll view above limits drawing to.
    std::optional<Rect> clip_;
    std::optional<Rect> scissor_;  // the clip box the GL state holds
    std::vector<Item> items_;
    std::vector<Vertex> vertices_, drawn_;
    std::vector<Batch> batches_;
    std::vector<std::uint8_t> glyphRows_;
    bool atlasMade_ = false;
    bool blending_ = true;
    Drawn last_;
    bool texturesChanged_ = true;  // since the last drawn frame
    bool drawnInParts_ = false;    // this frame drew some of its items early
    Stats stats_;
    long frame_ = 0;
    std::unordered_map<const Picture*, Texture> pictures_;
    std::unordered_map<const RawImage*, Texture> rawImages_;
};

// Whether every pixel of `picture` is at full alpha (a picture with too few
// pixels for its size is not).
bool IsOpaque(const Picture& picture);
// Whether `rect`, placed by `matrix`, covers all of `area`.
bool Covers(const Affine2& matrix, const Rect& rect, const Rect& area);

}  // namespace rt
