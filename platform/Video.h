#pragma once
// Video playback. A VideoPlayer component plays one video asset: its
// pictures go to a raw image's texture and its sound goes through the mixer
// (so the player's volume and mute apply like any other sound's), kept in
// step with the pictures. Decoding runs beside the frame loop in a
// VideoDecoder, which a backend supplies through OpenVideoDecoder (the
// desktop's decodes with FFmpeg, in VideoFFmpeg.cpp); the player only takes
// what is ready, so a slow decoder never stalls a frame.
//
// The player's clock is the frame clock: every frame moves it on by the
// frame's scaled time times the playback speed, and the picture shown is the
// one of the frame the clock is in. When the mixer follows the frame clock
// (headless runs and scripted windows) the player also waits for the
// decoder, at most a few seconds, so that a script sees the same pictures
// and times on every run.
//
// Layout component (type "VideoPlayer"):
//   "clip": "Videos/Drawing/Cat"   a video asset (optional; usually set by code)
//   "target": PATH                  the object whose RawImage shows the pictures
//                                   (default: this object's)
//   "volume": 1, "playbackSpeed": 1, "playOnAwake": false
//
// A file that is missing, cut short or no video is a developer-log error
// naming it; the player then shows nothing and reports the failure
// (hasError), never a hang or a crash. Its decoder ends with its clip, when
// the player stops, and at the latest with its object.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Layout.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace rt {

class AudioStream;
class RawImage;
struct Picture;
struct VideoClip;

// What a decoder found in its file.
struct VideoInfo {
    int width = 0, height = 0;
    double frameRate = 0;  // frames a second
    std::int64_t frameCount = 0;
    double length = 0;  // seconds
    bool hasSound = false;
};

// Decodes one video file beside the frame loop. Frames are numbered from 0
// at the clip's frame rate. Every call is made from the main thread.
class VideoDecoder {
  public:
    enum class State { Opening, Ready, Failed };
    virtual ~VideoDecoder() = default;

    // Where opening stands; with `wait`, waits for it to finish first (at
    // most `timeoutSeconds`).
    virtual State state(bool wait, double timeoutSeconds) = 0;
    // What went wrong, for a failed decoder.
    virtual std::string error() const = 0;
    // What the file holds (once ready).
    virtual VideoInfo info() const = 0;
    // Problems met while decoding since the last call (a damaged packet, a
    // file that ends before its stated length), for the developer log.
    virtual std::vector<std::string> TakeProblems() = 0;

    // Decoding starts again at `frame`; what was decoded is dropped and the
    // sound restarts there too, at the sound speed set last.
    virtual void Seek(std::int64_t frame) = 0;
    // The sound's pace (the pitch is kept); takes effect at the next Seek.
    virtual void SetSoundSpeed(double speed) = 0;
    // Moves on to the newest decoded picture of a frame up to `frame`: its
    // RGBA pixels (width x height, the top row first) are swapped into
    // `pixels` and true is returned; false when there is none newer. With
    // `wait`, first waits (at most `timeoutSeconds`) until every frame up to
    // `frame` is decoded or the file has ended.
    virtual bool TakePicture(std::int64_t frame, std::vector<std::uint8_t>& pixels, bool wait,
                             double timeoutSeconds) = 0;
    // The number of frames the file really holds, once decoding has reached
    // its end (-1 before).
    virtual std::int64_t endFrame() const = 0;

    // The sound track, for the mixer (null when the file has none). It is
    // heard while the player plays, and follows the player's clock.
    virtual std::shared_ptr<AudioStream> sound() = 0;
    virtual void SetClock(double seconds, bool playing) = 0;
};

// The backend's decoder for `file`, giving sound at the mixer's rate and
// channels. It starts opening the file at once, beside the frame loop.
std::unique_ptr<VideoDecoder> OpenVideoDecoder(const std::filesystem::path& file, int sampleRate,
                                               int channels);

class VideoPlayer : public Component {
  public:
    VideoPlayer();
    ~VideoPlayer() override;

    // The clip; setting one stops what played.
    const Asset<VideoClip>& clip() const { return clip_; }
    void SetClip(Asset<VideoClip> clip);

    // Starts opening the clip beside the frame loop.
    void Prepare();
    // Opened, with its first picture decoded.
    bool isPrepared();
    // Opening or decoding the clip failed (logged once).
    bool hasError() const { return failed_; }

    // Plays from where the clock stands (preparing first when needed).
    void Play();
    void Pause();
    // Stops, lets the decoder go and puts the clock back to 0.
    void Stop();
    bool isPlaying() const { return playing_; }

    // The frame the clock is in, and moving the clock to a frame's start.
    std::int64_t frame() const;
    void SetFrame(std::int64_t frame);
    // Of the clip (0 until it is prepared).
    std::int64_t frameCount() const { return info_.frameCount; }
    double frameRate() const { return info_.frameRate; }
    double length() const { return info_.length; }
    // The clock, in seconds of the clip.
    double time() const { return time_; }

    float playbackSpeed() const { return speed_; }
    // Speeds up or slows down pictures and sound (the sound keeps its pitch).
    // A speed of 0 or below is not taken.
    void SetPlaybackSpeed(float speed);
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // Sound tracks: the clips have one, track 0.
    void SetDirectAudioMute(int track, bool mute);
    bool GetDirectAudioMute(int track) const;

    // The picture shown (null before the first one).
    const std::shared_ptr<Picture>& picture() const { return picture_; }
    // Fills the picture shown with `colour` (the texture is cleared).
    void ClearTexture(const Color& colour);

    // Called when the clock reaches the end of the clip; the player stops there.
    Event<> loopPointReached;

    Ref<SceneObject> target;
    bool playOnAwake = false;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<VideoPlayer>& t);

  private:
    // Whether to wait for the decoder (the mixer follows the frame clock).
    bool Waits() const;
    RawImage* Target() const;
    // Takes up a decoder that has finished opening; false while it opens.
    bool TakeUpDecoder(bool wait);
    void ShowPicture(bool wait);
    void LogProblems();
    void StartSound();
    void StopSound(const char* reason);
    void Release();
    // The time at which the clip ends: where its pictures end once that is
    // known, else its stated length.
    double EndTime() const;

    Asset<VideoClip> clip_;
    std::unique_ptr<VideoDecoder> decoder_;
    VideoInfo info_;
    bool opened_ = false;    // the decoder is ready and taken up
    bool prepared_ = false;  // ... and a first picture was shown
    bool failed_ = false;
    bool playing_ = false;
    bool playWhenReady_ = false;
    bool seekPending_ = false;  // a picture of a new place is due
    double time_ = 0;
    float speed_ = 1;
    float volume_ = 1;
    bool mute_ = false;
    std::uint64_t voice_ = 0;
    std::shared_ptr<Picture> picture_;
};

}  // namespace rt
