/*
 * Keeps a clip clock that Update moves on each frame, and asks the decoder for the picture of the
 * frame that clock falls in. Control runs Prepare, TakeUpDecoder once opening has finished, then
 * ShowPicture, which sets prepared_ with the first picture; Play can be called at any point, as
 * playWhenReady_ makes Update call it again later. The sound is a mixer voice over the decoder's
 * stream, which SetClock keeps in step. Each stop or failure goes through Release, which drops the
 * decoder and its flags but leaves info_ and the last picture.
 */
#include "platform/Video.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Sound.h"
#include "platform/Trace.h"
#include "platform/ui/RawImage.h"

namespace rt {

namespace {
// The longest a run that follows the frame clock waits for its decoder.
constexpr double kWaitSeconds = 5;
}  // namespace

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() {
    // Normally OnDestroy has let everything go; this covers a teardown that
    // skips it, so no decoder thread or voice outlives the player.
    if (voice_) runtime().mixer().Stop(voice_);
    decoder_.reset();
}

// Stop comes first because its trace entry still reads the old clip's name. With info_ cleared,
// frame() gives 0 and SetFrame does nothing until the new clip's decoder is taken up.
void VideoPlayer::SetClip(Asset<VideoClip> clip) {
    Stop();
    clip_ = std::move(clip);
    info_ = {};
    failed_ = false;
}

bool VideoPlayer::Waits() const {
    return runtime().options().audioFollowsClock;
}

RawImage* VideoPlayer::Target() const {
    SceneObject* object = target.get();
    return object ? object->GetComponent<RawImage>() : nullptr;
}

void VideoPlayer::Prepare() {
    // One decoder at a time: a second call while one is open or opening does nothing.
    if (decoder_ || !clip_) return;
    failed_ = false;
    opened_ = prepared_ = false;
    decoder_ =
        OpenVideoDecoder(clip_->file, runtime().mixer().sampleRate(), runtime().mixer().channels());
    decoder_->SetSoundSpeed(speed_);
    // Called for its effect: in a waiting run it blocks until the file is open and again until the
    // first picture is there, each for at most kWaitSeconds.
    if (Waits()) isPrepared();
}

bool VideoPlayer::isPrepared() {
    // This does work as well as answer: it takes up a finished decoder and shows its first
    // picture. When TakeUpDecoder fails it has let the decoder go, and the && keeps ShowPicture
    // from running.
    if (!prepared_ && decoder_ && (opened_ || TakeUpDecoder(Waits()))) ShowPicture(Waits());
    return prepared_;
}

bool VideoPlayer::TakeUpDecoder(bool wait) {
    const VideoDecoder::State state = decoder_->state(wait, kWaitSeconds);
    if (state == VideoDecoder::State::Opening) return false;
    if (state == VideoDecoder::State::Failed) {
        runtime().log().Error("Video clip couldn't be played: " + clip_->file.string() + ": " +
                              decoder_->error());
        failed_ = true;
        // Comes after the message is built, since error() needs the decoder that this destroys.
        Release();
        return false;
    }
    info_ = decoder_->info();
    opened_ = true;
    if (!picture_) picture_ = std::make_shared<Picture>();
    picture_->name = clip_->name;
    picture_->width = info_.width;
    picture_->height = info_.height;
    // Four bytes a pixel, so 640 x 360 takes 921600 bytes; it is transparent black until the first
    // picture is swapped in.
    picture_->pixels.assign(std::size_t(info_.width) * std::size_t(info_.height) * 4, 0);
    time_ = std::clamp(time_, 0.0, info_.length);
    // info_ outlives Stop, so SetFrame can move the clock while there is no decoder. A fresh
    // decoder begins at frame 0 and has to be sent to such a place here.
    if (frame() > 0) decoder_->Seek(frame());
    if (RawImage* image = Target()) image->SetTexture(picture_);
    return true;
}

void VideoPlayer::ShowPicture(bool wait) {
    if (!opened_) return;
    // The decoder swaps its pixels into the same Picture object, so the image can't notice the
    // change by its pointer and has to be told below.
    if (decoder_->TakePicture(frame(), picture_->pixels, wait, kWaitSeconds)) {
        prepared_ = true;
        seekPending_ = false;
        if (RawImage* image = Target()) {
            if (image->texture() != picture_) image->SetTexture(picture_);
            image->MarkTextureChanged();
        }
    } else if (!prepared_ && decoder_->endFrame() == 0) {
        runtime().log().Error("Video clip couldn't be played: " + clip_->file.string() +
                              ": it holds no picture that can be decoded");
        failed_ = true;
        Release();
    }
}

void VideoPlayer::LogProblems() {
    if (!decoder_) return;
    for (const std::string& problem : decoder_->TakeProblems())
        runtime().log().Error("video " + clip_->file.string() + ": " + problem);
}

double VideoPlayer::EndTime() const {
    const std::int64_t end = decoder_ ? decoder_->endFrame() : -1;
    // With a stated length of 10 s, 240 real frames at 25 a second end the clip at 9.6 s.
    if (end >= 0 && info_.frameRate > 0)
        return std::min(info_.length, double(end) / info_.frameRate);
    return info_.length;
}

void VideoPlayer::Play() {
    if (!clip_ || failed_) return;
    if (!decoder_) Prepare();
    if (!isPrepared()) {
        // Update calls Play again once the first picture is there. After a failure nothing is left
        // to wait for, so the wish is dropped.
        playWhenReady_ = !failed_;
        return;
    }
    if (playing_) return;
    // Playing again from the end starts over. This runs before playing_ is set, so the clock is
    // handed to the decoder as running only by the last line.
    if (time_ >= EndTime()) SetFrame(0);
    playing_ = true;
    StartSound();
    decoder_->SetClock(time_, true);
}

void VideoPlayer::Pause() {
    // Also takes back a Play that is still waiting for the decoder, before the early return.
    playWhenReady_ = false;
    if (!playing_) return;
    playing_ = false;
    StopSound("paused");
    if (decoder_) decoder_->SetClock(time_, false);
}

void VideoPlayer::Stop() {
    playWhenReady_ = false;
    playing_ = false;
    StopSound("stop");
    Release();
    time_ = 0;
}

void VideoPlayer::Release() {
    decoder_.reset();
    opened_ = prepared_ = seekPending_ = false;
}

std::int64_t VideoPlayer::frame() const {
    if (info_.frameRate <= 0) return 0;
    // A time stored by SetFrame can come back a hair low, such as 28.9999999 for frame 29; the
    // small addition keeps floor from giving 28.
    return std::int64_t(std::floor(time_ * info_.frameRate + 1e-6));
}

void VideoPlayer::SetFrame(std::int64_t frame) {
    if (info_.frameRate <= 0) return;
    // The count itself is allowed: with 250 frames at 25 a second, frame 250 puts the clock at 10
    // s, just past the last picture.
    const std::int64_t last = std::max<std::int64_t>(0, info_.frameCount);
    frame = std::clamp<std::int64_t>(frame, 0, last);
    time_ = double(frame) / info_.frameRate;
    if (!opened_) return;
    decoder_->Seek(frame);
    decoder_->SetClock(time_, playing_);
    // Makes a waiting run wait for the new picture even while the player is paused.
    seekPending_ = true;
}

void VideoPlayer::SetPlaybackSpeed(float speed) {
    // The negated test turns away NaN as well as 0 and below. An unchanged speed returns early, as
    // a change costs a seek.
    if (!(speed > 0) || !std::isfinite(speed) || speed == speed_) return;
    speed_ = speed;
    if (!decoder_) return;
    decoder_->SetSoundSpeed(speed);
    // The sound is made again from here at the new pace.
    if (opened_) {
        decoder_->Seek(frame());
        seekPending_ = true;
    }
}

void VideoPlayer::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // Muting only sets the gain to 0; volume_ keeps its value for when the sound is unmuted.
    if (voice_) runtime().mixer().SetGain(this, mute_ ? 0.0f : volume_);
}

void VideoPlayer::SetDirectAudioMute(int track, bool mute) {
    if (track != 0) return;
    mute_ = mute;
    if (voice_) runtime().mixer().SetGain(this, mute_ ? 0.0f : volume_);
}

bool VideoPlayer::GetDirectAudioMute(int track) const {
    return track == 0 && mute_;
}

void VideoPlayer::StartSound() {
    std::shared_ptr<AudioStream> sound = decoder_ ? decoder_->sound() : nullptr;
    if (!sound || voice_) return;
    voice_ = runtime().mixer().StartStream(this, sound, 1.0f, mute_ ? 0.0f : volume_);
    runtime().trace().Record("sound-start", {{"source", sceneObject().path()},
                                             {"clip", clip_->name},
                                             {"length", info_.length},
                                             {"how", "video"},
                                             {"volume", mute_ ? 0.0f : volume_},
                                             {"loop", false}});
}

void VideoPlayer::StopSound(const char* reason) {
    // A voice of 0 means none is playing, so repeated stops leave one trace entry.
    if (!voice_) return;
    runtime().mixer().Stop(voice_);
    voice_ = 0;
    runtime().trace().Record(
        "sound-stop",
        {{"source", sceneObject().path()}, {"clip", clip_ ? clip_->name : ""}, {"reason", reason}});
}

void VideoPlayer::ClearTexture(const Color& colour) {
    if (!picture_) {
        picture_ = std::make_shared<Picture>();
        // Before any decoder has given a size, one pixel is enough to hold the colour.
        picture_->width = picture_->height = 1;
    }
    const std::uint8_t bytes[4] = {std::uint8_t(std::lround(Clamp01(colour.r) * 255)),
                                   std::uint8_t(std::lround(Clamp01(colour.g) * 255)),
                                   std::uint8_t(std::lround(Clamp01(colour.b) * 255)),
                                   std::uint8_t(std::lround(Clamp01(colour.a) * 255))};
    picture_->pixels.resize(std::size_t(picture_->width) * std::size_t(picture_->height) * 4);
    for (std::size_t i = 0; i < picture_->pixels.size(); i += 4)
        std::copy_n(bytes, 4, &picture_->pixels[i]);
    if (RawImage* image = Target()) {
        if (image->texture() != picture_) image->SetTexture(picture_);
        image->MarkTextureChanged();
    }
}

void VideoPlayer::Awake() {
    if (!target) target = sceneObject().ref();
    if (playOnAwake && clip_) Play();
}

void VideoPlayer::Update() {
    if (!decoder_) return;
    // Never waits here; a waiting run has already done so in Prepare.
    if (!opened_ && !TakeUpDecoder(false)) return;
    if (!prepared_) {
        ShowPicture(Waits());
        if (!prepared_) return;
        if (playWhenReady_) {
            playWhenReady_ = false;
            Play();
            // The clock is not moved in the frame that starts playback, so the first picture gets
            // its full time.
            return;
        }
    }
    if (playing_) time_ += runtime().time().deltaSeconds() * speed_;
    // A scripted run waits for the picture of a new place, so that it never
    // depends on how fast the decoder happens to be.
    ShowPicture(Waits() && (playing_ || seekPending_));
    if (playing_ && time_ >= EndTime()) {
        // Held exactly at the end, which is what Play tests to start over.
        time_ = EndTime();
        playing_ = false;
        StopSound("ended");
        decoder_->SetClock(time_, false);
        LogProblems();
        // Last before the return, because a handler may call Stop or SetClip, which leave decoder_
        // null.
        loopPointReached.Invoke();
        return;
    }
    decoder_->SetClock(time_, playing_);
    LogProblems();
}

void VideoPlayer::OnDisable() {
    // Puts the clock back to 0 and lets the decoder go, so enabling the object again does not
    // resume the clip.
    Stop();
}

void VideoPlayer::OnDestroy() {
    Stop();
}

void VideoPlayer::Describe(TypeBuilder<VideoPlayer>& t) {
    t.Property("clip", &VideoPlayer::SetClip)
        .Field("target", &VideoPlayer::target)
        .Property("volume", &VideoPlayer::SetVolume)
        .Property("playbackSpeed", &VideoPlayer::SetPlaybackSpeed)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Handler("Play", &VideoPlayer::Play)
        .Handler("Pause", &VideoPlayer::Pause)
        .Handler("Stop", &VideoPlayer::Stop);
}

}  // namespace rt
