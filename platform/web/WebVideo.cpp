// The browser's video decoder: the page's own video element plays the file
// (platform/web/library.js), its pictures are copied into the player's
// picture when a new one shows, and its sound is taken into the mixer, so
// the player's volume and mute apply as on the desktop.
//
// The element runs on the browser's clock and cannot be waited for: the page
// has one thread, and a wait would hold up the very events that bring the
// pictures. So the decoder never waits (the browser's host never makes the
// mixer follow the frame clock, so the player does not ask it to), and the
// element is kept in step with the player's clock instead: played, paused
// and moved back when it drifts.

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Sound.h"
#include "platform/Video.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebmTracks.h"

namespace rt {

namespace {

// The track list comes within the first few kilobytes of a WebM file.
constexpr std::size_t kHeadBytes = 64 * 1024;
constexpr double kAssumedFrameRate = 25;
// The sound goes through the page's Web Audio in stereo.
constexpr int kPageChannels = 2;

// A string the page made, freed here.
std::string Take(char* text) {
    std::string value = text ? text : "";
    std::free(text);
    return value;
}

class ElementSound : public AudioStream {
  public:
    explicit ElementSound(int video) : video_(video) {}
    void Read(float* out, int frames) override {
        if (video_ >= 0) animals_web_video_sound(video_, out, frames);
    }
    // The element is gone: only silence from here on.
    void Detach() { video_ = -1; }

  private:
    int video_;
};

class WebVideoDecoder : public VideoDecoder {
  public:
    WebVideoDecoder(const std::filesystem::path& file, int channels) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error_ = "cannot be opened as a video (no such file)";
            return;
        }
        std::vector<std::uint8_t> head(kHeadBytes);
        in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
        head.resize(std::size_t(in.gcount()));
        const std::optional<WebmTracks> tracks = ReadWebmTracks(head);
        if (!tracks || !tracks->hasPictures) {
            error_ = tracks ? "holds no pictures" : "is no WebM video that can be read";
            return;
        }
        tracks_ = *tracks;
        if (!(tracks_.frameRate > 0 && tracks_.frameRate <= 1000)) {
            tracks_.frameRate = kAssumedFrameRate;
            problems_.push_back("states no frame rate; 25 frames a second are assumed");
        }
        const bool withSound = tracks_.hasSound && channels == kPageChannels;
        video_ = animals_web_video_open(file.c_str(), withSound);
        if (withSound) sound_ = std::make_shared<ElementSound>(video_);
    }

    ~WebVideoDecoder() override {
        if (sound_) sound_->Detach();
        if (video_ >= 0) animals_web_video_close(video_);
    }

    State state(bool, double) override {
        if (video_ < 0) return State::Failed;
        switch (animals_web_video_state(video_)) {
            case 0:
                return State::Opening;
            case 1:
                return State::Ready;
            default:
                return State::Failed;
        }
    }
    std::string error() const override {
        return video_ < 0 ? error_ : Take(animals_web_video_error(video_));
    }
    VideoInfo info() const override {
        VideoInfo info;
        if (video_ < 0) return info;
        info.width = animals_web_video_width(video_);
        info.height = animals_web_video_height(video_);
        info.frameRate = tracks_.frameRate;
        info.length = animals_web_video_length(video_);
        info.frameCount = std::llround(info.length * info.frameRate);
        info.hasSound = sound_ != nullptr;
        return info;
    }
    std::vector<std::string> TakeProblems() override {
        std::vector<std::string> problems = std::exchange(problems_, {});
        if (video_ < 0) return problems;
        std::istringstream lines(Take(animals_web_video_take_problems(video_)));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) problems.push_back(line);
        return problems;
    }

    void Seek(std::int64_t frame) override {
        if (video_ >= 0) animals_web_video_seek(video_, double(frame) / tracks_.frameRate);
    }
    void SetSoundSpeed(double speed) override {
        // The element keeps the pitch at any pace.
        if (video_ >= 0) animals_web_video_set_speed(video_, speed);
    }
    bool TakePicture(std::int64_t, std::vector<std::uint8_t>& pixels, bool, double) override {
        if (video_ < 0) return false;
        const int w = animals_web_video_width(video_), h = animals_web_video_height(video_);
        if (pixels.size() != std::size_t(w) * std::size_t(h) * 4) return false;
        return animals_web_video_take_picture(video_, pixels.data(), w, h);
    }
    std::int64_t endFrame() const override {
        const double at = video_ >= 0 ? animals_web_video_ended_at(video_) : -1;
        return at < 0 ? -1 : std::llround(at * tracks_.frameRate);
    }

    std::shared_ptr<AudioStream> sound() override { return sound_; }
    void SetClock(double seconds, bool playing) override {
        if (video_ >= 0) animals_web_video_set_clock(video_, seconds, playing);
    }

  private:
    int video_ = -1;
    std::string error_;
    WebmTracks tracks_;
    std::vector<std::string> problems_;
    std::shared_ptr<ElementSound> sound_;
};

}  // namespace

std::unique_ptr<VideoDecoder> OpenVideoDecoder(const std::filesystem::path& file, int,
                                               int channels) {
    return std::make_unique<WebVideoDecoder>(file, channels);
}

}  // namespace rt
