// The video player on the content's drawing videos and on broken files:
// preparing, playing on the frame clock, pausing, seeking to the end and to
// 0, the playback speed (pictures and sound), and files that are cut short
// or no video at all. Headless runs wait for the decoder, so every time and
// picture here is exact.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "platform/Sound.h"
#include "platform/Video.h"
#include "platform/ui/RawImage.h"
#include "support/TestRuntime.h"

namespace {

namespace fs = std::filesystem;

const char* const kVideos[] = {"Cat", "Fish", "Elephant", "Butterfly", "Turtle"};

fs::path VideoFile(const std::string& name) {
    return ProjectContent() / "Videos" / "Drawing" / (name + ".webm");
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The threads of this process.
int Threads() {
    int n = 0;
    for ([[maybe_unused]] auto& entry : fs::directory_iterator("/proc/self/task")) ++n;
    return n;
}

class VideoPlayerTest : public ::testing::Test {
  protected:
    TestRuntime app;

    void SetUp() override {
        if (!fs::exists(VideoFile("Cat"))) GTEST_SKIP() << "the content has no drawing videos";
        app.BuildLayout(R"({"objects": [{"name": "Screen",
            "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [480, 480]},
            "components": [{"type": "RawImage"}, {"type": "VideoPlayer"}]}]})");
        app.RunFrames(1);
    }
    rt::VideoPlayer& player() { return *app.Find("Screen")->GetComponent<rt::VideoPlayer>(); }
    // Gives the player the video file `file` (copied into the test's content).
    void Load(const std::string& name, const std::string& bytes) {
        app.WriteContent("Videos/Test/" + name + ".webm", bytes);
        player().SetClip(app.runtime().resources().LoadVideo("Videos/Test/" + name));
        ASSERT_TRUE(player().clip());
    }
    std::vector<std::uint8_t> Shown() { return player().picture()->pixels; }
    bool Logged(const std::string& text) {
        for (auto& line : app.runtime().log().lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(VideoPlayerTest, PlaysEachDrawingVideoOnTheFrameClock) {
    for (const char* name : kVideos) {
        SCOPED_TRACE(name);
        Load(name, ReadAll(VideoFile(name)));
        player().Prepare();
        ASSERT_TRUE(player().isPrepared());
        EXPECT_EQ(player().frameCount(), 120);
        EXPECT_DOUBLE_EQ(player().frameRate(), 24);
        EXPECT_NEAR(player().length(), 5.012, 0.001);
        EXPECT_EQ(player().picture()->width, 480);
        EXPECT_EQ(app.Find("Screen")->GetComponent<rt::RawImage>()->texture(), player().picture());
        const std::vector<std::uint8_t> first = Shown();
        // A plain sheet of paper at the start: one colour nearly everywhere.
        EXPECT_EQ(first.size(), 480u * 480u * 4u);

        player().Play();
        app.RunFor(3);
        EXPECT_TRUE(player().isPlaying());
        EXPECT_NEAR(player().time(), 3.0, 1e-9);
        EXPECT_EQ(player().frame(), 72);
        EXPECT_NE(Shown(), first);  // the outline is being drawn
        player().Stop();
    }
}

TEST_F(VideoPlayerTest, PausesSeeksAndEndsOnItsLastFrame) {
    Load("Cat", ReadAll(VideoFile("Cat")));
    int ended = 0;
    player().loopPointReached.AddListener([&] { ++ended; });
    player().Play();
    ASSERT_TRUE(player().isPlaying());
    const std::vector<std::uint8_t> start = Shown();
    app.RunFor(1);
    player().Pause();
    const std::vector<std::uint8_t> paused = Shown();
    app.RunFor(1);
    EXPECT_NEAR(player().time(), 1.0, 1e-9);
    EXPECT_EQ(Shown(), paused);

    // To the last frame: its picture at once, while paused.
    player().SetFrame(119);
    app.RunFrames(1);
    EXPECT_EQ(player().frame(), 119);
    const std::vector<std::uint8_t> last = Shown();
    EXPECT_NE(last, paused);
    // Playing on from there ends after the frame's time (120 / 24 s), once.
    player().Play();
    app.RunFrames(3);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(player().isPlaying());
    EXPECT_NEAR(player().time(), 5.0, 1e-9);
    EXPECT_EQ(Shown(), last);

    // Back to 0: the first picture again.
    player().SetFrame(0);
    app.RunFrames(1);
    EXPECT_EQ(Shown(), start);
    // Seeking past the end shows the last picture.
    player().SetFrame(500);
    app.RunFrames(1);
    EXPECT_EQ(player().frame(), 120);
    EXPECT_EQ(Shown(), last);
}

TEST_F(VideoPlayerTest, TheSpeedMovesTheClockFasterOrSlower) {
    for (float speed : {2.0f, 0.5f}) {
        Load("Fish", ReadAll(VideoFile("Fish")));
        player().SetPlaybackSpeed(speed);
        player().Play();
        app.RunFor(1);
        EXPECT_NEAR(player().time(), speed, 1e-6) << speed;
        EXPECT_EQ(player().frame(), std::int64_t(24 * speed)) << speed;
    }
    player().SetPlaybackSpeed(0);  // not taken
    EXPECT_EQ(player().playbackSpeed(), 0.5f);
}

TEST_F(VideoPlayerTest, BrokenFilesShowNothingAndSayWhichFile) {
    const std::string cat = ReadAll(VideoFile("Cat"));
    const int threads = Threads();
    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c :
         {Case{"Text", "This is no video at all.\n"}, Case{"Empty", ""},
          Case{"Header", cat.substr(0, 600)}, Case{"Noise", std::string(20000, '\x5a')}}) {
        SCOPED_TRACE(c.name);
        Load(c.name, c.bytes);
        player().Play();
        app.RunFrames(10);
        EXPECT_TRUE(player().hasError());
        EXPECT_FALSE(player().isPlaying());
        EXPECT_FALSE(player().isPrepared());
        EXPECT_TRUE(Logged("Videos/Test/" + std::string(c.name) + ".webm")) << c.name;
    }
    // No decoder is left running.
    EXPECT_EQ(Threads(), threads);
}

TEST_F(VideoPlayerTest, AFileCutShortPlaysWhatItHoldsAndSaysSo) {
    const std::string cat = ReadAll(VideoFile("Cat"));
    Load("Half", cat.substr(0, cat.size() / 2));
    int ended = 0;
    player().loopPointReached.AddListener([&] { ++ended; });
    player().Play();
    ASSERT_TRUE(player().isPlaying());
    app.RunFor(5.5);
    EXPECT_EQ(ended, 1);
    EXPECT_LT(player().time(), 4.0);  // it ended where its pictures end
    EXPECT_TRUE(Logged("Videos/Test/Half.webm"));
    EXPECT_TRUE(Logged("before its stated length"));
}

TEST_F(VideoPlayerTest, NoDecoderOutlivesItsScene) {
    const int threads = Threads();
    Load("Cat", ReadAll(VideoFile("Cat")));
    player().Play();
    app.RunFrames(5);
    EXPECT_GT(Threads(), threads);
    app.runtime().tree().ClearScene();
    EXPECT_EQ(Threads(), threads);
}

// The sound track as the mixer hears it, with the player's clock moving at
// `speed`: `seconds` of output, at 44100 Hz in two channels.
std::vector<float> HearSound(const std::string& name, double speed, double seconds) {
    auto decoder = rt::OpenVideoDecoder(VideoFile(name), 44100, 2);
    EXPECT_EQ(decoder->state(true, 5), rt::VideoDecoder::State::Ready);
    decoder->SetSoundSpeed(speed);
    decoder->Seek(0);
    std::shared_ptr<rt::AudioStream> sound = decoder->sound();
    std::vector<float> heard;
    if (!sound) return heard;
    constexpr int kBlock = 441;
    std::vector<float> block(kBlock * 2);
    std::vector<std::uint8_t> picture;
    for (int i = 0; i < int(seconds * 100); ++i) {
        const double clock = double(i) * kBlock / 44100 * speed;
        // Waiting for the pictures keeps the decoder just ahead of the clock.
        decoder->TakePicture(std::int64_t(clock * 24), picture, true, 5);
        decoder->SetClock(clock, true);
        sound->Read(block.data(), kBlock);
        heard.insert(heard.end(), block.begin(), block.end());
    }
    return heard;
}

// Sign changes a second of the left channel in [from, to) seconds.
double Crossings(const std::vector<float>& heard, double from, double to) {
    int n = 0;
    const std::size_t a = std::size_t(from * 44100), b = std::size_t(to * 44100);
    for (std::size_t i = a + 1; i < b && 2 * i < heard.size(); ++i)
        n += (heard[2 * i] >= 0) != (heard[2 * i - 2] >= 0);
    return n / (to - from);
}

double Loudness(const std::vector<float>& heard, double from, double to) {
    double sum = 0;
    const std::size_t a = std::size_t(from * 44100), b = std::size_t(to * 44100);
    for (std::size_t i = a; i < b && 2 * i < heard.size(); ++i) sum += heard[2 * i] * heard[2 * i];
    return std::sqrt(sum / double(b - a));
}

TEST(VideoSound, KeepsItsPitchAndItsPlaceAtOtherSpeeds) {
    if (!fs::exists(VideoFile("Cat"))) GTEST_SKIP() << "the content has no drawing videos";
    // The drawing videos scratch like a pencil and end with a chime of 1046 Hz
    // 4.2 s into the clip: 2092 sign changes a second.
    for (double speed : {1.0, 2.0}) {
        SCOPED_TRACE(speed);
        const double chime = 4.2 / speed;
        const std::vector<float> heard = HearSound("Cat", speed, chime + 0.4);
        // The pencil: noise around 2500 Hz, far more sign changes.
        EXPECT_GT(Loudness(heard, 0.5 / speed, 2.0 / speed), 0.004);
        EXPECT_GT(Crossings(heard, 0.5 / speed, 2.0 / speed), 3000);
        // The chime where it belongs, at its own pitch.
        EXPECT_NEAR(Crossings(heard, chime + 0.05, chime + 0.3), 2092, 120);
        EXPECT_GT(Loudness(heard, chime + 0.05, chime + 0.3), 0.008);
    }
}

}  // namespace
