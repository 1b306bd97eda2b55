/*
 * Mixes sound clips and streams into interleaved float samples, and lets scene objects start and
 * stop them. A SoundSource starts voices in the Mixer and keeps their ids; Mix renders and moves
 * the voices for real output, while Advance moves them by clock time with nothing rendered. Voices
 * started while holdBack_ is set stay silent in Mix until Commit, which first runs the queued
 * calls, among them the sources' trace records. The mutex guards the voices and the fade-out tail,
 * and Render and the methods ending in Locked expect it to be held.
 */
#include "platform/Sound.h"

#include <algorithm>
#include <cmath>

#include "platform/Layout.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Trace.h"

namespace rt {

// A voice's place in its clip is kept as an exact count: `phase` is the clip
// frame times the mixer's rate. Each mixer frame adds the clip's rate, so a
// clip of any rate ends after exactly its length, whatever the step sizes.
struct Mixer::Voice {
    // Start and StartStream fill these fields by position, so their order matters.
    std::uint64_t id;
    // Only compared as an address, to find the voices of one owner.
    const void* owner;
    std::shared_ptr<const SoundClip> clip;  // or, for a stream voice, null
    std::shared_ptr<AudioStream> stream;
    float volume;
    // SetGain replaces this for all voices of an owner, while volume stays as given at the start;
    // Render multiplies the two.
    float gain;
    bool loop;
    bool held;  // not heard until the frame commits it
    // Example: a 3-frame clip at 22050 Hz in a 44100 Hz mixer ends at 3 * 44100 = 132300 and moves
    // 22050 per mixer frame, so it lasts 6 frames.
    std::int64_t phase = 0;
    std::int64_t played = 0;  // frames mixed so far, for the fade-in
};

namespace {

// Clip channel `channel` of `frame` as heard on output channel `out` of
// `outChannels`: a mono clip goes to every channel, a stereo clip is averaged
// for mono output, and channels the clip lacks stay silent.
float ClipSample(const SoundClip& clip, std::int64_t frame, int out, int outChannels) {
    // Samples are interleaved: frame 5 of a stereo clip starts at sample 10. The caller must keep
    // `frame` below clip.frames().
    const float* at = clip.samples.data() + frame * clip.channels;
    if (clip.channels == 1) return at[0];
    if (outChannels == 1) {
        float sum = 0;
        for (int c = 0; c < clip.channels; ++c) sum += at[c];
        return sum / float(clip.channels);
    }
    return out < clip.channels ? at[out] : 0.0f;
}

}  // namespace

Mixer::Mixer(int sampleRate, int channels) : sampleRate_(sampleRate), channels_(channels) {}

// Defined here because destroying the voices needs the complete Voice type.
Mixer::~Mixer() = default;

std::uint64_t Mixer::Start(const void* owner, std::shared_ptr<const SoundClip> clip, float volume,
                           bool loop, float gain) {
    // An empty clip would give an end of 0, by which the loop code takes a remainder, and a clip
    // with rate 0 would never end. The id 0 tells the caller that no voice was started.
    if (!clip || clip->frames() == 0 || clip->sampleRate <= 0) return 0;
    std::lock_guard lock(mutex_);
    std::uint64_t id = nextId_++;
    voices_.push_back(std::make_unique<Voice>(
        Voice{id, owner, std::move(clip), nullptr, volume, gain, loop, holdBack_}));
    return id;
}

std::uint64_t Mixer::StartStream(const void* owner, std::shared_ptr<AudioStream> stream,
                                 float volume, float gain) {
    // A stream voice has no end of its own: it stays until Stop or StopAll removes it.
    if (!stream) return 0;
    std::lock_guard lock(mutex_);
    std::uint64_t id = nextId_++;
    voices_.push_back(std::make_unique<Voice>(
        Voice{id, owner, nullptr, std::move(stream), volume, gain, false, holdBack_}));
    return id;
}

void Mixer::Commit() {
    std::vector<std::function<void()>> calls;
    // Swapped out first, so a call that queues another one adds it to the next commit instead of
    // changing the list being walked. The calls run before the lock is taken, so they can use the
    // mixer themselves.
    calls.swap(atCommit_);
    for (auto& call : calls) call();
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) v->held = false;
}

bool Mixer::Stop(std::uint64_t voice) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(voices_.begin(), voices_.end(),
                           [voice](const auto& v) { return v->id == voice; });
    if (it == voices_.end()) return false;
    // Must come before the erase, as the fade is rendered from the voice's current place.
    FadeOutLocked(**it);
    voices_.erase(it);
    return true;
}

void Mixer::StopAll(const void* owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const auto& v) {
        if (v->owner == owner) FadeOutLocked(*v);
        return v->owner == owner;
    });
}

bool Mixer::IsPlaying(std::uint64_t voice) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [voice](const auto& v) { return v->id == voice; });
}

void Mixer::SetGain(const void* owner, float gain) {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_)
        if (v->owner == owner) v->gain = gain;
}

void Mixer::Advance(double seconds) {
    // Written this way round so that NaN is turned away as well.
    if (!(seconds > 0)) return;
    std::lock_guard lock(mutex_);
    // Whole mixer frames move the voices; the rest waits for the next call.
    // The tolerance keeps 1/30 s at 44100 Hz at 1470 frames despite rounding.
    pendingFrames_ += seconds * sampleRate_;
    const auto frames = std::int64_t(std::floor(pendingFrames_ + 1e-6));
    // At 44100 Hz, 1/144 s is 306.25 frames: 306 are taken and 0.25 stays. When the tolerance
    // rounded up, the remainder is slightly negative and the next call makes up for it.
    pendingFrames_ -= double(frames);
    if (frames > 0) AdvanceLocked(frames, nullptr);
    // The tail moves on with the voices, though nobody hears it here.
    tail_.erase(tail_.begin(),
                tail_.begin() + std::ptrdiff_t(std::min(
                                    tail_.size(), std::size_t(frames) * std::size_t(channels_))));
}

void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    std::fill(out, out + std::size_t(frames) * std::size_t(channels_), 0.0f);
    AdvanceLocked(frames, out);
    // A tail longer than this block keeps its rest for the next call.
    const std::size_t tail = std::min(tail_.size(), std::size_t(frames) * std::size_t(channels_));
    for (std::size_t i = 0; i < tail; ++i) out[i] += tail_[i];
    tail_.erase(tail_.begin(), tail_.begin() + std::ptrdiff_t(tail));
    // Clamped only after everything is added: 0.8 + 0.7 with a tail of -0.6 gives 0.9, where
    // clamping before the tail would give 0.4.
    std::for_each(out, out + std::size_t(frames) * std::size_t(channels_),
                  [](float& s) { s = std::clamp(s, -1.0f, 1.0f); });
}

// Adds to `out` and leaves the voice's phase and played count to the caller. A stream, however, is
// really read, so rendering one moves it on.
void Mixer::Render(const Voice& v, std::int64_t frames, float* out, bool fadeOut) const {
    if (v.stream) {
        pulled_.resize(std::size_t(frames) * std::size_t(channels_));
        v.stream->Read(pulled_.data(), int(frames));
        for (std::int64_t i = 0; i < frames; ++i) {
            float level = v.volume * v.gain;
            // With a ramp of 100 frames, the first is at 1/100 and the hundredth at full level. A
            // ramp of 0 never gets to the division.
            if (v.played + i < ramp_) level *= float(v.played + i + 1) / float(ramp_);
            // Over 4 frames the factors are 4/5, 3/5, 2/5 and 1/5. They multiply with the fade-in,
            // so a voice stopped while still rising falls from the level it had reached.
            if (fadeOut) level *= float(frames - i) / float(frames + 1);
            for (int c = 0; c < channels_; ++c)
                out[i * channels_ + c] += pulled_[std::size_t(i * channels_ + c)] * level;
        }
        return;
    }
    const std::int64_t outRate = sampleRate_;
    const SoundClip& clip = *v.clip;
    const std::int64_t clipFrames = clip.frames();
    const std::int64_t end = clipFrames * outRate;
    const std::int64_t step = clip.sampleRate;
    const float gain = v.volume * v.gain;
    for (std::int64_t i = 0; i < frames; ++i) {
        std::int64_t phase = v.phase + i * step;
        if (phase >= end) {
            if (!v.loop) break;
            // A remainder rather than one subtraction, since a block can be longer than the whole
            // clip.
            phase %= end;
        }
        // Linear interpolation between the two clip frames around the phase.
        const std::int64_t first = phase / outRate;
        // For a 22050 Hz clip at 44100 Hz, mixer frame 3 has phase 66150: clip frame 1 with t =
        // 0.5, halfway to frame 2.
        const float t = float(phase % outRate) / float(outRate);
        std::int64_t second = first + 1;
        // After the last frame a loop blends into frame 0; otherwise the last frame is used twice,
        // so nothing is read past the end.
        if (second >= clipFrames) second = v.loop ? 0 : first;
        float level = gain;
        if (v.played + i < ramp_) level *= float(v.played + i + 1) / float(ramp_);
        if (fadeOut) level *= float(frames - i) / float(frames + 1);
        float* frame = out + i * channels_;
        for (int c = 0; c < channels_; ++c) {
            float a = ClipSample(clip, first, c, channels_);
            float b = ClipSample(clip, second, c, channels_);
            frame[c] += (a + (b - a) * t) * level;
        }
    }
}

void Mixer::FadeOutLocked(const Voice& v) {
    // A held voice has not been heard, so there is nothing to fade.
    if (ramp_ <= 0 || v.held) return;
    // Grows to one ramp but never shrinks, and Render adds, so the fades of several voices stopped
    // together overlap.
    tail_.resize(std::max(tail_.size(), std::size_t(ramp_) * std::size_t(channels_)), 0.0f);
    Render(v, ramp_, tail_.data(), true);
}

void Mixer::AdvanceLocked(std::int64_t frames, float* out) {
    const std::int64_t outRate = sampleRate_;
    std::erase_if(voices_, [&](const std::unique_ptr<Voice>& voice) {
        Voice& v = *voice;
        // Real output waits for a held voice; the frame clock moves it as any other.
        if (out && v.held) return false;
        if (v.stream) {
            if (out)
                Render(v, frames, out, false);
            else
                v.stream->Read(nullptr, int(frames));
            v.played += frames;
            return false;
        }
        const std::int64_t end = v.clip->frames() * outRate;
        const std::int64_t step = v.clip->sampleRate;
        // Rendered before the counters move, as Render works from the place of the block's first
        // frame.
        if (out) Render(v, frames, out, false);
        v.played += frames;
        v.phase += frames * step;
        if (v.phase < end) return false;
        if (!v.loop) return true;
        // Keeping the remainder carries a loop across blocks without losing or repeating a frame.
        v.phase %= end;
        return false;
    });
}

SoundSource::~SoundSource() {
    // Normally OnDestroy has stopped everything; this covers a teardown that
    // skips it, so no voice outlives its source.
    if (!playing_.empty()) runtime().mixer().StopAll(this);
}

void SoundSource::Describe(TypeBuilder<SoundSource>& t) {
    // Properties go through setters, which also reach voices already playing for volume and mute.
    // `loop` is a plain field, read when Play starts a voice.
    t.Property("clip", &SoundSource::SetClip)
        .Property("volume", &SoundSource::SetVolume)
        .Property("mute", &SoundSource::SetMute)
        .Field("loop", &SoundSource::loop)
        .Field("playOnAwake", &SoundSource::playOnAwake)
        .Handler("Play", static_cast<void (SoundSource::*)()>(&SoundSource::Play))
        .Handler("Stop", &SoundSource::Stop);
}

void SoundSource::Play() {
    if (!clip_) return;
    if (voice_) {
        // Only the main voice is replaced; one-shots play on. It is stopped before the new one
        // starts, so the trace shows them in that order.
        auto main = std::find_if(playing_.begin(), playing_.end(),
                                 [this](const Playing& p) { return p.voice == voice_; });
        if (main != playing_.end()) {
            StopVoice(*main, "replaced");
            playing_.erase(main);
        }
        voice_ = 0;
    }
    voice_ = StartVoice(clip_, 1.0f, loop, "set");
}

void SoundSource::PlayOneShot(const std::shared_ptr<const SoundClip>& clip, float volumeScale) {
    // The id is not kept in voice_, so isPlaying and Play ignore one-shots, while Stop still ends
    // them through playing_.
    if (clip) StartVoice(clip, volumeScale, false, "once");
}

std::uint64_t SoundSource::StartVoice(const std::shared_ptr<const SoundClip>& clip,
                                      float volumeScale, bool loopIt, const char* how) {
    Prune();
    Mixer& mixer = runtime().mixer();
    std::uint64_t id = mixer.Start(this, clip, volumeScale, loopIt, gain());
    // One queued call covers all starts waiting to be recorded. It holds a reference instead of
    // `this`, since the source may be gone by the commit.
    if (unrecorded_.empty())
        mixer.AtCommit([self = ref<SoundSource>()] {
            if (SoundSource* source = self.get()) source->RecordStarts();
        });
    unrecorded_.push_back({clip, volumeScale, loopIt, how});
    if (id) playing_.push_back({id, clip});
    return id;
}

void SoundSource::RecordStarts() {
    std::vector<Start> starts;
    // Emptying the list first keeps an early call from StopVoice or StopAll and the later commit
    // from recording a start twice. Path, volume and mute are read now, so a change made after
    // Play in the same frame shows in the entry.
    starts.swap(unrecorded_);
    for (const Start& start : starts)
        runtime().trace().Record("sound-start", {{"source", sceneObject().path()},
                                                 {"clip", start.clip->name},
                                                 {"path", start.clip->path},
                                                 {"length", start.clip->length()},
                                                 {"how", start.how},
                                                 {"volume", gain() * start.volumeScale},
                                                 {"mute", mute_},
                                                 {"loop", start.loop}});
}

void SoundSource::Stop() {
    StopAll("stop");
}

bool SoundSource::isPlaying() const {
    return voice_ && runtime().mixer().IsPlaying(voice_);
}

void SoundSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // With nothing playing there is nothing to update; StartVoice passes the current gain along.
    if (!playing_.empty()) runtime().mixer().SetGain(this, gain());
}

void SoundSource::SetMute(bool mute) {
    mute_ = mute;
    if (!playing_.empty()) runtime().mixer().SetGain(this, gain());
}

void SoundSource::Awake() {
    if (playOnAwake && clip_) Play();
}

void SoundSource::OnDisable() {
    // The tree disables what it is about to destroy; say which it is.
    bool destroyed = false;
    // Ancestors are checked too, because destroying a parent takes this object with it.
    for (const SceneObject* o = &sceneObject(); o && !destroyed; o = o->parent())
        destroyed = o->pendingDestroy();
    StopAll(destroyed ? "destroyed" : "disabled");
}

void SoundSource::OnDestroy() {
    StopAll("destroyed");
}

void SoundSource::StopVoice(const Playing& voice, const char* reason) {
    // False when the voice had already ended by itself; then no stop is recorded.
    if (!runtime().mixer().Stop(voice.voice)) return;
    // A voice stopped in the frame it started in was started all the same.
    RecordStarts();
    runtime().trace().Record(
        "sound-stop",
        {{"source", sceneObject().path()}, {"clip", voice.clip->name}, {"reason", reason}});
}

void SoundSource::StopAll(const char* reason) {
    // Done even with no voice playing, because the queued commit call writes nothing once the
    // source is gone.
    RecordStarts();
    for (const auto& p : playing_) StopVoice(p, reason);
    playing_.clear();
    voice_ = 0;
}

void SoundSource::Prune() {
    if (playing_.empty()) return;
    Mixer& mixer = runtime().mixer();
    // The mixer drops finished voices on its own, so the ids kept here are checked against it.
    std::erase_if(playing_, [&mixer](const Playing& p) { return !mixer.IsPlaying(p.voice); });
    if (voice_ && !mixer.IsPlaying(voice_)) voice_ = 0;
}

}  // namespace rt
