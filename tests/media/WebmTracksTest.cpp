// The WebM header reading the browser's video decoder relies on (the page's
// video element tells neither the frame rate nor whether there is sound):
// every drawing video of the content, and headers that are cut short,
// damaged or of another kind of file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/web/WebmTracks.h"
#include "support/TestRuntime.h"

namespace {

std::vector<std::uint8_t> Head(const std::string& video, std::size_t bytes) {
    std::ifstream in(ProjectContent() / "Videos" / "Drawing" / (video + ".webm"), std::ios::binary);
    std::vector<std::uint8_t> head(bytes);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(bytes));
    head.resize(std::size_t(in.gcount()));
    return head;
}

TEST(WebmTracks, TheContentsVideosAre24FramesASecondWithSound) {
    for (const char* video : {"Cat", "Fish", "Elephant", "Butterfly", "Turtle"}) {
        SCOPED_TRACE(video);
        const auto tracks = rt::ReadWebmTracks(Head(video, 64 * 1024));
        ASSERT_TRUE(tracks);
        EXPECT_TRUE(tracks->hasPictures);
        EXPECT_TRUE(tracks->hasSound);
        EXPECT_NEAR(tracks->frameRate, 24.0, 1e-3);
    }
}

TEST(WebmTracks, HeadersThatSayNothingGiveNothing) {
    const std::vector<std::uint8_t> cat = Head("Cat", 64 * 1024);
    std::vector<std::uint8_t> damaged = cat;
    damaged[0] = 0x00;  // no element id starts with eight zero bits
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Before the track list ends: the tracks so far are not the whole story,
    // but the reader never reads past what it was given.
    const std::vector<std::uint8_t> cut(cat.begin(), cat.begin() + 40);
    for (const auto& head : {std::vector<std::uint8_t>{}, damaged, png, cut})
        EXPECT_FALSE(rt::ReadWebmTracks(head)) << head.size() << " bytes";
}

// Every shorter head of a real file reads without going past its end (the
// sanitizer build checks the reads); once the track list is whole the
// answer is the full file's.
TEST(WebmTracks, EveryCutOfARealHeaderIsReadSafely) {
    const std::vector<std::uint8_t> cat = Head("Cat", 4096);
    bool whole = false;
    for (std::size_t n = 0; n <= cat.size(); ++n) {
        const auto tracks = rt::ReadWebmTracks(std::span<const std::uint8_t>(cat.data(), n));
        if (tracks && tracks->hasSound && tracks->frameRate > 0) whole = true;
        if (whole) {
            ASSERT_TRUE(tracks) << n;
            EXPECT_NEAR(tracks->frameRate, 24.0, 1e-3) << n;
        }
    }
    EXPECT_TRUE(whole);
}

}  // namespace
