/*
 * Draws a scene tree with OpenGL by first collecting it as triangles on the CPU. Init and Begin
 * come first; DrawTree and DrawToasts then append items, each a run of vertices with one texture
 * and clip box, in painting order. Emit drops hidden items, merges neighbours into batches and
 * sends them to GL. End compares the collected lists with the last frame's and may skip Emit
 * altogether, then lets old textures go. StartItem must come before Quad or Triangle, which add to
 * the newest item.
 */
#include "platform/sdl/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <optional>

#include "platform/Model.h"
#include "platform/ModelView.h"
#include "platform/Resources.h"
#include "platform/SceneTree.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace rt {

namespace {

// Whether two boxes overlap in more than an edge (bounds as lowest and highest corners).
bool Overlaps(Vector2 lo, Vector2 hi, const Rect& r) {
    return lo.x < r.x + r.width && hi.x > r.x && lo.y < r.y + r.height && hi.y > r.y;
}

// The axis-aligned box around `r` placed by `m`.
Rect BoundingBox(const Affine2& m, const Rect& r) {
    // All four corners are needed, since a rotation can put any of them outermost: a 2 by 2 square
    // turned by 45 degrees needs a box about 2.83 wide.
    const Vector2 corners[] = {m.Apply(r.min()), m.Apply(r.max()), m.Apply({r.x + r.width, r.y}),
                               m.Apply({r.x, r.y + r.height})};
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& p : corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// What two rectangles share (empty, at the first one's corner, when nothing).
Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width),
                y1 = std::min(a.y + a.height, b.y + b.height);
    // Ranges 0 to 10 and 20 to 30 give x0 = 20 and x1 = 10; the clamp makes that a width of 0
    // instead of -10.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// One shader for everything: a texture (white for plain colour, the glyph
// atlas for text) times the vertex colour.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texcoord;
attribute vec4 a_color;
uniform vec4 u_view;
varying vec2 v_texcoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_view.xy + u_view.zw, 0.0, 1.0);
    v_texcoord = a_texcoord;
    v_color = a_color;
}
)";

constexpr const char* kFragmentShader = R"(
uniform sampler2D u_texture;
varying vec2 v_texcoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texcoord) * v_color;
}
)";

// Models: the vertices arrive placed on the CPU; the light is worked out for
// each pixel from the normal, towards the light (u_light.xyz) with a share
// of ambient light (u_light.w). Model colours are linear light, as the files
// give them; the lit colour is gamma-encoded for the screen.
constexpr const char* kModelVertexShader = R"(
attribute vec3 a_position;
attribute vec3 a_normal;
attribute vec4 a_color;
uniform vec4 u_view;
varying vec3 v_normal;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position.xy * u_view.xy + u_view.zw, a_position.z, 1.0);
    v_normal = a_normal;
    v_color = a_color;
}
)";

// Interpolation between vertices shortens normals, so they are brought back to length one here; a
// zero normal counts as facing the viewer. The light then runs from the ambient share, for
// surfaces turned away, up to full.
constexpr const char* kModelFragmentShader = R"(
uniform vec4 u_light;
varying vec3 v_normal;
varying vec4 v_color;
void main() {
    float len = length(v_normal);
    vec3 n = len > 0.0 ? v_normal / len : vec3(0.0, 0.0, 1.0);
    float lit = u_light.w + (1.0 - u_light.w) * max(dot(n, u_light.xyz), 0.0);
    gl_FragColor = vec4(pow(v_color.rgb * lit, vec3(1.0 / 2.2)), v_color.a);
}
)";

// The light comes from the upper left, mostly from in front of the screen.
constexpr float kLight[3] = {-0.3f, 0.45f, 0.84f};
// With 0.35 a surface turned away keeps 35 percent of its colour. The shader does not normalise
// kLight, so its length must stay close to one or full light comes out too bright or too dark.
constexpr float kAmbient = 0.35f;

// Textures not drawn for this many frames are let go (those of freed
// pictures at the end of the frame they are found freed in).
constexpr long kUnusedFrames = 600;

// Rounds to the nearest step: 0.5 gives 128, and an alpha of 0.999 gives 255, which StartItem
// counts as opaque.
std::uint8_t Byte(float channel) {
    return std::uint8_t(std::lround(Clamp01(channel) * 255.0f));
}

// Returns 0, which GL never uses as a shader name, once the failed shader is deleted; the log is
// cut to what fits the buffer.
GLuint Compile(Gl& gl, GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = gl.CreateShader(kind);
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("a shader does not compile: ") + log;
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

// A program from two shaders, its attributes bound to locations 0, 1, 2 in
// the order given; 0 with the reason in `error` when it fails.
GLuint MakeProgram(Gl& gl, const std::string& prefix, const char* vertex, const char* fragment,
                   const char* const (&attributes)[3], std::string& error) {
    GLuint vs = Compile(gl, GL_VERTEX_SHADER, prefix + vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, prefix + fragment, error);
    if (!fs) {
        gl.DeleteShader(vs);
        return 0;
    }
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    // Locations take effect at linking, so they are bound before it. Both programs share locations
    // 0 to 2, which lets Begin enable the three arrays once for all batches.
    for (GLuint i = 0; i < 3; ++i) gl.BindAttribLocation(program, i, attributes[i]);
    gl.LinkProgram(program);
    // GL keeps attached shaders alive until their program is deleted, so they can be released here
    // whether or not the link worked.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("the shaders do not link: ") + log;
        gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

// Leaves the new texture bound, without any storage; callers rely on this and call TexImage2D
// straight afterwards.
GLuint NewTexture(Gl& gl) {
    GLuint id = 0;
    gl.GenTextures(1, &id);
    gl.BindTexture(GL_TEXTURE_2D, id);
    // Any size works in GL ES 2 and WebGL 1 with edge clamping and no mipmaps.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// The pixel size glyphs are rendered at for text `pixels` high: a few steps,
// so that text growing in an animation does not fill the atlas.
int GlyphPixels(float pixels) {
    // 17.3 pixels become 18 in steps of 2, 30 become 32 in steps of 4, and 300 stop at 192.
    // DrawText scales the quads by the difference, so the text keeps its exact size.
    const float step = pixels < 24 ? 2.0f : pixels < 64 ? 4.0f : 8.0f;
    return int(std::clamp(std::round(pixels / step) * step, 6.0f, 192.0f));
}

}  // namespace

// A picture with too few pixels counts as not opaque. That answer only costs speed, as such a
// picture is blended and hides nothing.
bool IsOpaque(const Picture& picture) {
    const std::size_t size = std::size_t(picture.width) * std::size_t(picture.height) * 4;
    if (picture.width <= 0 || picture.height <= 0 || picture.pixels.size() < size) return false;
    for (std::size_t i = 3; i < size; i += 4)
        if (picture.pixels[i] != 255) return false;
    return true;
}

// A zero determinant means the rectangle is squashed to a line or point: it covers nothing, and
// its matrix has no inverse.
bool Covers(const Affine2& matrix, const Rect& rect, const Rect& area) {
    if (matrix.a * matrix.d - matrix.b * matrix.c == 0 || rect.width <= 0 || rect.height <= 0)
        return false;
    // Every corner of the area inside the rectangle, in the rectangle's own
    // space. The corners move in by a hundredth of a unit, far less than the
    // half pixel to the nearest pixel centre, so that rounding in the
    // rectangle's transform does not count as a gap.
    constexpr float kSlack = 0.01f;
    const Affine2 inverse = matrix.Inverse();
    const Vector2 lo{area.x + kSlack, area.y + kSlack};
    const Vector2 hi{area.x + area.width - kSlack, area.y + area.height - kSlack};
    // The rectangle is convex and the transform keeps straight lines straight, so when four
    // corners of the area lie inside, all of the area does.
    for (Vector2 corner : {lo, hi, Vector2{hi.x, lo.y}, Vector2{lo.x, hi.y}})
        if (!rect.Contains(inverse.Apply(corner))) return false;
    return true;
}

// Makes no GL calls; the GL objects are created by Init.
Renderer::Renderer(Gl& gl, bool gles) : gl_(gl), gles_(gles) {}

// The context has to be current still. Names that are zero were not created, as when Init failed
// early, and are skipped.
Renderer::~Renderer() {
    for (auto& [key, t] : pictures_) gl_.DeleteTextures(1, &t.id);
    for (auto& [key, t] : rawImages_) gl_.DeleteTextures(1, &t.id);
    if (white_) gl_.DeleteTextures(1, &white_);
    if (atlas_) gl_.DeleteTextures(1, &atlas_);
    if (buffer_) gl_.DeleteBuffers(1, &buffer_);
    if (modelBuffer_) gl_.DeleteBuffers(1, &modelBuffer_);
    if (program_) gl_.DeleteProgram(program_);
    if (modelProgram_) gl_.DeleteProgram(modelProgram_);
}

bool Renderer::Init(std::string& error) {
    // GLSL ES 1.00 needs a float precision; GLSL 1.20 (desktop GL 2.1) knows none.
    const std::string prefix =
        gles_ ? "#version 100\nprecision mediump float;\n" : "#version 120\n";
    program_ = MakeProgram(gl_, prefix, kVertexShader, kFragmentShader,
                           {"a_position", "a_texcoord", "a_color"}, error);
    if (!program_) return false;
    modelProgram_ = MakeProgram(gl_, prefix, kModelVertexShader, kModelFragmentShader,
                                {"a_position", "a_normal", "a_color"}, error);
    if (!modelProgram_) return false;
    viewUniform_ = gl_.GetUniformLocation(program_, "u_view");
    samplerUniform_ = gl_.GetUniformLocation(program_, "u_texture");
    modelViewUniform_ = gl_.GetUniformLocation(modelProgram_, "u_view");
    lightUniform_ = gl_.GetUniformLocation(modelProgram_, "u_light");
    gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    gl_.GenBuffers(1, &buffer_);
    gl_.GenBuffers(1, &modelBuffer_);

    white_ = NewTexture(gl_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The atlas texture has no storage yet; the first UploadAtlasChange allocates it, which
    // atlasMade_ records.
    atlas_ = NewTexture(gl_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    return true;
}

bool Renderer::LoadFont(const std::filesystem::path& file, std::string& error) {
    // After a failed load hasFont_ turns DrawText and DrawToasts into no-ops, so they never
    // measure with a font that is not there.
    hasFont_ = font_.Load(file, error);
    return hasFont_;
}

// Sets all the GL state that the later methods take for granted. The blending_ and scissor_ fields
// mirror GL's own state, so the two must change together or SetBlending and SetClip would skip a
// change that is needed.
void Renderer::Begin(Vector2 pixels, const Viewport& view, Vector2 shake) {
    ++frame_;
    view_ = view;
    shake_ = shake;
    clip_.reset();
    scissor_.reset();
    // Clearing obeys the scissor test, so it goes off before the whole window is painted black;
    // what lies outside the view's area stays black as bars.
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Viewport(0, 0, GLsizei(pixels.x), GLsizei(pixels.y));
    gl_.ClearColor(0, 0, 0, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
    const Rect area = view.AreaFromBottom();
    gl_.Viewport(GLint(std::lround(area.x)), GLint(std::lround(area.y)),
                 GLsizei(std::lround(area.width)), GLsizei(std::lround(area.height)));
    gl_.Enable(GL_BLEND);
    blending_ = true;
    // Alpha has its own factors so that the back buffer stays opaque: half-transparent over opaque
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Maps design units to GL's -1 to 1. With a design width of 1000, x = 0 goes to -1 and x = 500
    // to 0, and a shake of 10 adds 0.02, which is 10 units again.
    const float sx = 2 / view.design.x, sy = 2 / view.design.y;
    const float ox = -1 + 2 * shake.x / view.design.x, oy = -1 + 2 * shake.y / view.design.y;
    gl_.UseProgram(modelProgram_);
    gl_.Uniform4f(modelViewUniform_, sx, sy, ox, oy);
    gl_.Uniform4f(lightUniform_, kLight[0], kLight[1], kLight[2], kAmbient);
    gl_.UseProgram(program_);
    gl_.Uniform4f(viewUniform_, sx, sy, ox, oy);
    gl_.Uniform1i(samplerUniform_, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl_.EnableVertexAttribArray(0);
    gl_.EnableVertexAttribArray(1);
    gl_.EnableVertexAttribArray(2);
    // The part of the design space that shows after the shake: with a shake of 10 to the right, x
    // from -10 to the width less 10. Emit and PictureQuad test against it.
    visible_ = {-shake.x, -shake.y, view.design.x, view.design.y};
    items_.clear();
    vertices_.clear();
    modelVertices_.clear();
    stats_ = {};
    drawnInParts_ = false;
}

void Renderer::DrawTree(const SceneTree& tree) {
    const SceneObject::Placement screen{{}, tree.screenRect()};
    // Without depth between items, the order of this walk is the painting order: later roots and
    // children lie over earlier ones.
    for (auto& root : tree.roots()) DrawObject(*root, screen, 1, {});
}

// Two transforms go down the tree: the parent's true placement, from which children are laid out,
// and `drawn`, which changes only how they look. A shrinking button therefore never disturbs the
// layout. Returning early leaves out the whole subtree.
void Renderer::DrawObject(const SceneObject& object, const SceneObject::Placement& parent,
                          float alpha, const Affine2& drawn) {
    if (!object.activeSelf()) return;
    // Groups multiply down the tree: 0.5 inside 0.5 draws at 0.25.
    for (auto& c : object.components())
        if (auto* group = dynamic_cast<const ControlGroup*>(c.get()); group && group->enabled())
            alpha *= group->alpha;
    if (alpha <= 0) return;
    // Each object is placed once, from its parent's placement.
    const SceneObject::Placement placed = object.PlacedIn(parent);
    // A pressed button and what it holds are drawn smaller about its centre.
    Affine2 here = drawn;
    for (auto& c : object.components())
        if (auto* button = dynamic_cast<const Button*>(c.get());
            button && button->enabled() && button->drawnScale() != 1) {
            // The centre is taken where the button now appears, with any shrinking from further up
            // included, so nested scales combine. At a scale of 0.9 a point 100 units from the
            // centre moves to 90.
            const Vector2 centre = (drawn * placed.world).Apply(placed.rect.center());
            const float k = button->drawnScale();
            here = Affine2::Translate(centre) * Affine2::RotateScale(0, {k, k}) *
                   Affine2::Translate(centre * -1) * drawn;
        }
    const SceneObject::Placement shown{here * placed.world, placed.rect};
    for (auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get()))
            DrawImage(*image, object, shown, alpha);
        else if (auto* raw = dynamic_cast<const RawImage*>(c.get()))
            DrawRawImage(*raw, shown, alpha);
        else if (auto* model = dynamic_cast<const ModelView*>(c.get()))
            DrawModel(*model, object, shown, alpha);
        else if (auto* text = dynamic_cast<const Text*>(c.get())) {
            Color color = text->color();
            color.a *= alpha;
            DrawText(text->text(), shown.rect, text->fontSize, text->alignment, shown.world, color);
        }
    }
    if (!ClipsItsChildren(object)) {
        for (auto& child : object.children()) DrawObject(*child, placed, alpha, here);
        return;
    }
    // Children that show only inside this object's rectangle (a scroll view's content).
    const Rect bounds = BoundingBox(shown.world, shown.rect);
    // The clip is set after the object's own pictures are collected, so they are not cut by it.
    // Nested clips can only get smaller, and the outer one is put back for the siblings. A turned
    // rectangle clips by its bounding box, as the scissor test knows no rotation.
    const std::optional<Rect> outer = clip_;
    clip_ = outer ? Intersection(*outer, bounds) : bounds;
    for (auto& child : object.children()) DrawObject(*child, placed, alpha, here);
    clip_ = outer;
}

// Does nothing when GL already has this clip, so a run of batches with one clip box costs a single
// change.
void Renderer::SetClip(const std::optional<Rect>& clip) {
    if (clip == scissor_) return;
    scissor_ = clip;
    if (!clip) {
        gl_.Disable(GL_SCISSOR_TEST);
        return;
    }
    // Design units (y up from the bottom), moved with the frame's shake, to
    // the window's pixels, as the viewport places them.
    const Rect area = view_.AreaFromBottom();
    const float kx = area.width / view_.design.x, ky = area.height / view_.design.y;
    const float x = clip->x + shake_.x, y = clip->y + shake_.y;
    // Both edges are rounded, not the position and the width, so that neighbouring boxes meet
    // without a gap. At 1.5 pixels a unit, x from 1 to 2 becomes pixels 2 to 3, and the next box
    // starts at 3.
    const long x0 = std::lround(area.x + x * kx), y0 = std::lround(area.y + y * ky);
    const long x1 = std::lround(area.x + (x + clip->width) * kx),
               y1 = std::lround(area.y + (y + clip->height) * ky);
    gl_.Enable(GL_SCISSOR_TEST);
    // GL refuses a negative size, and a clip with no area has to hide everything.
    gl_.Scissor(GLint(x0), GLint(y0), GLsizei(std::max(0L, x1 - x0)),
                GLsizei(std::max(0L, y1 - y0)));
}

void Renderer::DrawImage(const Image& image, const SceneObject& object,
                         const SceneObject::Placement& placed, float alpha) {
    Color color = image.color();
    color.a *= alpha;
    // These early returns come before StartItem, so that a picture that cannot be seen leaves no
    // item behind.
    if (color.a <= 0) return;
    const std::shared_ptr<const Picture>& picture = image.picture();
    const Vector2 pictureSize =
        picture ? Vector2{float(picture->width), float(picture->height)} : Vector2{};
    const FittedPicture fitted =
        FitPicture(placed.rect, object.hasRect ? object.rect.pivot : Vector2{0.5f, 0.5f},
                   pictureSize, image.drawnFit());
    const Rect r = fitted.rect;
    // The amount counts only for images marked as filled; others are drawn whole.
    const float amount = image.filled ? image.fillAmount() : 1.0f;
    if (amount <= 0) return;
    if (picture && picture->width > 0) {
        const Texture& texture = PictureTexture(picture);
        StartItem(texture.id, texture.opaque, color);
    } else {
        StartItem(white_, true, color);
    }
    const Affine2& m = placed.world;
    // Fractions of the rectangle (y up) to the part of the picture drawn (rows top first).
    const Vector2 uv0 = fitted.uvMin, uv1 = fitted.uvMax;
    // The second coordinate is flipped: for a whole picture the rectangle's top left, (0, 1),
    // gives (0, 0), the start of the first row.
    auto tex = [&](Vector2 f) { return Vector2{Lerp(uv0.x, uv1.x, f.x), Lerp(uv1.y, uv0.y, f.y)}; };
    if (!image.filled || amount >= 1) {
        PictureQuad(m, r, tex({0, 1}), tex({1, 0}), color);
    } else if (image.fillMethod == FillMethod::Horizontal) {
        // The picture is cut, not squeezed: an amount of 0.25 draws the left quarter of the
        // rectangle with the left quarter of the picture.
        PictureQuad(m, {r.x, r.y, r.width * amount, r.height}, tex({0, 1}), tex({amount, 0}),
                    color);
    } else if (image.fillMethod == FillMethod::Vertical) {
        // Fills from the bottom up, so the top edge takes its row from the amount.
        PictureQuad(m, {r.x, r.y, r.width, r.height * amount}, tex({0, amount}), tex({1, 0}),
                    color);
    } else {
        // Radial: a fan from the centre, from the bottom edge clockwise, through
        // the rectangle's corners it passes (the edges between are straight).
        constexpr float kPi = 3.14159265358979f;
        const float sweep = amount * 2 * kPi;
        std::vector<float> angles{0};
        // An amount of 0.5 sweeps to pi and passes the corners at 0.25 and 0.75 pi, so three
        // triangles make up the left half. Without the corner angles the fan would cut straight
        // across the rectangle's corners.
        for (float corner : {0.25f, 0.75f, 1.25f, 1.75f})
            if (corner * kPi < sweep) angles.push_back(corner * kPi);
        angles.push_back(sweep);
        auto at = [](float angle) {
            const Vector2 d{-std::sin(angle), -std::cos(angle)};
            // Stretches the direction until its longer side reaches the edge of the unit square:
            // angle 0 gives (0.5, 0), the middle of the bottom edge, and a quarter of pi gives the
            // corner (0, 0).
            const float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
            return Vector2{0.5f + d.x * t, 0.5f + d.y * t};
        };
        auto local = [&](Vector2 f) { return Vector2{r.x + f.x * r.width, r.y + f.y * r.height}; };
        const Vector2 centre{0.5f, 0.5f};
        for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
            const Vector2 a = at(angles[i]), b = at(angles[i + 1]);
            Triangle(m, {local(centre), local(a), local(b)}, {tex(centre), tex(a), tex(b)}, color);
        }
    }
}

void Renderer::DrawRawImage(const RawImage& image, const SceneObject::Placement& placed,
                            float alpha) {
    Color color = image.color();
    color.a *= alpha;
    if (color.a <= 0) return;
    const std::shared_ptr<const Picture>& picture = image.texture();
    if (picture && picture->width > 0) {
        const Texture& texture = RawTexture(image);
        StartItem(texture.id, texture.opaque, color);
    } else {
        StartItem(white_, true, color);
    }
    // uvRect counts up from the texture's bottom edge; its rows are stored top first.
    const Rect& uv = image.uvRect;
    // For the bottom quarter, y = 0 and height = 0.25, the rows run from 0.75 to 1.
    PictureQuad(placed.world, placed.rect, {uv.x, 1 - uv.y - uv.height},
                {uv.x + uv.width, 1 - uv.y}, color);
}

// Places a model's triangles on the CPU, in the same design units as the pictures, so that it
// takes its turn in the painting order like any other item.
void Renderer::DrawModel(const ModelView& view, const SceneObject& object,
                         const SceneObject::Placement& placed, float alpha) {
    const Model* model = view.model.get();
    // The tint is written like every interface colour: linearised to meet the model's.
    auto linear = [](float channel) { return std::pow(Clamp01(channel), 2.2f); };
    const Color tint{linear(view.color.r), linear(view.color.g), linear(view.color.b),
                     view.color.a * alpha};
    if (!model || tint.a <= 0 || view.size <= 0) return;
    const Vector3 lo = model->boundsMin, hi = model->boundsMax;
    const Vector3 size = hi - lo;
    // A model with no height (a flat one lying down) is sized by its largest side.
    const float tall = size.y > 0 ? size.y : std::max(size.x, size.z);
    // Written this way round so that a height that is not a number is turned away as well.
    if (!(tall > 0)) return;
    // A model 2 units tall shown at size 200 is scaled by 100.
    const float k = view.size / tall;

    // Model space to the object's local space, y up and z towards the viewer:
    // the box's centre to the origin, scaled, turned by y and then tipped by x.
    const Vector3 angles = object.localEulerAngles;
    const Matrix4 turn =
        Matrix4::Compose({}, Quaternion::AngleAxis(angles.x, {1, 0, 0}), {1, 1, 1}) *
        Matrix4::Compose({}, Quaternion::AngleAxis(angles.y, {0, 1, 0}), {1, 1, 1});
    // The shift is scaled like the points: with a box from 0 to 2 and k = 100, the middle goes to
    // 100 and the shift of -100 brings it to 0.
    const Matrix4 place = turn * Matrix4::Compose((lo + hi) * (-0.5f * k), {}, {k, k, k});
    // Depth over twice the box's half diagonal leaves room for animated parts.
    const float radius = 0.5f * k * std::sqrt(size.x * size.x + size.y * size.y + size.z * size.z);
    // Points on the box's corners reach a depth of at most 0.5 either way. The radius is above
    // zero because `tall` is.
    const float depthScale = 1 / (2 * radius);
    // The object's 2D transform places the points; normals take its inverse transpose.
    const Affine2& m = placed.world;
    const Vector2 origin = placed.rect.center();
    const float det = m.a * m.d - m.b * m.c;
    if (det == 0) return;

    // Texture 0 marks an item as a model, and its `first` counts in modelVertices_ instead of
    // vertices_. The reference stays good because no other item is added before the count is
    // filled in.
    Item& item =
        items_.emplace_back(Item{.texture = 0, .clip = clip_, .first = modelVertices_.size()});
    const std::vector<Matrix4> world = model->NodeMatrices(view.CurrentPose());
    for (int n : model->shown) {
        const ModelNode& node = model->nodes[std::size_t(n)];
        if (node.mesh < 0) continue;
        const Matrix4 toLocal = place * world[std::size_t(n)];
        const Matrix4 normals = toLocal.NormalMatrix();
        for (const ModelPrimitive& primitive : model->meshes[std::size_t(node.mesh)].primitives) {
            const Color& base = primitive.baseColor;
            // The base colour and the tint are both linear here, so they multiply directly; the
            // shader encodes the result.
            const std::uint8_t r = Byte(base.r * tint.r), g = Byte(base.g * tint.g),
                               b = Byte(base.b * tint.b), a = Byte(base.a * tint.a);
            // Indices are written out as separate vertices, since the batches are drawn with
            // DrawArrays.
            for (std::uint32_t i : primitive.indices) {
                const Vector3 p = toLocal.ApplyPoint(primitive.positions[i]);
                const Vector3 nl = normals.ApplyDirection(primitive.normals[i]);
                const Vector2 s = m.Apply({origin.x + p.x, origin.y + p.y});
                // GL treats smaller depth as nearer while z here grows towards the viewer, hence
                // the minus sign. The clamp flattens parts that swing out too far, where GL would
                // cut them away.
                const float z = std::clamp(-p.z * depthScale, -0.999f, 0.999f);
                Grow(item, s);
                // Plain multiplication would tilt normals wrongly under uneven scaling: with the
                // width doubled, a = 2 and d = 1, the x part has to be halved, and this formula
                // does that.
                modelVertices_.push_back({s.x, s.y, z, (m.d * nl.x - m.b * nl.y) / det,
                                          (m.a * nl.y - m.c * nl.x) / det, nl.z, r, g, b, a});
            }
        }
    }
    // Set once all vertices are in; a model without visible meshes keeps no vertices, and Emit
    // passes over it.
    item.count = modelVertices_.size() - item.first;
}

void Renderer::DrawText(const std::string& text, const Rect& rect, float size, TextAlign align,
                        const Affine2& matrix, Color color) {
    if (!hasFont_ || text.empty() || color.a <= 0 || size <= 0) return;
    const std::vector<Font::Line> lines = font_.Wrap(text, size, rect.width);
    // Glyphs are rendered at the size they appear on screen.
    const float screenScale =
        view_.scale * std::sqrt(std::abs(matrix.a * matrix.d - matrix.b * matrix.c));
    // The root of the determinant is the mean scale of the transform. Size 20 at a scale of 1.3 is
    // 26 pixels and is rendered at 28, so k = 20 / 28 brings the glyphs back to the right size.
    const int pixels = GlyphPixels(size * screenScale);
    const float k = size / float(pixels);  // local units per glyph pixel

    // Every glyph of the text first, so that a full atlas is emptied before
    // any quad of this text refers to it.
    std::vector<const Font::Glyph*> glyphs;
    // If the atlas fills up in the first round, the second renders all the glyphs again into an
    // empty one, so that they all belong to the same atlas picture.
    for (int attempt = 0; attempt < 2; ++attempt) {
        glyphs.clear();
        bool full = false;
        for (auto& line : lines)
            for (std::uint32_t cp : line.codepoints) {
                const Font::Glyph* g = font_.Get(cp, pixels);
                full = full || !g;
                glyphs.push_back(g);
            }
        if (!full) break;
        // What came before refers to the old glyphs: it is drawn first.
        Emit();
        // The lists no longer hold what Emit has just drawn, so End must neither compare this
        // frame nor keep it for comparing the next.
        drawnInParts_ = true;
        font_.ClearAtlas();
    }

    // Glyph edges are partly transparent, so text is never marked opaque.
    StartItem(atlas_, false, color);
    const float lineHeight = font_.LineHeight(size);
    // Centres the block of lines: in a rectangle 100 high, two lines of 30 start at 50 + 30 = 80
    // and end at 20. Text that is too tall sticks out equally at both ends.
    const float top = rect.y + rect.height / 2 + lineHeight * float(lines.size()) / 2;
    const float atlasSize = float(Font::kAtlasSize);
    std::size_t next = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Font::Line& line = lines[l];
        const float baseline = top - font_.Ascent(size) - lineHeight * float(l);
        float pen = align == TextAlign::Left    ? rect.x
                    : align == TextAlign::Right ? rect.x + rect.width - line.width
                                                : rect.x + (rect.width - line.width) / 2;
        for (std::size_t i = 0; i < line.codepoints.size(); ++i) {
            // Glyphs were gathered line by line in this same order, spaces included, so `next` has
            // to move on for every codepoint, drawn or not.
            const Font::Glyph* g = glyphs[next++];
            const std::uint32_t cp = line.codepoints[i];
            if (g && g->width > 0) {
                // A glyph with top 20 and height 25 starts 5 pixels below the baseline.
                const Rect quad{pen + g->left * k, baseline + (g->top - float(g->height)) * k,
                                float(g->width) * k, float(g->height) * k};
                Quad(matrix, quad, {float(g->x) / atlasSize, float(g->y) / atlasSize},
                     {float(g->x + g->width) / atlasSize, float(g->y + g->height) / atlasSize},
                     color);
            }
            // These are the advances Wrap added up, so the pen ends at line.width and the
            // alignment comes out exact.
            pen += font_.Advance(cp, i + 1 < line.codepoints.size() ? line.codepoints[i + 1] : 0,
                                 size);
        }
    }
}

void Renderer::DrawToasts(const std::vector<std::string>& texts) {
    if (!hasFont_) return;
    constexpr float kSize = 40, kPad = 28, kGap = 16;
    float bottom = 80;
    // Goes from the newest text to the oldest: the last one sits at the bottom and earlier ones
    // are stacked above it.
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        const float maxWidth = view_.design.x * 0.8f;
        const std::vector<Font::Line> lines = font_.Wrap(*it, kSize, maxWidth);
        float width = 0;
        for (auto& line : lines) width = std::max(width, line.width);
        const float height = font_.LineHeight(kSize) * float(lines.size());
        const Rect box{(view_.design.x - width) / 2 - kPad, bottom, width + 2 * kPad,
                       height + 2 * kPad};
        const Color shade{0.15f, 0.15f, 0.15f, 0.85f};
        StartItem(white_, true, shade);
        Quad({}, box, {0, 0}, {1, 1}, shade);
        // DrawText wraps again at the widest line's width and finds the same breaks, since each
        // line fits it and whatever was too wide before still is. The box's height therefore
        // holds.
        DrawText(*it, {box.x + kPad, box.y + kPad, width, height}, kSize, TextAlign::Center, {},
                 Color::White());
        bottom += box.height + kGap;
    }
}

// t0 is the texture's top left and t1 its bottom right, with rows counted from the top, while the
// rectangle's y goes up; so the bottom corners take t1.y.
void Renderer::Quad(const Affine2& m, const Rect& r, Vector2 t0, Vector2 t1, Color color) {
    const Vector2 bl{r.x, r.y}, br{r.x + r.width, r.y}, tr{r.x + r.width, r.y + r.height},
        tl{r.x, r.y + r.height};
    Triangle(m, {bl, br, tr}, {{t0.x, t1.y}, {t1.x, t1.y}, {t1.x, t0.y}}, color);
    Triangle(m, {bl, tr, tl}, {{t0.x, t1.y}, {t1.x, t0.y}, {t0.x, t0.y}}, color);
}

// Meant for items that hold just this one quad, as `covers` is decided from it alone. A clipped
// item never counts as covering, because the scissor may cut it short of the screen's edge.
void Renderer::PictureQuad(const Affine2& m, const Rect& r, Vector2 t0, Vector2 t1, Color color) {
    Quad(m, r, t0, t1, color);
    Item& item = items_.back();
    item.covers = item.opaque && !item.clip && Covers(m, r, visible_);
}

// Points are transformed here and not in the shader, so pictures with different transforms can
// share one draw call.
void Renderer::Triangle(const Affine2& m, const Vector2 (&points)[3], const Vector2 (&tex)[3],
                        Color color) {
    const std::uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    Item& item = items_.back();
    for (int i = 0; i < 3; ++i) {
        const Vector2 p = m.Apply(points[i]);
        Grow(item, p);
        vertices_.push_back({p.x, p.y, tex[i].x, tex[i].y, r, g, b, a});
    }
    item.count += 3;
}

// Opacity is judged on the alpha byte that will be drawn, together with the texture. The item's
// vertices begin at the current end of the list and must stay in one piece until the next item
// starts.
void Renderer::StartItem(GLuint texture, bool opaque, Color color) {
    items_.push_back(Item{.texture = texture,
                          .opaque = opaque && Byte(color.a) == 255,
                          .clip = clip_,
                          .first = vertices_.size()});
}

// Emit leaves out items by this box, so a vertex that did not pass through here could vanish with
// its item.
void Renderer::Grow(Item& item, Vector2 p) {
    item.lo = {std::min(item.lo.x, p.x), std::min(item.lo.y, p.y)};
    item.hi = {std::max(item.hi.x, p.x), std::max(item.hi.y, p.y)};
}

// Runs at the end of a changed frame, and earlier when DrawText has to empty the atlas; it
// therefore leaves the lists empty for what follows.
void Renderer::Emit() {
    // Whatever lies under the last opaque, unclipped picture over the whole
    // screen is hidden.
    std::size_t first = items_.size();
    while (first > 0 && !items_[first - 1].covers) --first;
    // The loop stops just past the covering item. If item 3 of 6 covers the screen, it stops at 4
    // and drawing starts at 3; without such an item it starts at 0.
    first = first > 0 ? first - 1 : 0;

    // The kept triangles in one stream; a run of items with the same texture,
    // blending and clip box is one batch.
    drawn_.clear();
    batches_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        // Text made only of spaces leaves an item with no vertices.
        if (item.count == 0) continue;
        ++stats_.items;
        if (i < first) {
            ++stats_.hidden;
            continue;
        }
        if (!Overlaps(item.lo, item.hi, visible_)) {
            ++stats_.offScreen;
            continue;
        }
        if (item.clip && !Overlaps(item.lo, item.hi, *item.clip)) {
            ++stats_.clipped;
            continue;
        }
        ++stats_.drawn;
        if (!item.opaque) ++stats_.blended;
        if (item.texture == 0) {
            // Each model is a batch of its own, because DrawBatch clears the depth buffer for
            // each. It also ends the run before it, so pictures on either side are not merged
            // across the model.
            batches_.push_back({0, false, item.clip, item.first, item.count});
            continue;
        }
        // Only the newest batch may grow, as joining an earlier one would change the painting
        // order. Its vertices are then contiguous in drawn_: three text items of 6 vertices each
        // become one batch of 18.
        Batch* last = batches_.empty() ? nullptr : &batches_.back();
        if (last && last->texture == item.texture && last->opaque == item.opaque &&
            last->clip == item.clip)
            last->count += item.count;
        else
            batches_.push_back({item.texture, item.opaque, item.clip, drawn_.size(), item.count});
        drawn_.insert(drawn_.end(), vertices_.begin() + std::ptrdiff_t(item.first),
                      vertices_.begin() + std::ptrdiff_t(item.first + item.count));
    }
    // Glyphs rendered while collecting have to reach the texture before any batch samples them.
    UploadAtlasChange();
    if (!drawn_.empty()) {
        gl_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
        gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(drawn_.size() * sizeof(Vertex)), drawn_.data(),
                       GL_STREAM_DRAW);
    }
    // Models are uploaded whole, with those left out included, since their batches keep the
    // offsets they had in modelVertices_; drawn_ holds only what is kept.
    if (std::any_of(batches_.begin(), batches_.end(), [](const Batch& b) { return !b.texture; })) {
        gl_.BindBuffer(GL_ARRAY_BUFFER, modelBuffer_);
        gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(modelVertices_.size() * sizeof(ModelVertex)),
                       modelVertices_.data(), GL_STREAM_DRAW);
    }
    for (const Batch& batch : batches_) DrawBatch(batch);
    SetClip(std::nullopt);
    stats_.drawCalls += int(batches_.size());
    items_.clear();
    vertices_.clear();
    modelVertices_.clear();
}

void Renderer::DrawBatch(const Batch& batch) {
    // The clip comes first because it limits the depth clear further down as well as the drawing.
    SetClip(batch.clip);
    if (batch.texture) {
        SetBlending(!batch.opaque);
        // VertexAttribPointer records the buffer bound at the time of the call, so binding comes
        // first, and the pointers are set anew for each batch as pictures and models use different
        // buffers and layouts.
        gl_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
        gl_.BindTexture(GL_TEXTURE_2D, batch.texture);
        const auto stride = GLsizei(sizeof(Vertex));
        gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(offsetof(Vertex, x)));
        gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(offsetof(Vertex, u)));
        gl_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                reinterpret_cast<const void*>(offsetof(Vertex, r)));
        gl_.DrawArrays(GL_TRIANGLES, GLint(batch.first), GLsizei(batch.count));
        return;
    }
    // A model, over what was drawn before it, hidden only by itself.
    SetBlending(true);
    gl_.Enable(GL_DEPTH_TEST);
    // Clearing the depth keeps an earlier model from hiding parts of this one, so models cover
    // each other in painting order.
    gl_.Clear(GL_DEPTH_BUFFER_BIT);
    gl_.UseProgram(modelProgram_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, modelBuffer_);
    const auto stride = GLsizei(sizeof(ModelVertex));
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ModelVertex, x)));
    gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ModelVertex, nx)));
    gl_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<const void*>(offsetof(ModelVertex, r)));
    gl_.DrawArrays(GL_TRIANGLES, GLint(batch.first), GLsizei(batch.count));
    gl_.Disable(GL_DEPTH_TEST);
    // Picture batches do not choose a program themselves; they count on this one being in use.
    gl_.UseProgram(program_);
}

void Renderer::SetBlending(bool on) {
    if (on == blending_) return;
    if (on)
        gl_.Enable(GL_BLEND);
    else
        gl_.Disable(GL_BLEND);
    blending_ = on;
}

void Renderer::UploadAtlasChange() {
    // Taking the region also resets it, so once taken it has to be uploaded here or the new glyphs
    // would be missing.
    const Font::Region changed = font_.TakeAtlasChange();
    if (changed.empty()) return;
    gl_.BindTexture(GL_TEXTURE_2D, atlas_);
    const std::vector<std::uint8_t>& atlas = font_.atlas();
    // TexImage2D also allocates the storage, which TexSubImage2D needs to have before it can
    // replace a part.
    if (!atlasMade_ || changed == Font::Region{0, 0, Font::kAtlasSize, Font::kAtlasSize}) {
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, atlas.data());
        atlasMade_ = true;
        stats_.glyphBytes += atlas.size();
        return;
    }
    // GL ES 2 reads rows end to end: the changed rectangle is copied out first.
    const std::size_t row = std::size_t(changed.width) * 4;
    // A change of 12 by 20 pixels takes 48 bytes a row and 960 in all, instead of the atlas's 4
    // MiB.
    glyphRows_.resize(row * std::size_t(changed.height));
    for (int y = 0; y < changed.height; ++y)
        std::copy_n(
            &atlas[(std::size_t(changed.y + y) * Font::kAtlasSize + std::size_t(changed.x)) * 4],
            row, &glyphRows_[std::size_t(y) * row]);
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, changed.x, changed.y, changed.width, changed.height,
                      GL_RGBA, GL_UNSIGNED_BYTE, glyphRows_.data());
    stats_.glyphBytes += glyphRows_.size();
}

bool Renderer::End(bool skipUnchanged) {
    // Equal lists are not enough: the same texture name can hold new pixels, so uploads, removed
    // textures and new glyphs each force a drawing as well.
    const bool unchanged = skipUnchanged && last_.valid && !drawnInParts_ && !texturesChanged_ &&
                           !font_.atlasChanged() && view_ == last_.view &&
                           visible_ == last_.visible && items_ == last_.items &&
                           vertices_ == last_.vertices && modelVertices_ == last_.modelVertices;
    if (unchanged) {
        items_.clear();
        vertices_.clear();
        modelVertices_.clear();
        stats_.unchanged = true;
    } else {
        // Copied and not moved, and before Emit, which still reads these lists and then clears
        // them.
        last_.items = items_;
        last_.vertices = vertices_;
        last_.modelVertices = modelVertices_;
        last_.view = view_;
        last_.visible = visible_;
        last_.valid = !drawnInParts_;
        Emit();
        // Reset before EvictUnused, whose removals have to count for the next frame.
        texturesChanged_ = false;
    }
    EvictUnused();
    // When this is false the back buffer holds only Begin's clear, so the caller must not show it.
    return !unchanged;
}

const Renderer::Texture& Renderer::PictureTexture(const std::shared_ptr<const Picture>& picture) {
    // A new entry has id 0 and is uploaded at once. The source is held weakly, so this cache does
    // not keep pictures alive.
    Texture& t = pictures_[picture.get()];
    // Another picture made at the address of a freed one is uploaded anew.
    if (!t.id || t.source.lock() != picture) {
        Upload(t, *picture);
        t.source = picture;
    }
    t.lastUsed = frame_;
    return t;
}

// Uploads pictures ahead of their first drawing, for about `seconds`, and returns how many of the
// list are ready. The caller can repeat it until the result equals the list's size.
std::size_t Renderer::Prepare(const std::vector<std::shared_ptr<const Picture>>& pictures,
                              double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
    std::size_t ready = 0;
    bool uploaded = false;
    for (const auto& picture : pictures) {
        auto found = pictures_.find(picture.get());
        if (found != pictures_.end() && found->second.id &&
            found->second.source.lock() == picture) {
            ++ready;
            continue;
        }
        // The first missing picture is uploaded even when no time is left, so every call makes
        // progress. The loop goes on past the limit to count later pictures that are ready
        // already.
        if (uploaded && Clock::now() >= end) continue;
        PictureTexture(picture);
        uploaded = true;
        ++ready;
    }
    return ready;
}

const Renderer::Texture& Renderer::RawTexture(const RawImage& image) {
    Texture& t = rawImages_[&image];
    const std::shared_ptr<const Picture>& picture = image.texture();
    // Entries are keyed by the image's address, so the owner check catches a new image at an old
    // address. The revision tells of pixels changed in place, and size and pointer of a buffer
    // that was replaced.
    if (!t.id || t.owner.get() != &image || t.source.lock() != picture ||
        t.revision != image.textureRevision() || t.width != picture->width ||
        t.height != picture->height || t.pixels != picture->pixels.data()) {
        Upload(t, *picture);
        t.owner = Ref<const RawImage>(&image, image.life());
        t.source = picture;
        t.revision = image.textureRevision();
    }
    t.lastUsed = frame_;
    return t;
}

void Renderer::Upload(Texture& t, const Picture& picture) {
    // An existing name is used again, so uploading anew leaves no old texture behind.
    if (!t.id) t.id = NewTexture(gl_);
    gl_.BindTexture(GL_TEXTURE_2D, t.id);
    t.width = picture.width;
    t.height = picture.height;
    t.pixels = picture.pixels.data();
    t.opaque = IsOpaque(picture);
    texturesChanged_ = true;
    // Kept at one or more because it is divided by below.
    const int limit = std::max(1, int(maxTextureSize_));
    const std::size_t expected = std::size_t(picture.width) * std::size_t(picture.height) * 4;
    if (picture.pixels.size() < expected) {
        // A picture with too few pixels shows as plain grey, since uploading it at its stated size
        // would read past its buffer.
        const std::uint8_t grey[4] = {128, 128, 128, 255};
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, grey);
    } else if (picture.width <= limit && picture.height <= limit) {
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, picture.pixels.data());
    } else {
        // Larger than the GPU takes: every n-th pixel.
        const int step = (std::max(picture.width, picture.height) + limit - 1) / limit;
        const int w = picture.width / step, h = picture.height / step;
        std::vector<std::uint8_t> small(std::size_t(w) * std::size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                std::copy_n(&picture.pixels[(std::size_t(y * step) * std::size_t(picture.width) +
                                             std::size_t(x * step)) *
                                            4],
                            4, &small[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4]);
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, small.data());
    }
}

// Runs after drawing, because collected items refer to textures by name. One last used in frame
// 100 goes in frame 700 while its picture still lives, or at the end of the first frame that finds
// the picture freed.
void Renderer::EvictUnused() {
    auto evict = [&](auto& textures) {
        std::erase_if(textures, [&](auto& entry) {
            // A texture goes when it has not been drawn for a while or its picture is gone.
            if (frame_ - entry.second.lastUsed < kUnusedFrames && !entry.second.source.expired())
                return false;
            gl_.DeleteTextures(1, &entry.second.id);
            texturesChanged_ = true;  // its name may come back for another picture
            return true;
        });
    };
    evict(pictures_);
    evict(rawImages_);
}

// Reads the framebuffer as it stands, so the frame has to be drawn before the call.
std::vector<std::uint8_t> Renderer::ReadPixels(int width, int height) {
    std::vector<std::uint8_t> rows(std::size_t(width) * std::size_t(height) * 4);
    gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads from the bottom row up.
    std::vector<std::uint8_t> out(rows.size());
    const std::size_t stride = std::size_t(width) * 4;
    // With three rows, the first one out is row 2 as read.
    for (int y = 0; y < height; ++y)
        std::copy_n(&rows[std::size_t(height - 1 - y) * stride], stride,
                    &out[std::size_t(y) * stride]);
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;  // the window is opaque
    return out;
}

}  // namespace rt
