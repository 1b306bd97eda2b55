/*
 * Draws with cairo into ARGB32 pixels in memory, works on those pixels directly and writes them
 * out as PNG or JPEG. Cairo stores colour premultiplied by alpha, so the blur and silhouette keep
 * to that form and the encoders divide the alpha out again. Direct access needs a flush before it
 * and, after a change, a dirty mark, or cairo may work from stale pixels. A shadow chains these
 * steps: a half-size copy is recoloured, blurred and painted back at double size.
 */
#include "tools/content/Canvas.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace content {

// Takes six or eight hex digits after the hash, in either case. Anything else gives opaque
// magenta, not an error. "#FF8000" becomes red 1, green 128/255 (about 0.5), blue 0, alpha 1.
Colour Colour::Parse(std::string_view hex) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return {1, 0, 1, 1};
    double channels[4] = {0, 0, 0, 1};
    // Digit pairs start at characters 1, 3, 5 and 7. With seven characters the loop ends at i = 3,
    // so alpha keeps its 1.
    for (size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        int high = nibble(hex[1 + i * 2]), low = nibble(hex[2 + i * 2]);
        if (high < 0 || low < 0) return {1, 0, 1, 1};
        channels[i] = (high * 16 + low) / 255.0;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

// t = 0 gives this colour and t = 1 the other. t is not clamped, so values outside that range run
// past both ends.
Colour Colour::Mixed(const Colour& other, double t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t,
            a + (other.a - a) * t};
}

// Folds the seed into the state byte by byte, so the same text gives the same sequence. Reading
// the bytes as unsigned keeps that true for non-ASCII text where plain char is signed.
Random::Random(std::string_view seed) : state_(1469598103934665603ull) {
    for (unsigned char c : seed) state_ = (state_ ^ c) * 1099511628211ull;
}

// One step of SplitMix64. The state moves by a fixed odd amount, so it passes through all 2^64
// values before repeating; the shifts and multiplications scramble it. Unsigned overflow wraps by
// definition and is needed here.
std::uint64_t Random::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 53 bits are as many as a double holds exactly, so the fraction runs from 0 up to, but
// not including, 1. Unlike std::uniform_real_distribution, the formula does not depend on the
// standard library.
double Random::Uniform(double low, double high) {
    return low + (high - low) * double(Next() >> 11) / double(1ull << 53);
}

// Cairo clears a new image surface, so a canvas starts fully transparent.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    // Cairo reports a failure, such as a negative size, through the status of the surface and not
    // by a null pointer.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create a canvas");
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::SetColour(const Colour& colour) const {
    cairo_set_source_rgba(cr_, colour.r, colour.g, colour.b, colour.a);
}

// (x, y) goes through this canvas's current transform and clip. Save and restore give the caller
// its own source back.
void Canvas::Draw(const Canvas& other, double x, double y, double opacity) const {
    cairo_surface_flush(other.surface_);
    cairo_save(cr_);
    cairo_set_source_surface(cr_, other.surface_, x, y);
    cairo_paint_with_alpha(cr_, opacity);
    cairo_restore(cr_);
}

// The shadow goes on top of what the canvas already holds, so the shape itself must be drawn
// afterwards.
void Canvas::DrawShadow(const Canvas& shape, double dx, double dy, int radius,
                        const Colour& colour) const {
    // A shadow is soft anyway: it is made at half size, which is four times
    // less to blur, with room for the blur to spread past the shape's edges.
    int pad = radius * 2 + 2;
    // A 100 x 60 shape with radius 8 has a pad of 18 and so an 86 x 66 shadow canvas. Its three
    // blur passes of radius 4 spread 12 pixels, which fits in the pad.
    Canvas shadow(shape.width() / 2 + pad * 2, shape.height() / 2 + pad * 2);
    cairo_surface_flush(shape.surface_);
    cairo_save(shadow.cr_);
    cairo_translate(shadow.cr_, pad, pad);
    cairo_scale(shadow.cr_, 0.5, 0.5);
    cairo_set_source_surface(shadow.cr_, shape.surface_, 0, 0);
    cairo_paint(shadow.cr_);
    cairo_restore(shadow.cr_);
    shadow.Silhouette(colour);
    // Half the size needs half the radius. The floor of 1 keeps a radius of 1, which halves to 0,
    // from leaving a hard edge.
    shadow.Blur(std::max(1, radius / 2));
    cairo_surface_flush(shadow.surface_);
    cairo_save(cr_);
    // The pad was counted in half-size pixels, so it is worth twice as much here.
    cairo_translate(cr_, dx - pad * 2, dy - pad * 2);
    cairo_scale(cr_, 2, 2);
    cairo_set_source_surface(cr_, shadow.surface_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

// Each pixel is one 32-bit word with alpha in the top byte. Rows lie Stride() bytes apart, and y
// is not checked. The caller flushes before reading and marks the surface dirty after writing.
std::uint32_t* Canvas::Row(int y) const {
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_) +
                                            std::ptrdiff_t(y) * Stride());
}

int Canvas::Stride() const {
    return cairo_image_surface_get_stride(surface_);
}

// Keeps the shape's alpha, scaled by the colour's, and replaces its colours. A pixel of alpha 128
// under pure red at alpha 0.5 becomes alpha 64 and red 64. Channels stay premultiplied, as cairo
// expects.
void Canvas::Silhouette(const Colour& colour) {
    cairo_surface_flush(surface_);
    for (int y = 0; y < height_; ++y) {
        std::uint32_t* row = Row(y);
        for (int x = 0; x < width_; ++x) {
            double alpha = (row[x] >> 24) / 255.0 * colour.a;
            auto channel = [&](double c) { return std::uint32_t(std::lround(c * alpha * 255)); };
            row[x] = std::uint32_t(std::lround(alpha * 255)) << 24 | channel(colour.r) << 16 |
                     channel(colour.g) << 8 | channel(colour.b);
        }
    }
    cairo_surface_mark_dirty(surface_);
}

namespace {

// One box pass of `radius` along a line of `count` pixels `step` bytes
// apart, all four channels at once, with integer sums so that the result is
// exact and repeatable.
void BoxLine(std::uint8_t* line, int count, int step, int radius, std::vector<std::uint8_t>& tmp) {
    // Results go to a side buffer because the sliding window still has to subtract original pixels
    // already passed. Sharing it between calls saves an allocation for each line.
    tmp.resize(size_t(count) * 4);
    const int window = radius * 2 + 1;
    int sum[4] = {0, 0, 0, 0};
    // Positions beyond either end repeat the edge pixel, so the window has the same number of
    // samples everywhere.
    auto at = [&](int i) { return line + std::ptrdiff_t(std::clamp(i, 0, count - 1)) * step; };
    for (int i = -radius; i <= radius; ++i)
        for (int c = 0; c < 4; ++c) sum[c] += at(i)[c];
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* enter = at(i + radius + 1);
        const std::uint8_t* leave = at(i - radius);
        for (int c = 0; c < 4; ++c) {
            // Adding half the window rounds to the nearest value: with a window of 3, a sum of 11
            // gives 12 / 3 = 4, where plain division would give 3.
            tmp[size_t(i) * 4 + size_t(c)] = std::uint8_t((sum[c] + window / 2) / window);
            sum[c] += enter[c] - leave[c];
        }
    }
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 4; ++c)
            line[std::ptrdiff_t(i) * step + c] = tmp[size_t(i) * 4 + size_t(c)];
}

}  // namespace

// Three box passes come close to a Gaussian blur and spread the ink up to three times `radius`.
// Averaging premultiplied values keeps the hidden colour of transparent pixels out of the edges. A
// radius of zero or less changes nothing.
void Canvas::Blur(int radius) {
    if (radius <= 0) return;
    cairo_surface_flush(surface_);
    auto* data = cairo_image_surface_get_data(surface_);
    int stride = Stride();
    std::vector<std::uint8_t> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height_; ++y)
            BoxLine(data + std::ptrdiff_t(y) * stride, width_, 4, radius, tmp);
        // Columns use the same routine, stepping a whole stride from one pixel to the next.
        for (int x = 0; x < width_; ++x)
            BoxLine(data + std::ptrdiff_t(x) * 4, height_, stride, radius, tmp);
    }
    cairo_surface_mark_dirty(surface_);
}

namespace {

// The canvas's pixels unpremultiplied, row by row, as RGB (3 channels) or RGBA (4).
std::vector<std::uint8_t> Unpremultiplied(const Canvas& canvas, int channels) {
    const int width = canvas.width(), height = canvas.height();
    std::vector<std::uint8_t> pixels(size_t(width) * size_t(height) * size_t(channels));
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = canvas.Row(y);
        std::uint8_t* out = pixels.data() + size_t(y) * size_t(width) * size_t(channels);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = row[x];
            std::uint32_t a = p >> 24;
            // Alpha 0 has no colour to recover and would divide by zero. Otherwise the division
            // rounds to nearest: 64 stored at alpha 128 gives (16320 + 64) / 128 = 128. The cap
            // holds a channel larger than its alpha to one byte.
            auto unpremultiply = [a](std::uint32_t c) -> std::uint8_t {
                return a == 0 ? 0
                              : std::uint8_t(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            out[0] = unpremultiply((p >> 16) & 255);
            out[1] = unpremultiply((p >> 8) & 255);
            out[2] = unpremultiply(p & 255);
            if (channels == 4) out[3] = std::uint8_t(a);
            out += channels;
        }
    }
    return pixels;
}

// Makes missing folders first. The returned pointer closes the file when it goes out of scope,
// also when an encoder's error is thrown.
std::unique_ptr<FILE, int (*)(FILE*)> OpenForWriting(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return out;
}

// libjpeg reports a failure through this: back to the setjmp of SaveJpeg.
struct JpegErrors {
    // Must stay the first member: libjpeg keeps a pointer to it, and JpegFailed casts that pointer
    // back to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg does not expect its error_exit to return, and the default one ends the process.
[[noreturn]] void JpegFailed(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

}  // namespace

bool Canvas::Opaque() const {
    cairo_surface_flush(surface_);
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* row = Row(y);
        for (int x = 0; x < width_; ++x)
            if ((row[x] >> 24) != 255) return false;
    }
    return true;
}

PixelBounds Canvas::InkBounds(int alpha) const {
    cairo_surface_flush(surface_);
    // Starts inside out, so the first inked pixel sets all four sides. The far sides lie one past
    // the ink: a single pixel at (3, 5) gives x 3 to 4 and y 5 to 6. With no ink the result is a
    // default PixelBounds.
    PixelBounds bounds{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* row = Row(y);
        for (int x = 0; x < width_; ++x) {
            if (int(row[x] >> 24) <= alpha) continue;
            bounds.x0 = std::min(bounds.x0, x);
            bounds.x1 = std::max(bounds.x1, x + 1);
            bounds.y0 = std::min(bounds.y0, y);
            bounds.y1 = std::max(bounds.y1, y + 1);
        }
    }
    return bounds.Empty() ? PixelBounds{} : bounds;
}

// `max` limits the longer side, and a smaller picture is not enlarged. 600 x 200 with a max of 200
// becomes 200 x 67; a very thin picture keeps at least one pixel across.
PixelImage Canvas::Thumbnail(int max) const {
    double scale = std::min(1.0, double(max) / std::max(width_, height_));
    Canvas small(std::max(1, int(std::lround(width_ * scale))),
                 std::max(1, int(std::lround(height_ * scale))));
    cairo_surface_flush(surface_);
    cairo_scale(small.cr_, scale, scale);
    cairo_set_source_surface(small.cr_, surface_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(small.cr_), CAIRO_FILTER_GOOD);
    cairo_paint(small.cr_);
    cairo_surface_flush(small.surface_);
    PixelImage image{small.width_, small.height_, {}};
    image.pixels.reserve(size_t(image.width) * size_t(image.height));
    // Copied row by row because a surface row may be padded. The copy is packed and still
    // premultiplied, which PaintPixels relies on when it wraps the pixels as a surface again.
    for (int y = 0; y < small.height_; ++y)
        image.pixels.insert(image.pixels.end(), small.Row(y), small.Row(y) + small.width_);
    return image;
}

void Canvas::SavePng(const std::filesystem::path& file) const {
    // Opaque also flushes the surface, which Unpremultiplied does not do itself. An opaque picture
    // is written without an alpha channel.
    const bool opaque = Opaque();
    const int channels = opaque ? 3 : 4;
    const std::vector<std::uint8_t> pixels = Unpremultiplied(*this, channels);
    auto out = OpenForWriting(file);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on an error. The pixels and the file are created above this point, so
    // the jump skips no destructor and the throw releases both.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode " + file.string());
    }
    png_init_io(png, out.get());
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, png_uint_32(width_), png_uint_32(height_), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height_; ++y)
        png_write_row(png, pixels.data() + size_t(y) * size_t(width_) * size_t(channels));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

void Canvas::SaveJpeg(const std::filesystem::path& file, int quality) const {
    // Tested before the file is opened, so a refused picture does not overwrite an existing one.
    if (!Opaque()) throw std::runtime_error(file.string() + ": a JPEG picture must be opaque");
    const std::vector<std::uint8_t> pixels = Unpremultiplied(*this, 3);
    auto out = OpenForWriting(file);
    jpeg_compress_struct jpeg{};
    JpegErrors errors{};
    jpeg.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFailed;
    // Set before jpeg_create_compress, which can already fail. The struct was zeroed above, so
    // destroying it is valid even if nothing was created yet.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&jpeg);
        throw std::runtime_error("cannot encode " + file.string());
    }
    jpeg_create_compress(&jpeg);
    jpeg_stdio_dest(&jpeg, out.get());
    jpeg.image_width = JDIMENSION(width_);
    jpeg.image_height = JDIMENSION(height_);
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    // Needs the input colour space set beforehand, and resets the other settings, so quality,
    // transform and table choices have to follow it.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, quality, TRUE);
    // Exact integer transform and optimised tables: the same bytes on every
    // machine, and a little smaller.
    jpeg.dct_method = JDCT_ISLOW;
    jpeg.optimize_coding = TRUE;
    jpeg_start_compress(&jpeg, TRUE);
    // jpeg_write_scanlines moves next_scanline on itself, which is what ends the loop.
    while (jpeg.next_scanline < jpeg.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(pixels.data() + size_t(jpeg.next_scanline) * size_t(width_) * 3);
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
}

// Adds a path and leaves painting to the caller. The radius is cut to half the shorter side: 30 on
// a 100 x 40 box becomes 20, giving fully round ends. Cairo joins the four arcs with straight
// lines.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    radius = std::min({radius, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A unit circle drawn under a stretched transform. Restoring keeps the path but drops the stretch,
// so a later stroke has an even width. Both radii must be nonzero, since cairo cannot use a scale
// of 0.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Fills the current path; parts above y0 or below y1 take the nearer end colour. `preserve` keeps
// the path for a further step, such as an outline.
void FillVerticalGradient(cairo_t* cr, double y0, double y1, const Colour& upper,
                          const Colour& lower, bool preserve) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, upper.r, upper.g, upper.b, upper.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, lower.r, lower.g, lower.b, lower.a);
    cairo_set_source(cr, gradient);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    // The context holds its own reference to the gradient, so this gives up just the one taken
    // here.
    cairo_pattern_destroy(gradient);
}

}  // namespace content
