// The parts of the desktop backend that need no window: the design space in
// a window, text wrapping and the glyph atlas, which pictures are opaque and
// which cover the screen, and the mixer's ramps for real output.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/Sound.h"
#include "platform/sdl/Font.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Viewport.h"

namespace {

using rt::Vector2;

// The expected sizes follow from the smaller of two ratios, window to reference, with the
// reference turned upright for an upright window. For 1280x800 these are 1280/1920 = 0.667 and
// 800/1080 = 0.741; 0.667 wins, and 800 / 0.667 gives the 1200 units of height. For 390x844 they
// are 390/1080 = 0.361 and 844/1920 = 0.440, giving 844 / 0.361 = 2337.
TEST(Viewport, TheScreensDesignSpaceFillsTheWindowAndPointsMapBack) {
    struct Case {
        Vector2 window;
        Vector2 design;  // of the screen's default reference size
        float scale;
    };
    for (const Case c :
         {Case{{1280, 800}, {1920, 1200}, 2.0f / 3}, Case{{1920, 1080}, {1920, 1080}, 1},
          Case{{2560, 1080}, {2560, 1080}, 1}, Case{{800, 1280}, {1200, 1920}, 2.0f / 3},
          Case{{390, 844}, {1080, 2337.23f}, 390.0f / 1080}}) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
        const Vector2 design = rt::DesignSize(c.window, {});
        EXPECT_NEAR(design.x, c.design.x, 0.01f);
        EXPECT_NEAR(design.y, c.design.y, 0.01f);
        rt::Viewport v = rt::Viewport::Fit(design, c.window);
        EXPECT_NEAR(v.scale, c.scale, 1e-5);
        // No bars: the design area is the whole window.
        const rt::Rect area = v.AreaFromBottom();
        EXPECT_NEAR(area.x, 0, 1e-3);
        EXPECT_NEAR(area.y, 0, 1e-3);
        EXPECT_NEAR(area.width, c.window.x, 1e-2);
        EXPECT_NEAR(area.height, c.window.y, 1e-2);
        // The window's top-left corner is the design point (0, height), its
        // bottom-right corner (width, 0).
        Vector2 topLeft = v.ToDesign({0, 0});
        EXPECT_NEAR(topLeft.x, 0, 1e-3);
        EXPECT_NEAR(topLeft.y, design.y, 1e-2);
        Vector2 bottomRight = v.ToDesign(c.window);
        EXPECT_NEAR(bottomRight.x, design.x, 1e-2);
        EXPECT_NEAR(bottomRight.y, 0, 1e-2);
    }
    // A design space of another shape is fitted whole and centred.
    rt::Viewport other = rt::Viewport::Fit({1920, 1080}, {2000, 1080});
    // At scale 1 the height fits exactly and 80 pixels of width are left over, 40 on either side,
    // so window x 40 is design x 0.
    EXPECT_NEAR(other.offset.x, 40, 1e-3);
    EXPECT_NEAR(other.ToDesign({40, 1080}).x, 0, 1e-3);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(rt::DecodeUtf8("Zebra"), (std::vector<std::uint32_t>{'Z', 'e', 'b', 'r', 'a'}));
    // Sequences of two, three and four bytes, one after another, so a wrong length in one would
    // spoil the next.
    EXPECT_EQ(rt::DecodeUtf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\xBB"),
              (std::vector<std::uint32_t>{0xE9, 0x20AC, 0x1F43B}));
    // A cut sequence and a stray continuation byte.
    EXPECT_EQ(rt::DecodeUtf8("a\xE2\x82"), (std::vector<std::uint32_t>{'a', 0xFFFD, 0xFFFD}));
    // Decoding picks up again at the very next byte, so the z survives.
    EXPECT_EQ(rt::DecodeUtf8("\x80z"), (std::vector<std::uint32_t>{0xFFFD, 'z'}));
}

// GoogleTest builds a new fixture for every test, so each starts with a freshly loaded font and an
// atlas no other test has filled.
class FontTest : public testing::Test {
  protected:
    void SetUp() override {
        const std::filesystem::path file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        // Skipping in SetUp also keeps the test body from running, so no test uses a font that was
        // not loaded.
        if (!std::filesystem::exists(file)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        std::string error;
        ASSERT_TRUE(font.Load(file, error)) << error;
    }
    std::vector<std::string> Lines(const std::string& text, float width) {
        std::vector<std::string> out;
        for (auto& line : font.Wrap(text, 32, width)) {
            std::string s;
            // The cast keeps one byte per code point, so this helper suits ASCII text only.
            for (auto cp : line.codepoints) s += char(cp);
            out.push_back(s);
        }
        return out;
    }
    rt::Font font;
};

TEST_F(FontTest, WrapsAtSpacesLineBreaksAndInsideLongWords) {
    // Widths are measured from the font and the limits below derived from them, which avoids fixed
    // pixel numbers.
    const float word = font.Wrap("Giraffe", 32, 1e6)[0].width;
    EXPECT_EQ(Lines("Giraffe", 1e6), (std::vector<std::string>{"Giraffe"}));
    // 1.2 words of room hold one animal but not both; the space at the break belongs to neither
    // line.
    EXPECT_EQ(Lines("Giraffe Zebra", word * 1.2f), (std::vector<std::string>{"Giraffe", "Zebra"}));
    EXPECT_EQ(Lines("Lion\nTiger", 1e6), (std::vector<std::string>{"Lion", "Tiger"}));
    // Empty text still gives one line, an empty one.
    EXPECT_EQ(Lines("", 100), (std::vector<std::string>{""}));
    // A word wider than the line is broken where it no longer fits.
    std::vector<std::string> broken = Lines("Giraffe", word / 2);
    ASSERT_GE(broken.size(), 2u);
    std::string joined;
    for (auto& part : broken) {
        // Wrapping the part again with ample room measures it; the small margin allows for float
        // rounding.
        EXPECT_LE(font.Wrap(part, 32, 1e6)[0].width, word / 2 + 1e-3) << part;
        joined += part;
    }
    // Joining the parts gives back the word, so breaking neither loses a letter nor adds a hyphen.
    EXPECT_EQ(joined, "Giraffe");
}

TEST_F(FontTest, GlyphsGoIntoTheAtlasUntilItIsFull) {
    const rt::Font::Glyph* a = font.Get('A', 64);
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->width, 20);
    EXPECT_EQ(font.Get('A', 64), a);  // kept, not rendered again
    // The same glyph at a size after size fills the atlas; clearing makes room.
    int size = 8;
    while (font.Get('W', size) && size < 10000) size += 1;
    EXPECT_LT(size, 10000);
    font.ClearAtlas();
    // This is the very size that was just refused, so the refusal came from lack of room and not
    // from the glyph itself.
    EXPECT_NE(font.Get('W', size), nullptr);
}

TEST_F(FontTest, TheAtlasReportsTheRectangleItsNewGlyphsChanged) {
    // A new atlas has changed everywhere; after taking that, nothing.
    EXPECT_EQ(font.TakeAtlasChange(),
              (rt::Font::Region{0, 0, rt::Font::kAtlasSize, rt::Font::kAtlasSize}));
    EXPECT_TRUE(font.TakeAtlasChange().empty());
    // Glyphs are copied by value, so the rectangles compared below do not depend on the later
    // calls to Get.
    const rt::Font::Glyph a = *font.Get('A', 64);
    const rt::Font::Glyph b = *font.Get('B', 32);
    font.Get('A', 64);  // kept: no change
    const rt::Font::Region changed = font.TakeAtlasChange();
    // Both glyphs, and no more than the shelf they sit on.
    EXPECT_EQ(changed.x, std::min(a.x, b.x));
    EXPECT_EQ(changed.y, std::min(a.y, b.y));
    EXPECT_EQ(changed.x + changed.width, std::max(a.x + a.width, b.x + b.width));
    EXPECT_EQ(changed.y + changed.height, std::max(a.y + a.height, b.y + b.height));
    EXPECT_TRUE(font.TakeAtlasChange().empty());
    font.Get(' ', 64);  // a glyph without pixels changes nothing
    EXPECT_TRUE(font.TakeAtlasChange().empty());
    // Clearing counts as a change of the whole atlas, just as for a new one.
    font.ClearAtlas();
    EXPECT_EQ(font.TakeAtlasChange(),
              (rt::Font::Region{0, 0, rt::Font::kAtlasSize, rt::Font::kAtlasSize}));
}

TEST(PictureOpacity, OnlyAPictureWithEveryPixelAtFullAlphaIsOpaque) {
    // The pixel count comes from the alphas and not from w and h, so a picture can be made too
    // short: three alphas give 12 bytes where 2x2 needs 16.
    auto picture = [](int w, int h, std::vector<std::uint8_t> alphas) {
        rt::Picture p;
        p.width = w;
        p.height = h;
        p.pixels.assign(alphas.size() * 4, 128);
        for (std::size_t i = 0; i < alphas.size(); ++i) p.pixels[i * 4 + 3] = alphas[i];
        return p;
    };
    struct Case {
        const char* what;
        rt::Picture picture;
        bool opaque;
    };
    const Case cases[] = {
        {"every pixel at 255", picture(2, 2, {255, 255, 255, 255}), true},
        {"one pixel at 254", picture(2, 2, {255, 255, 255, 254}), false},
        {"the first pixel clear", picture(2, 2, {0, 255, 255, 255}), false},
        {"too few pixels for its size", picture(2, 2, {255, 255, 255}), false},
        {"no pixels", picture(0, 0, {}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(rt::IsOpaque(c.picture), c.opaque) << c.what;
}

TEST(PictureCover, ARectangleCoversTheAreaOnlyWhenEveryCornerLiesInIt) {
    const rt::Rect screen{0, 0, 1920, 1080};
    const rt::Rect full{-960, -540, 1920, 1080};  // a full-screen rectangle about its centre
    const rt::Affine2 centre = rt::Affine2::Translate({960, 540});
    // The rectangle is turned and scaled about its own centre first and moved to the middle of the
    // screen afterwards.
    auto turned = [&](float degrees, float scale) {
        return centre * rt::Affine2::RotateScale(degrees, {scale, scale});
    };
    struct Case {
        const char* what;
        rt::Affine2 matrix;
        rt::Rect rect;
        rt::Rect area;
        bool covers;
    };
    const Case cases[] = {
        {"exactly the screen", centre, full, screen, true},
        {"larger than the screen", centre, {-1000, -600, 2000, 1200}, screen, true},
        {"one pixel short", centre, {-960, -540, 1919, 1080}, screen, false},
        {"a tenth of a pixel short", centre, {-960, -540, 1920, 1079.9f}, screen, false},
        {"moved aside", rt::Affine2::Translate({961, 540}), full, screen, false},
        {"turned a little", turned(5, 1), full, screen, false},
        {"turned and grown to cover", turned(5, 1.5f), full, screen, true},
        {"turned half round", turned(180, 1), full, screen, true},
        {"flat", centre * rt::Affine2::RotateScale(0, {1, 0}), full, screen, false},
        {"no size", centre, {0, 0, 0, 0}, screen, false},
        {"the screen moved by a shake", centre, full, {-8, 5, 1920, 1080}, false},
    };
    // Turned by 5 degrees, the rectangle would have to reach 960 cos 5 + 540 sin 5 = 1003 units
    // sideways to hold the screen's corners, but its half width is 960. Grown by 1.5 it reaches
    // 1440, and 810 upwards where 622 are needed. In the shake case the area starts at x -8 and
    // ends at y 1085, outside the rectangle on two sides.
    for (const Case& c : cases) EXPECT_EQ(rt::Covers(c.matrix, c.rect, c.area), c.covers) << c.what;
}

// A constant clip at full level, so mixed samples show the envelope.
rt::SoundClip Level(int frames) {
    rt::SoundClip clip;
    clip.name = "level";
    clip.samples.assign(std::size_t(frames), 1.0f);
    return clip;
}

TEST(MixerRamp, VoicesFadeInAndStoppedVoicesFadeOut) {
    rt::Mixer mixer(44100, 1);
    // With a ramp of 4 frames a starting voice gains a quarter per frame, and its first frame is
    // already at 0.25.
    mixer.SetRamp(4);
    // 1000 frames far outlast the 12 mixed here, so the end of the clip cannot be mistaken for a
    // fade.
    auto clip = std::make_shared<rt::SoundClip>(Level(1000));
    auto voice = mixer.Start(nullptr, clip, 1.0f, false);
    std::vector<float> out(6);
    mixer.Mix(out.data(), 6);
    const std::vector<float> fadeIn{0.25f, 0.5f, 0.75f, 1, 1, 1};
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], fadeIn[i]) << i;
    EXPECT_TRUE(mixer.Stop(voice));
    EXPECT_FALSE(mixer.IsPlaying(voice));  // stopped at once; only its sound fades
    mixer.Mix(out.data(), 6);
    // The way down has fifths, not quarters: four frames still sound, at 4/5 to 1/5 of the level,
    // and the fifth is silent.
    const std::vector<float> fadeOut{0.8f, 0.6f, 0.4f, 0.2f, 0, 0};
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], fadeOut[i]) << i;
}

// No ramp is set here, so the first frame has the voice's full volume and the first frame after
// the stop is silent.
TEST(MixerRamp, WithoutARampStartsAndStopsAreExact) {
    rt::Mixer mixer(44100, 1);
    auto clip = std::make_shared<rt::SoundClip>(Level(1000));
    auto voice = mixer.Start(nullptr, clip, 0.5f, false);
    std::vector<float> out(2);
    mixer.Mix(out.data(), 2);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    mixer.Stop(voice);
    mixer.Mix(out.data(), 2);
    // The buffer still held 0.5 from the first call, so the zero also shows that Mix overwrites
    // its output and does not add to it.
    EXPECT_FLOAT_EQ(out[0], 0.0f);
}

}  // namespace
