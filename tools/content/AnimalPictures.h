#pragma once
// The animal screen's pictures of one animal: its catalogue thumbnail and
// its view pictures, each drawn at the size the layouts show it; and the
// review sheet that puts all of them side by side with their names.

#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "tools/content/Studio.h"

namespace content {

// The catalogue picture: the animal on a rounded card of its category's colour.
void CataloguePicture(const Studio& studio, const TextFont& font, const Json& animal);

// View picture `index` (0 to 2): the animal large and whole, standing on the
// ground with its shadow (swimmers and fliers without one), the second
// turned round, the later ones with something of its habitat beside it.
// The picture is cropped to what it shows, so the animal fills it.
void ViewPicture(const Studio& studio, const TextFont& font, const Json& animal, std::size_t index);

// The pictures of every animal, gathered while the workers draw, written as
// one labelled sheet to look over by eye.
class Review {
  public:
    // Slot 0 is the catalogue picture, 1 to 3 the view pictures.
    void Add(const std::string& animal, int slot, const Canvas& picture);
    void Write(const Studio& studio, const std::filesystem::path& file) const;

  private:
    struct Entry {
        PixelImage image;   // a small copy
        int width, height;  // the picture's own size
    };
    mutable std::mutex lock_;
    std::map<std::string, std::map<int, Entry>> pictures_;
};

}  // namespace content
