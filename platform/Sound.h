#pragma once
// Sound: SoundSource components play SoundClips through the one Mixer that
// every backend pulls audio from. In headless mode the mixer advances with
// the frame clock instead of an audio device, so "is playing" and waits on it
// behave as with real output. Every start and stop goes to the trace.
//
// The audio device pulls the mixer at any moment, also in the middle of a
// frame. So that a sound is never heard before the frame that started it has
// set its volume and mute (a scene's music starts as its objects are made,
// and its settings are applied when it starts), the runtime's mixer holds
// new voices back until the frame commits them; the trace records each
// start at the commit, with the volume and mute it is first heard with.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace rt {

struct SoundClip;
class Trace;
template <class T>
class TypeBuilder;

// Mixes the voices of all sources into interleaved float frames.
class Mixer {
  public:
    explicit Mixer(int sampleRate = 44100, int channels = 2);
    ~Mixer();

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

    struct Voice;
    // Starts a voice of `clip` for `owner`; returns its id (0 for a null or
    // empty clip, which plays nothing). The voice is heard at volume * gain;
    // SetGain changes the gain later.
    std::uint64_t Start(const void* owner, std::shared_ptr<const SoundClip> clip, float volume,
                        bool loop, float gain = 1.0f);
    // Stops a voice; false when it was not playing (it ended or never started).
    bool Stop(std::uint64_t voice);
    void StopAll(const void* owner);
    bool IsPlaying(std::uint64_t voice) const;
    // Changes the gain of every voice of `owner`.
    void SetGain(const void* owner, float gain);

    // While on, voices started are held back (silent, not moving on in real
    // output) until the next Commit.
    void SetHoldBack(bool on) { holdBack_ = on; }
    // The end of a frame: the calls asked for run (in the order asked), then
    // the held voices are heard. Main thread only, as are the calls.
    void AtCommit(std::function<void()> call) { atCommit_.push_back(std::move(call)); }
    void Commit();

    // Headless: moves every voice on by `seconds` without producing output.
    void Advance(double seconds);
    // Real output: fills `frames` frames of `out` (interleaved, `channels()` wide).
    void Mix(float* out, int frames);
    // Real output: voices fade in over their first `frames` frames, and a
    // stopped voice fades out over as many, so that no click is heard when a
    // clip starts or stops. 0 (the default) mixes without ramps.
    void SetRamp(int frames) { ramp_ = std::max(0, frames); }

  private:
    void AdvanceLocked(std::int64_t frames, float* out);
    // Adds `frames` frames of `v` from where it is to `out`, faded in over
    // its first ramp frames and, with `fadeOut`, faded out to silence.
    void Render(const Voice& v, std::int64_t frames, float* out, bool fadeOut) const;
    // Keeps the faded end of a voice that is being stopped, for the next Mix.
    void FadeOutLocked(const Voice& v);
    int sampleRate_;
    int channels_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Voice>> voices_;
    std::uint64_t nextId_ = 1;
    double pendingFrames_ = 0;
    int ramp_ = 0;
    std::vector<float> tail_;  // the fading ends of stopped voices, still to be heard
    bool holdBack_ = false;
    std::vector<std::function<void()>> atCommit_;
};

class SoundSource : public Component {
  public:
    ~SoundSource() override;

    // Layout fields: "clip", "volume", "mute", "loop", "playOnAwake"; handlers "Play", "Stop".
    static void Describe(TypeBuilder<SoundSource>& t);

    const std::shared_ptr<const SoundClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<const SoundClip> clip) { clip_ = std::move(clip); }
    // Starts the current clip, cutting off what this source played before.
    void Play();
    // Sets the clip and plays it.
    void Play(std::shared_ptr<const SoundClip> clip) {
        SetClip(std::move(clip));
        Play();
    }
    // Plays `clip` over whatever the source plays, without interrupting it.
    void PlayOneShot(const std::shared_ptr<const SoundClip>& clip, float volumeScale = 1.0f);
    // Stops everything this source plays.
    void Stop();
    // Whether the current clip (started with Play) is playing.
    bool isPlaying() const;

    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool loop = false;
    bool playOnAwake = false;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // A voice this source started, with the clip it plays.
    struct Playing {
        std::uint64_t voice;
        std::shared_ptr<const SoundClip> clip;
    };
    // A start the trace has not recorded yet.
    struct Start {
        std::shared_ptr<const SoundClip> clip;
        float volumeScale;
        bool loop;
        const char* how;
    };
    // Starts a voice, to be recorded when the frame commits; returns its id
    // (0 when it plays nothing).
    std::uint64_t StartVoice(const std::shared_ptr<const SoundClip>& clip, float volumeScale,
                             bool loopIt, const char* how);
    // Records the starts not recorded yet, with the volume and mute of now.
    void RecordStarts();
    // Stops `voice` and records it, unless it already ended by itself.
    void StopVoice(const Playing& voice, const char* reason);
    void StopAll(const char* reason);
    // Forgets the voices that ended by themselves.
    void Prune();
    float gain() const { return mute_ ? 0.0f : volume_; }
    std::shared_ptr<const SoundClip> clip_;
    float volume_ = 1.0f;
    bool mute_ = false;
    std::uint64_t voice_ = 0;  // the main voice (started with Play)
    std::vector<Playing> playing_;
    std::vector<Start> unrecorded_;
};

}  // namespace rt
