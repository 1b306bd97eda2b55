#pragma once
// Drawing helpers shared by every picture the content tool makes: a cairo
// canvas that owns its surface, colours, seeded randomness, soft shadows and
// PNG and JPEG writers whose output depends only on the pixels.

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
    // "#RRGGBB" or "#RRGGBBAA"; anything else is opaque magenta, which
    // stands out in a picture when a recipe has a typo.
    static Colour Parse(std::string_view hex);
    Colour Mixed(const Colour& other, double t) const;
    Colour Lighter(double amount) const { return Mixed({1, 1, 1, a}, amount); }
    Colour Darker(double amount) const { return Mixed({0, 0, 0, a}, amount); }
    Colour WithAlpha(double alpha) const { return {r, g, b, alpha}; }
};

// A small deterministic generator (splitmix64), seeded from a text so that
// every picture draws the same "random" details on every run.
class Random {
  public:
    explicit Random(std::string_view seed);
    std::uint64_t Next();
    // Uniform in [low, high).
    double Uniform(double low, double high);

  private:
    std::uint64_t state_;
};

// A premultiplied ARGB picture held in memory, immutable once made, so that
// worker threads may share it: a decoded glyph, or a copy of a canvas.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

// A rectangle of pixels, right and bottom edges excluded; empty when x1 <= x0.
struct PixelBounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
};

// A premultiplied ARGB canvas of a fixed size with its cairo context.
class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    void SetColour(const Colour& colour) const;
    // Paints `other` at (x, y) with the given opacity.
    void Draw(const Canvas& other, double x, double y, double opacity = 1) const;
    // Paints a blurred copy of `shape`'s alpha, filled with `colour`, offset by
    // (dx, dy): the soft shadow of whatever `shape` holds.
    void DrawShadow(const Canvas& shape, double dx, double dy, int radius,
                    const Colour& colour) const;
    // Fills every covered pixel with `colour`, keeping the alpha: a silhouette.
    void Silhouette(const Colour& colour);
    // Blurs all four channels with three box passes of `radius`.
    void Blur(int radius);

    // Writes the canvas as a PNG (RGB when fully opaque, else RGBA), making
    // the parent folders.
    void SavePng(const std::filesystem::path& file) const;
    // Writes the opaque canvas as a baseline JPEG of the given quality (1-100),
    // making the parent folders: for photograph-like pictures.
    void SaveJpeg(const std::filesystem::path& file, int quality) const;
    // Whether every pixel is fully opaque.
    bool Opaque() const;
    // The smallest rectangle holding every pixel more opaque than `alpha`
    // (0-255): where the ink of a drawing lies.
    PixelBounds InkBounds(int alpha = 8) const;
    // A copy scaled smoothly to fit within max x max, keeping the aspect.
    PixelImage Thumbnail(int max) const;

    // Premultiplied pixel access, row by row; call Flush/MarkDirty around it.
    std::uint32_t* Row(int y) const;
    int Stride() const;

  private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Path helpers on a context.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Fills the current path with a vertical gradient from `upper` at y0 to
// `lower` at y1; `preserve` keeps the path (for an outline after it).
void FillVerticalGradient(cairo_t* cr, double y0, double y1, const Colour& upper,
                          const Colour& lower, bool preserve = false);

}  // namespace content
