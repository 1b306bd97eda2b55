#pragma once
// What the start of a WebM file says about its tracks: the browser's video
// element plays the file but tells neither its frame rate nor whether it has
// sound, so the browser's video decoder reads them from the file's header.

#include <cstdint>
#include <optional>
#include <span>

namespace rt {

struct WebmTracks {
    double frameRate = 0;  // of the first picture track; 0 when it states none
    bool hasPictures = false;
    bool hasSound = false;
};

// The tracks of a WebM file from its first bytes (the track list comes before
// the first cluster); nothing when they hold no WebM header or no track list.
std::optional<WebmTracks> ReadWebmTracks(std::span<const std::uint8_t> head);

}  // namespace rt
