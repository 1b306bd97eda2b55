#pragma once
// Real photographs for the photograph screens: the cut-out photograph of an
// animal from the stamp collection (stamps.json, Debian's
// tuxpaint-stamps-default) placed on the animal's habitat background.

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/content/Canvas.h"

namespace content {

// Where a cut-out stands in its scene: on the ground (with a contact shadow)
// or in the air or water, in the middle of the picture.
enum class Placement { Ground, Floating };

struct StampPicture {
    std::filesystem::path file;  // the cut-out PNG
    std::string source;          // its path in the collection, for the manifest
    Placement placement = Placement::Ground;
};

// The "picture" entries of the stamp table, by animal name.
class StampPictures {
  public:
    StampPictures() = default;
    // Reads the table; throws on a malformed entry or a picture that is not
    // installed. `photographed` says whether an animal has a photograph at
    // all: a picture for one without is an error in the table.
    StampPictures(const nlohmann::json& table,
                  const std::function<bool(const std::string&)>& photographed);

    const StampPicture* Find(const std::string& animal) const;
    const std::map<std::string, StampPicture>& all() const { return pictures_; }

  private:
    std::map<std::string, StampPicture> pictures_;
};

// Draws the photograph: `background` paints the habitat on the canvas, which
// is softened like a photograph's out-of-focus distance; the cut-out goes on
// top at the size and place of the drawn photographs' animal, enlarged at
// most 3.2 times so a small stamp does not turn to mush.
void RealPhotograph(Canvas& canvas, const StampPicture& stamp,
                    const std::function<void(cairo_t*)>& background, const std::string& seed);

// Writes ROOT/Images/Animals/Photograph/Photographed.json, the animals whose
// photograph is real and from which stamp.
void WritePhotographManifest(const std::filesystem::path& root, const StampPictures& pictures);

}  // namespace content
