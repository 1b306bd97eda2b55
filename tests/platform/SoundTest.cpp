/*
 * Checks the mixer by itself first, then sound sources playing through a runtime's mixer. Clips
 * are made in memory with known samples, and time passes either by Advance, which only moves the
 * voices on, or by Mix, which also returns what they sound like. A source's start is held back
 * until the mixer's Commit at the end of a frame, so the source tests play, commit, and only then
 * read the level or the trace. The trace records starts and forced stops, but not a clip that runs
 * out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Sound.h"
#include "support/TestRuntime.h"

using nlohmann::json;
using rt::Mixer;
using rt::SoundClip;
using rt::SoundSource;

namespace {

// One frame in seconds; thirty of them make up the one-second clips below.
constexpr double kFrame = 1.0 / 30;

SoundClip Silence(double seconds, int rate, int channels = 1) {
    SoundClip clip;
    clip.name = "silence";
    clip.channels = channels;
    clip.sampleRate = rate;
    // Rounded to whole frames, since a product such as 0.7 * 44100 may come out just below 30870
    // and would lose a frame if cut off. The channels are interleaved, so a stereo clip holds
    // twice as many samples.
    clip.samples.assign(std::size_t(std::llround(seconds * rate)) * std::size_t(channels), 0.0f);
    return clip;
}

SoundClip Clip(std::vector<float> samples, int rate, int channels = 1) {
    SoundClip clip;
    clip.name = "clip";
    clip.channels = channels;
    clip.sampleRate = rate;
    // With two channels the samples are taken in pairs, left before right.
    clip.samples = std::move(samples);
    return clip;
}

// A clip of constant full level, so that a mixed sample shows the gain.
SoundClip Constant(std::string name, double seconds) {
    SoundClip clip = Silence(seconds, 44100);
    clip.name = std::move(name);
    std::fill(clip.samples.begin(), clip.samples.end(), 1.0f);
    return clip;
}

rt::Asset<SoundClip> Share(SoundClip clip) {
    // Shared and constant, so that several voices and sources can play the same clip.
    return std::make_shared<const SoundClip>(std::move(clip));
}

// Mixes `frames` frames and returns them.
std::vector<float> MixFrames(Mixer& mixer, int frames) {
    // Filled with 99 so that Mix must overwrite every sample: one left untouched, or added to,
    // shows up in the comparison, even where silence is expected.
    std::vector<float> out(std::size_t(frames * mixer.channels()), 99.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

void ExpectSamples(const std::vector<float>& actual, const std::vector<float>& expected) {
    // The loop indexes both vectors, so a difference in size has to end the helper here. It ends
    // only the helper; the calling test goes on.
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
    // A clip's length is a matter of time and not of sample counts: 11025 samples at 11025 Hz last
    // as long as 48000 at 48000 Hz, whatever the mixer's rate or the number of channels.
    for (const Case c : {Case{44100, 44100, 1}, Case{44100, 22050, 2}, Case{48000, 44100, 1},
                         Case{44100, 48000, 2}, Case{22050, 11025, 1}}) {
        SCOPED_TRACE(testing::Message()
                     << c.mixerRate << " Hz mixer, " << c.clipRate << " Hz clip");
        Mixer mixer(c.mixerRate);
        auto clip = Share(Silence(1.0, c.clipRate, c.channels));
        auto voice = mixer.Start(nullptr, clip, 1.0f, false);
        for (int frame = 1; frame <= 30; ++frame) {
            // The voice must still be there before the 30th step, when 29/30 s have passed.
            ASSERT_TRUE(mixer.IsPlaying(voice)) << "before frame " << frame;
            // A step is 1470, 1600 or 735 mixer frames at the three rates. As 1.0 / 30 is not
            // exact in binary, rounding must not leave the voice a frame short after thirty steps.
            mixer.Advance(kFrame);
        }
        EXPECT_FALSE(mixer.IsPlaying(voice));
    }
}

TEST(Mixer, FractionalFramesAddUp) {
    // 7 ms steps are 308.7 frames at 44100 Hz: the parts carry over, so the
    // 0.7 s clip ends on the 100th step and not before.
    Mixer mixer;
    auto clip = Share(Silence(0.7, 44100));
    auto voice = mixer.Start(nullptr, clip, 1.0f, false);
    // 99 steps make 30561.3 of the clip's 30870 frames. If each step dropped its 0.7, a hundred
    // steps would reach only 30800 and the voice would outlive the clip.
    for (int step = 1; step < 100; ++step) mixer.Advance(0.007);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.Advance(0.007);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(Mixer, LoopingVoicesKeepPlayingUntilStopped) {
    Mixer mixer;
    auto clip = Share(Silence(0.1, 44100));
    auto looping = mixer.Start(nullptr, clip, 1.0f, true);
    auto once = mixer.Start(nullptr, clip, 1.0f, false);
    // Ten seconds, a hundred times the clip's length.
    for (int frame = 0; frame < 300; ++frame) mixer.Advance(kFrame);
    EXPECT_TRUE(mixer.IsPlaying(looping));
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_FALSE(mixer.Stop(once));  // already ended by itself
    // Stop returns true only when it ended a voice that was still playing, so a second call gives
    // false.
    EXPECT_TRUE(mixer.Stop(looping));
    EXPECT_FALSE(mixer.IsPlaying(looping));
    EXPECT_FALSE(mixer.Stop(looping));
}

TEST(Mixer, OwnersStopAndChangeOnlyTheirOwnVoices) {
    Mixer mixer(8000, 1);
    auto clip = Share(Clip(std::vector<float>(100, 0.5f), 8000));
    // Owners are told apart by address alone, so two local ints will do.
    int a = 0, b = 0;
    auto a1 = mixer.Start(&a, clip, 1.0f, true);
    auto a2 = mixer.Start(&a, clip, 0.5f, true);
    // The third argument is a voice's own scale, and the last one a further gain, which is 1 when
    // left out.
    auto b1 = mixer.Start(&b, clip, 1.0f, true, 0.2f);
    // 0.5 * (1 + 0.5) + 0.5 * 0.2
    ExpectSamples(MixFrames(mixer, 1), {0.85f});
    mixer.SetGain(&a, 0.0f);  // muted voices go on silently
    ExpectSamples(MixFrames(mixer, 1), {0.1f});
    EXPECT_TRUE(mixer.IsPlaying(a1));
    // SetGain replaces the gain and does not multiply it, or the earlier 0 would stick. The voices
    // keep their own scales of 1 and 0.5, so the owner's part is 0.5 * 0.4 * 1.5 = 0.3, and the
    // other owner's 0.1 is unchanged.
    mixer.SetGain(&a, 0.4f);
    ExpectSamples(MixFrames(mixer, 1), {0.5f * 0.4f * 1.5f + 0.1f});
    mixer.StopAll(&a);
    EXPECT_FALSE(mixer.IsPlaying(a1));
    EXPECT_FALSE(mixer.IsPlaying(a2));
    EXPECT_TRUE(mixer.IsPlaying(b1));
}

TEST(Mixer, NullAndEmptyClipsPlayNothing) {
    Mixer mixer;
    auto empty = Share(Clip({}, 44100));
    // Voice 0 stands for no voice, so a caller may keep the result and ask about it without a
    // check.
    EXPECT_EQ(mixer.Start(nullptr, nullptr, 1.0f, false), 0u);
    // Looping makes no difference: an empty clip has no first sample to return to.
    EXPECT_EQ(mixer.Start(nullptr, empty, 1.0f, true), 0u);
    EXPECT_FALSE(mixer.IsPlaying(0));
    // Two frames give four samples, as a mixer has two channels by default.
    ExpectSamples(MixFrames(mixer, 2), {0, 0, 0, 0});
}

// ---- Mixer, output ----

TEST(Mixer, MixesAMonoClipIntoBothChannelsThenSilence) {
    // At 4 Hz each output frame takes exactly one clip sample, so the numbers can be followed by
    // hand.
    Mixer mixer(4, 2);
    auto clip = Share(Clip({0.5f, -0.5f, 0.25f}, 4));
    auto voice = mixer.Start(nullptr, clip, 0.5f, false);
    ExpectSamples(MixFrames(mixer, 2), {0.25f, 0.25f, -0.25f, -0.25f});
    EXPECT_TRUE(mixer.IsPlaying(voice));
    // The second call goes on at the third sample, 0.25 * 0.5 = 0.125, as the voice keeps its
    // position between calls. The rest of the buffer is filled with zeros.
    ExpectSamples(MixFrames(mixer, 3), {0.125f, 0.125f, 0, 0, 0, 0});
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(Mixer, MapsChannelsAndResamplesLinearly) {
    {
        SCOPED_TRACE("stereo clip, mono output: the channels are averaged");
        Mixer mixer(4, 1);
        auto clip = Share(Clip({1.0f, 0.0f, -0.5f, -0.5f}, 4, 2));
        mixer.Start(nullptr, clip, 1.0f, false);
        // (1 + 0) / 2 = 0.5 and (-0.5 - 0.5) / 2 = -0.5, then the clip is over.
        ExpectSamples(MixFrames(mixer, 3), {0.5f, -0.5f, 0});
    }
    {
        SCOPED_TRACE("stereo clip, stereo output: left and right kept");
        Mixer mixer(4, 2);
        auto clip = Share(Clip({1.0f, -1.0f}, 4, 2));
        mixer.Start(nullptr, clip, 0.5f, false);
        ExpectSamples(MixFrames(mixer, 1), {0.5f, -0.5f});
    }
    {
        SCOPED_TRACE("half-rate clip: a sample between each pair, the last one held");
        Mixer mixer(8, 1);
        auto clip = Share(Clip({0.0f, 1.0f, 0.5f}, 4));
        auto voice = mixer.Start(nullptr, clip, 1.0f, false);
        // The clip is read at 0, 0.5, 1, 1.5, 2 and 2.5: the fourth value is (1 + 0.5) / 2 = 0.75.
        // At 2.5 there is no next sample to blend with, so the last is held, and at 3 the voice
        // ends.
        ExpectSamples(MixFrames(mixer, 7), {0, 0.5f, 1.0f, 0.75f, 0.5f, 0.5f, 0});
        EXPECT_FALSE(mixer.IsPlaying(voice));
    }
    {
        SCOPED_TRACE("double-rate clip: every second sample");
        Mixer mixer(4, 1);
        auto clip = Share(Clip({0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 8));
        mixer.Start(nullptr, clip, 1.0f, false);
        // Read at 0, 2 and 4; position 6 is past the five samples.
        ExpectSamples(MixFrames(mixer, 4), {0.1f, 0.3f, 0.5f, 0});
    }
    {
        SCOPED_TRACE("looping at half rate: the last sample leads back to the first");
        Mixer mixer(8, 1);
        auto clip = Share(Clip({0.0f, 1.0f}, 4));
        mixer.Start(nullptr, clip, 1.0f, true);
        // At position 1.5 the neighbour of the last sample is the first one again, giving (1 + 0)
        // / 2 = 0.5, where a voice without loop would hold 1.
        ExpectSamples(MixFrames(mixer, 6), {0, 0.5f, 1.0f, 0.5f, 0, 0.5f});
    }
}

TEST(Mixer, ClampsTheSumAndAgreesWithAdvance) {
    auto loud = Share(Clip(std::vector<float>(10, 0.8f), 10));
    // Two voices at 0.8 add up to 1.6, which is cut to 1. The negative gain checks the lower limit
    // in the same way.
    for (float sign : {1.0f, -1.0f}) {
        Mixer mixer(10, 2);
        mixer.Start(nullptr, loud, sign, false);
        mixer.Start(nullptr, loud, sign, false);
        ExpectSamples(MixFrames(mixer, 1), {sign, sign});
    }

    // Mixing half a clip and advancing the other half ends it exactly.
    Mixer other(10, 1);
    auto voice = other.Start(nullptr, loud, 1.0f, false);
    MixFrames(other, 5);
    // Five frames are mixed and four advanced, which leaves one of the ten. Both calls have to
    // move the same position.
    other.Advance(0.4);
    EXPECT_TRUE(other.IsPlaying(voice));
    other.Advance(0.1);
    EXPECT_FALSE(other.IsPlaying(voice));
}

// ---- SoundSource ----

class SoundSourceTest : public ::testing::Test {
  protected:
    SoundSourceTest() {
        auto& tree = rt.runtime().tree();
        // The parent gives the source a path of two names in the trace, and lets tests switch off
        // or destroy the speaker from above.
        object = tree.CreateObject("Speaker", tree.CreateObject("Menu"));
        source = object->AddComponent<SoundSource>();
    }

    // The runtime's own mixer, which its frames move on. Level() mixes one frame of it, so each
    // reading also uses up a frame of every voice.
    Mixer& mixer() { return rt.runtime().mixer(); }

    // The sound events recorded so far, as "start Clip" / "stop Clip reason".
    std::vector<std::string> SoundEvents() {
        std::vector<std::string> out;
        // Other kinds of event are passed over, and the order of the trace is kept, so tests can
        // check that a stop comes before the start that replaced it.
        for (const auto& e : rt.runtime().trace().events()) {
            if (e.kind == "sound-start")
                out.push_back("start " + e.data["clip"].get<std::string>());
            if (e.kind == "sound-stop")
                out.push_back("stop " + e.data["clip"].get<std::string>() + " " +
                              e.data["reason"].get<std::string>());
        }
        return out;
    }
    json LastStart() {
        const auto& events = rt.runtime().trace().events();
        // Searched from the end, so the newest start is found first. With no start the result is a
        // JSON null, which tests compare with nullptr.
        for (auto e = events.rbegin(); e != events.rend(); ++e)
            if (e->kind == "sound-start") return e->data;
        return nullptr;
    }
    // The left channel of the next mixed frame: the sum of the playing gains.
    float Level() { return MixFrames(mixer(), 1)[0]; }
    // What the end of a frame does: the starts are recorded and heard.
    void EndFrame() { mixer().Commit(); }

    TestRuntime rt;
    // All three have full level and differ in length: 30, 15 and 3 frames. A source's volume can
    // therefore be read directly from the mix.
    rt::Asset<SoundClip> second = Share(Constant("Second", 1.0)),
                         jingle = Share(Constant("Jingle", 0.5)),
                         click = Share(Constant("Click", 0.1));
    rt::SceneObject* object = nullptr;
    SoundSource* source = nullptr;
};

TEST_F(SoundSourceTest, PlayRecordsTheStartAndTheClipEndsByItself) {
    source->SetVolume(0.8f);
    source->Play(second);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(LastStart(), nullptr) << "recorded before the frame is done with it";
    EndFrame();
    const json start = LastStart();
    EXPECT_EQ(start["source"], "Menu/Speaker");
    EXPECT_EQ(start["clip"], "Second");
    EXPECT_FLOAT_EQ(start["length"].get<float>(), 1.0f);
    EXPECT_EQ(start["how"], "set");
    EXPECT_FLOAT_EQ(start["volume"].get<float>(), 0.8f);
    EXPECT_EQ(start["mute"], false);
    EXPECT_EQ(start["loop"], false);

    // The commit itself takes no time, so the one-second clip still has its last frame to go after
    // 29.
    rt.RunFrames(29);
    EXPECT_TRUE(source->isPlaying());
    rt.RunFrames(1);
    EXPECT_FALSE(source->isPlaying());
    // Ending by itself is not a stop; stopping afterwards stops nothing.
    source->Stop();
    object->SetActive(false);
    EXPECT_EQ(SoundEvents(), std::vector<std::string>{"start Second"});
}

TEST_F(SoundSourceTest, PlayReplacesTheMainVoiceAndOneShotsPlayOver) {
    source->Play(second);
    source->PlayOneShot(click, 0.5f);
    EndFrame();
    // A one-shot is recorded as "once" and the main voice as "set".
    EXPECT_EQ(LastStart()["how"], "once");
    EXPECT_FLOAT_EQ(LastStart()["volume"].get<float>(), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(Level(), 1.0f);  // 1 + 0.5, clamped

    source->Play(jingle);  // cuts Second, not the one-shot
    // A null one-shot is ignored and leaves no event.
    source->PlayOneShot(nullptr);
    EndFrame();
    EXPECT_EQ(SoundEvents(), (std::vector<std::string>{"start Second", "start Click",
                                                       "stop Second replaced", "start Jingle"}));
    // The source's volume also scales the one-shot that is already playing: 0.5 * 0.4 = 0.2 beside
    // the main voice's 0.4.
    source->SetVolume(0.4f);
    EXPECT_FLOAT_EQ(Level(), 0.4f + 0.2f);  // the one-shot keeps its half

    rt.RunFrames(3);  // the 0.1 s click has ended by itself
    EXPECT_FLOAT_EQ(Level(), 0.4f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(SoundEvents().back(), "stop Jingle stop");
    // Four events from before and the stop of Jingle: the click that ran out has added none.
    EXPECT_EQ(SoundEvents().size(), 5u);
}

TEST_F(SoundSourceTest, MuteSilencesWithoutStopping) {
    // Looping keeps the 0.1 s click alive through the ten frames below.
    source->loop = true;
    source->Play(click);
    EndFrame();
    source->SetMute(true);
    EXPECT_FLOAT_EQ(Level(), 0.0f);
    rt.RunFrames(10);  // three times the clip's length
    EXPECT_TRUE(source->isPlaying());
    // A volume set while muted is kept but not heard until the mute is lifted.
    source->SetVolume(0.25f);
    EXPECT_FLOAT_EQ(Level(), 0.0f);
    source->SetMute(false);
    EXPECT_FLOAT_EQ(Level(), 0.25f);
    // A clip started while muted starts silent, and the trace says so.
    source->SetMute(true);
    source->Play(second);
    EndFrame();
    // The trace holds the volume as heard, 0, and not the 0.25 that is set on the source.
    EXPECT_FLOAT_EQ(LastStart()["volume"].get<float>(), 0.0f);
    EXPECT_EQ(LastStart()["mute"], true);
    EXPECT_EQ(LastStart()["loop"], true);
    EXPECT_FLOAT_EQ(Level(), 0.0f);
}

TEST_F(SoundSourceTest, AStartIsHeardAndRecordedAsTheFrameLeavesIt) {
    // Started at full volume and muted later in the same frame (a scene's
    // music and the start that applies the stored mute): never heard loud,
    // and recorded as muted.
    source->loop = true;
    source->Play(second);
    // The source counts as playing from the call on, although nothing is heard before the commit.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(Level(), 0.0f) << "heard before the frame is done";
    source->SetVolume(0.5f);
    source->SetMute(true);
    EndFrame();
    EXPECT_FLOAT_EQ(Level(), 0.0f);
    // With no start in the trace, reading the volume below would throw on a null value.
    ASSERT_NE(LastStart(), nullptr);
    EXPECT_EQ(LastStart()["mute"], true);
    EXPECT_FLOAT_EQ(LastStart()["volume"].get<float>(), 0.0f);
    source->SetMute(false);
    EXPECT_FLOAT_EQ(Level(), 0.5f);

    // Stopped in the frame it started in: recorded as started, then stopped.
    source->Play(jingle);
    source->Stop();
    EndFrame();
    // Jingle is never heard, yet both its start and its stop are in the trace, so that each
    // recorded stop has its start.
    EXPECT_EQ(SoundEvents(), (std::vector<std::string>{"start Second", "stop Second replaced",
                                                       "start Jingle", "stop Jingle stop"}));
    EXPECT_FLOAT_EQ(Level(), 0.0f);

    // The runtime's frame commits by itself: heard from the end of the frame on.
    source->Play(second);
    rt.RunFrames(1);
    EXPECT_EQ(SoundEvents().back(), "start Second");
    EXPECT_FLOAT_EQ(Level(), 0.5f);
}

TEST_F(SoundSourceTest, ANullClipPlaysAndRecordsNothing) {
    source->Play(second);
    source->Play(nullptr);
    EndFrame();
    // clip() gives the clip last handed to Play, even if that is null, and not the one being
    // heard.
    EXPECT_EQ(source->clip(), nullptr);
    EXPECT_TRUE(source->isPlaying());  // the earlier clip goes on
    EXPECT_EQ(SoundEvents(), std::vector<std::string>{"start Second"});
}

TEST_F(SoundSourceTest, GoingInactiveOrAwayStopsEveryVoice) {
    struct Case {
        const char* reason;
        std::function<void(TestRuntime&, rt::SceneObject&, SoundSource&)> act;
    };
    // A source can fall silent through itself or through its parent, and by being switched off or
    // by being destroyed. The trace must tell the last two apart by their reason.
    const Case cases[] = {
        {"disabled", [](TestRuntime&, rt::SceneObject&, SoundSource& s) { s.SetEnabled(false); }},
        {"disabled",
         [](TestRuntime&, rt::SceneObject& o, SoundSource&) { o.parent()->SetActive(false); }},
        {"destroyed",
         [](TestRuntime& r, rt::SceneObject& o, SoundSource&) {
             // A frame is run so that the check comes after the object has gone.
             r.runtime().tree().Destroy(&o);
             r.RunFrames(1);
         }},
        {"destroyed",
         [](TestRuntime& r, rt::SceneObject& o, SoundSource&) {
             r.runtime().tree().Destroy(o.parent());
             r.RunFrames(1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // A runtime for each case, so that its trace holds nothing from the case before.
        TestRuntime run;
        auto& tree = run.runtime().tree();
        auto* speaker = tree.CreateObject("Speaker", tree.CreateObject("Menu"));
        auto* s = speaker->AddComponent<SoundSource>();
        s->loop = true;
        s->Play(second);
        s->PlayOneShot(jingle);
        c.act(run, *speaker, *s);
        EXPECT_FLOAT_EQ(MixFrames(run.runtime().mixer(), 1)[0], 0.0f);
        // In the disabled cases no frame has ended since Play, so the stops have to be recorded by
        // the call itself.
        std::vector<std::string> stops;
        for (const auto& e : run.runtime().trace().events())
            if (e.kind == "sound-stop")
                stops.push_back(e.data["clip"].get<std::string>() + " " +
                                e.data["reason"].get<std::string>());
        // Both voices are stopped, the main one and the one-shot, in the order they were started.
        EXPECT_EQ(stops, (std::vector<std::string>{"Second " + std::string(c.reason),
                                                   "Jingle " + std::string(c.reason)}));
    }
}

TEST(SoundSourceLayout, ReadsItsFieldsAndPlaysOnAwake) {
    TestRuntime run;
    std::filesystem::create_directories(run.contentRoot() / "Sounds");
    // The layout names the clip without its extension, as Sounds/Tone, and the part after the
    // folder becomes the clip's name.
    std::filesystem::copy_file(std::filesystem::path(ANIMALS_TEST_DATA) / "resources/tone.ogg",
                               run.contentRoot() / "Sounds/Tone.ogg");
    // Music sets every field, Quiet leaves them at their defaults, and Later is inactive, so that
    // its playOnAwake has to wait.
    run.BuildLayout(R"({"objects": [
        {"name": "Music", "components": [{"type": "SoundSource", "clip": "Sounds/Tone",
            "volume": 0.5, "mute": false, "loop": true, "playOnAwake": true}]},
        {"name": "Quiet", "components": [{"type": "SoundSource", "clip": "Sounds/Tone"}]},
        {"name": "Later", "active": false, "components": [{"type": "SoundSource",
            "clip": "Sounds/Tone", "mute": true, "playOnAwake": true}]}]})");
    // A misread field or a missing file would be logged as an error; looking here first shows the
    // cause before the checks that depend on it.
    for (const auto& line : run.runtime().log().lines())
        EXPECT_NE(line.level, rt::LogLevel::Error) << line.text;
    // Ends the frame by hand, so that the start made on awake reaches the trace.
    run.runtime().mixer().Commit();

    auto* music = run.Find("Music")->GetComponent<SoundSource>();
    auto* quiet = run.Find("Quiet")->GetComponent<SoundSource>();
    ASSERT_TRUE(music && quiet);
    ASSERT_TRUE(music->clip());
    EXPECT_EQ(music->clip()->name, "Tone");
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    // The same pointer: two sources naming one file share a single loaded clip.
    EXPECT_EQ(quiet->clip(), music->clip());

    std::vector<json> starts;
    auto collect = [&] {
        starts.clear();
        for (const auto& e : run.runtime().trace().events())
            if (e.kind == "sound-start") starts.push_back(e.data);
    };
    collect();
    // Only Music has started: Quiet does not play on awake by default, and Later has not been
    // awake yet.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["source"], "Music");
    EXPECT_EQ(starts[0]["clip"], "Tone");
    EXPECT_FLOAT_EQ(starts[0]["volume"].get<float>(), 0.5f);
    EXPECT_EQ(starts[0]["loop"], true);

    // An object first activated later plays when it awakes.
    run.Find("Later")->SetActive(true);
    // Playing as soon as SetActive returns; the start is recorded by the frame that follows.
    EXPECT_TRUE(run.Find("Later")->GetComponent<SoundSource>()->isPlaying());
    run.RunFrames(1);
    collect();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1]["source"], "Later");
    // Later is muted in its layout, so its start is recorded at volume 0.
    EXPECT_FLOAT_EQ(starts[1]["volume"].get<float>(), 0.0f);
}
