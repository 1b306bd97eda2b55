/*
 * Makes photographs from stamp cut-outs and records which animals have one. The StampPictures
 * constructor checks the stamp table and keeps a file and a placement per animal; Find then tells
 * the caller whether an animal has a cut-out. RealPhotograph takes such an entry, paints and blurs
 * the scenery, scales the visible part of the cut-out onto it and finishes with grain.
 * WritePhotographManifest lists the same entries in a JSON file under the content root. Failures
 * are reported as exceptions.
 */
#include "tools/content/Photographs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace content {
namespace {

namespace fs = std::filesystem;

// The stamps are small (about 200 pixels); enlarged further they only blur.
constexpr double kMostEnlarged = 3.2;
// The box the drawn photographs give their animal, as parts of the picture.
constexpr double kBoxWidth = 0.66, kBoxHeight = 0.73, kGround = 0.94;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface LoadPng(const fs::path& file) {
    Surface surface(cairo_image_surface_create_from_png(file.c_str()), cairo_surface_destroy);
    // Cairo reports a failed load through the surface's status and never by a null pointer. The
    // owner frees the surface on this path too.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot read the stamp " + file.string());
    return surface;
}

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

// The part of a cut-out that is not fully transparent.
Box Covered(cairo_surface_t* image) {
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    // Without an alpha channel every pixel counts as visible, so the whole image is taken.
    if (cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32) return {0, 0, w, h};
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // The bounds start inside out, so the first visible pixel sets all four. If right is still -1
    // after the loop, no pixel was visible.
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            // Alpha below 8 of 255 counts as empty, so a faint fringe does not enlarge the box.
            if ((row[x] >> 24) < 8) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) throw std::runtime_error("a stamp picture is fully transparent");
    // Both bounds are inclusive, hence the added 1: columns 10 to 109 make a width of 100.
    return {left, top, right - left + 1, bottom - top + 1};
}

// A faint film grain over the whole picture, so the cut-out and the scene
// read as one photograph.
void Grain(Canvas& canvas, const std::string& seed) {
    cairo_surface_flush(canvas.surface());
    Random random(seed);
    for (int y = 0; y < canvas.height(); ++y) {
        std::uint32_t* row = canvas.Row(y);
        for (int x = 0; x < canvas.width(); ++x) {
            // One value shifts all three channels, so the grain changes brightness and adds no
            // coloured specks.
            const int noise = int(random.Uniform(-3, 3));
            std::uint32_t pixel = 0xFF000000u;
            for (int shift : {16, 8, 0}) {
                const int value = std::clamp(int(row[x] >> shift & 255) + noise, 0, 255);
                pixel |= std::uint32_t(value) << shift;
            }
            row[x] = pixel;
        }
    }
    cairo_surface_mark_dirty(canvas.surface());
}

}  // namespace

StampPictures::StampPictures(const nlohmann::json& table,
                             const std::function<bool(const std::string&)>& photographed) {
    const fs::path folder = table.at("folder").get<std::string>();
    for (const auto& [animal, entry] : table.at("stamps").items()) {
        // Animals without a picture are left out, so Find returns null for them and their
        // photograph is drawn.
        if (!entry.contains("picture")) continue;
        if (!photographed(animal))
            throw std::runtime_error("stamps.json gives " + animal +
                                     " a picture, but it has no photograph");
        StampPicture picture;
        picture.source = entry["picture"].get<std::string>();
        picture.file = folder / picture.source;
        const std::string place = entry.value("place", "ground");
        if (place != "ground" && place != "floating")
            throw std::runtime_error("stamps.json: " + animal + " has an unknown place " + place);
        picture.placement = place == "floating" ? Placement::Floating : Placement::Ground;
        // Checking the file now stops the run before any picture is made.
        if (!fs::is_regular_file(picture.file))
            throw std::runtime_error(picture.file.string() +
                                     " is missing (tools/install-packages.sh installs "
                                     "tuxpaint-stamps-default)");
        pictures_.emplace(animal, std::move(picture));
    }
}

const StampPicture* StampPictures::Find(const std::string& animal) const {
    // The pointer leads into this object's own table, so it must not be kept longer than the
    // object.
    auto found = pictures_.find(animal);
    return found == pictures_.end() ? nullptr : &found->second;
}

void RealPhotograph(Canvas& canvas, const StampPicture& stamp,
                    const std::function<void(cairo_t*)>& background, const std::string& seed) {
    background(canvas.cr());
    // The blur comes before the cut-out is added, so only the scenery goes soft and the animal
    // stays sharp.
    canvas.Blur(3);

    Surface image = LoadPng(stamp.file);
    const Box covered = Covered(image.get());
    const double w = canvas.width(), h = canvas.height();
    // The smallest of three limits wins. On 1024 x 768 a visible part of 200 x 150 could grow 3.38
    // times by width and 3.74 by height, so the cap of 3.2 applies and gives 640 x 480. Standing
    // on the ground, it is placed at (192, 242).
    const double scale =
        std::min({w * kBoxWidth / covered.width, h * kBoxHeight / covered.height, kMostEnlarged});
    const double width = covered.width * scale, height = covered.height * scale;
    const double x = std::round((w - width) / 2);
    const double y =
        std::round(stamp.placement == Placement::Ground ? h * kGround - height : (h - height) / 2);
    cairo_t* cr = canvas.cr();
    if (stamp.placement == Placement::Ground) {
        Ellipse(cr, w / 2, y + height - height * 0.02, width * 0.42, std::max(8.0, height * 0.05));
        cairo_set_source_rgba(cr, 0.1, 0.08, 0.06, 0.28);
        cairo_fill(cr);
    }
    // The cut-out gets a layer of its own so that its shadow can be taken from its shape and drawn
    // beneath it.
    Canvas layer(canvas.width(), canvas.height());
    cairo_t* lc = layer.cr();
    cairo_translate(lc, x, y);
    cairo_scale(lc, scale, scale);
    // The offset brings the corner of the visible part to the origin, which the translation has
    // moved to (x, y). The rectangle then keeps the rest of the image out.
    cairo_set_source_surface(lc, image.get(), -covered.x, -covered.y);
    cairo_pattern_set_filter(cairo_get_source(lc), CAIRO_FILTER_BEST);
    cairo_rectangle(lc, 0, 0, covered.width, covered.height);
    cairo_fill(lc);
    canvas.DrawShadow(layer, 0, 6, 6, {0.1, 0.08, 0.06, 0.3});
    canvas.Draw(layer, 0, 0);
    Grain(canvas, seed);
}

void WritePhotographManifest(const fs::path& root, const StampPictures& pictures) {
    nlohmann::json manifest;
    manifest["about"] =
        "The animals whose photograph is a real photograph: a cut-out from Debian's "
        "tuxpaint-stamps-default (GPL-2 or later; see README.md) on a drawn habitat. All other "
        "photographs are drawn.";
    // Setting an empty object first makes the list appear as {} and not as null when no animal has
    // a stamp.
    nlohmann::json& photographs = manifest["photographs"] = nlohmann::json::object();
    for (const auto& [animal, picture] : pictures.all()) photographs[animal] = picture.source;
    const fs::path file = root / "Images/Animals/Photograph/Photographed.json";
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << manifest.dump(1) << "\n";
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace content
