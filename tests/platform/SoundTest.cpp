#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Resources.h"
#include "platform/Sound.h"

using rt::Mixer;
using rt::SoundClip;

namespace {

constexpr double kFrame = 1.0 / 30;

SoundClip Silence(double seconds, int rate, int channels = 1) {
    SoundClip clip;
    clip.name = "silence";
    clip.channels = channels;
    clip.sampleRate = rate;
    clip.samples.assign(std::size_t(std::llround(seconds * rate)) * std::size_t(channels), 0.0f);
    return clip;
}

SoundClip Clip(std::vector<float> samples, int rate, int channels = 1) {
    SoundClip clip;
    clip.name = "clip";
    clip.channels = channels;
    clip.sampleRate = rate;
    clip.samples = std::move(samples);
    return clip;
}

// Mixes `frames` frames and returns them.
std::vector<float> MixFrames(Mixer& mixer, int frames) {
    std::vector<float> out(std::size_t(frames * mixer.channels()), 99.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

void ExpectSamples(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << "sample " << i;
}

}  // namespace

// ---- Mixer, headless ----

TEST(Mixer, AOneSecondClipLastsThirtyFramesAtAnyRate) {
    struct Case {
        int mixerRate;
        int clipRate;
        int channels;
    };
    for (const Case c : {Case{44100, 44100, 1}, Case{44100, 22050, 2}, Case{48000, 44100, 1},
                         Case{44100, 48000, 2}, Case{22050, 11025, 1}}) {
        SCOPED_TRACE(testing::Message()
                     << c.mixerRate << " Hz mixer, " << c.clipRate << " Hz clip");
        Mixer mixer(c.mixerRate);
        SoundClip clip = Silence(1.0, c.clipRate, c.channels);
        auto voice = mixer.Start(nullptr, &clip, 1.0f, false);
        for (int frame = 1; frame <= 30; ++frame) {
            ASSERT_TRUE(mixer.IsPlaying(voice)) << "before frame " << frame;
            mixer.Advance(kFrame);
        }
        EXPECT_FALSE(mixer.IsPlaying(voice));
    }
}

TEST(Mixer, FractionalFramesAddUp) {
    // 7 ms steps are 308.7 frames at 44100 Hz: the parts carry over, so the
    // 0.7 s clip ends on the 100th step and not before.
    Mixer mixer;
    SoundClip clip = Silence(0.7, 44100);
    auto voice = mixer.Start(nullptr, &clip, 1.0f, false);
    for (int step = 1; step < 100; ++step) mixer.Advance(0.007);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.Advance(0.007);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(Mixer, LoopingVoicesKeepPlayingUntilStopped) {
    Mixer mixer;
    SoundClip clip = Silence(0.1, 44100);
    auto looping = mixer.Start(nullptr, &clip, 1.0f, true);
    auto once = mixer.Start(nullptr, &clip, 1.0f, false);
    for (int frame = 0; frame < 300; ++frame) mixer.Advance(kFrame);
    EXPECT_TRUE(mixer.IsPlaying(looping));
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_FALSE(mixer.Stop(once));  // already ended by itself
    EXPECT_TRUE(mixer.Stop(looping));
    EXPECT_FALSE(mixer.IsPlaying(looping));
    EXPECT_FALSE(mixer.Stop(looping));
}

TEST(Mixer, OwnersStopAndChangeOnlyTheirOwnVoices) {
    Mixer mixer(8000, 1);
    SoundClip clip = Clip(std::vector<float>(100, 0.5f), 8000);
    int a = 0, b = 0;
    auto a1 = mixer.Start(&a, &clip, 1.0f, true);
    auto a2 = mixer.Start(&a, &clip, 0.5f, true);
    auto b1 = mixer.Start(&b, &clip, 1.0f, true, 0.2f);
    // 0.5 * (1 + 0.5) + 0.5 * 0.2
    ExpectSamples(MixFrames(mixer, 1), {0.85f});
    mixer.SetGain(&a, 0.0f);  // muted voices go on silently
    ExpectSamples(MixFrames(mixer, 1), {0.1f});
    EXPECT_TRUE(mixer.IsPlaying(a1));
    mixer.SetGain(&a, 0.4f);
    ExpectSamples(MixFrames(mixer, 1), {0.5f * 0.4f * 1.5f + 0.1f});
    mixer.StopAll(&a);
    EXPECT_FALSE(mixer.IsPlaying(a1));
    EXPECT_FALSE(mixer.IsPlaying(a2));
    EXPECT_TRUE(mixer.IsPlaying(b1));
}

TEST(Mixer, NullAndEmptyClipsPlayNothing) {
    Mixer mixer;
    SoundClip empty = Clip({}, 44100);
    EXPECT_EQ(mixer.Start(nullptr, nullptr, 1.0f, false), 0u);
    EXPECT_EQ(mixer.Start(nullptr, &empty, 1.0f, true), 0u);
    EXPECT_FALSE(mixer.IsPlaying(0));
    ExpectSamples(MixFrames(mixer, 2), {0, 0, 0, 0});
}

// ---- Mixer, output ----

TEST(Mixer, MixesAMonoClipIntoBothChannelsThenSilence) {
    Mixer mixer(4, 2);
    SoundClip clip = Clip({0.5f, -0.5f, 0.25f}, 4);
    auto voice = mixer.Start(nullptr, &clip, 0.5f, false);
    ExpectSamples(MixFrames(mixer, 2), {0.25f, 0.25f, -0.25f, -0.25f});
    EXPECT_TRUE(mixer.IsPlaying(voice));
    ExpectSamples(MixFrames(mixer, 3), {0.125f, 0.125f, 0, 0, 0, 0});
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(Mixer, MapsChannelsAndResamplesLinearly) {
    {
        SCOPED_TRACE("stereo clip, mono output: the channels are averaged");
        Mixer mixer(4, 1);
        SoundClip clip = Clip({1.0f, 0.0f, -0.5f, -0.5f}, 4, 2);
        mixer.Start(nullptr, &clip, 1.0f, false);
        ExpectSamples(MixFrames(mixer, 3), {0.5f, -0.5f, 0});
    }
    {
        SCOPED_TRACE("stereo clip, stereo output: left and right kept");
        Mixer mixer(4, 2);
        SoundClip clip = Clip({1.0f, -1.0f}, 4, 2);
        mixer.Start(nullptr, &clip, 0.5f, false);
        ExpectSamples(MixFrames(mixer, 1), {0.5f, -0.5f});
    }
    {
        SCOPED_TRACE("half-rate clip: a sample between each pair, the last one held");
        Mixer mixer(8, 1);
        SoundClip clip = Clip({0.0f, 1.0f, 0.5f}, 4);
        auto voice = mixer.Start(nullptr, &clip, 1.0f, false);
        ExpectSamples(MixFrames(mixer, 7), {0, 0.5f, 1.0f, 0.75f, 0.5f, 0.5f, 0});
        EXPECT_FALSE(mixer.IsPlaying(voice));
    }
    {
        SCOPED_TRACE("double-rate clip: every second sample");
        Mixer mixer(4, 1);
        SoundClip clip = Clip({0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 8);
        mixer.Start(nullptr, &clip, 1.0f, false);
        ExpectSamples(MixFrames(mixer, 4), {0.1f, 0.3f, 0.5f, 0});
    }
    {
        SCOPED_TRACE("looping at half rate: the last sample leads back to the first");
        Mixer mixer(8, 1);
        SoundClip clip = Clip({0.0f, 1.0f}, 4);
        mixer.Start(nullptr, &clip, 1.0f, true);
        ExpectSamples(MixFrames(mixer, 6), {0, 0.5f, 1.0f, 0.5f, 0, 0.5f});
    }
}

TEST(Mixer, ClampsTheSumAndAgreesWithAdvance) {
    SoundClip loud = Clip(std::vector<float>(10, 0.8f), 10);
    for (float sign : {1.0f, -1.0f}) {
        Mixer mixer(10, 2);
        mixer.Start(nullptr, &loud, sign, false);
        mixer.Start(nullptr, &loud, sign, false);
        ExpectSamples(MixFrames(mixer, 1), {sign, sign});
    }

    // Mixing half a clip and advancing the other half ends it exactly.
    Mixer other(10, 1);
    auto voice = other.Start(nullptr, &loud, 1.0f, false);
    MixFrames(other, 5);
    other.Advance(0.4);
    EXPECT_TRUE(other.IsPlaying(voice));
    other.Advance(0.1);
    EXPECT_FALSE(other.IsPlaying(voice));
}
