// The desktop's video decoder: FFmpeg's libavformat reads the file,
// libavcodec decodes it, libswscale turns pictures into RGBA, libswresample
// turns sound into the mixer's format and libavfilter's tempo filter changes
// the sound's pace without changing its pitch.
//
// One worker thread per decoder opens the file and then decodes ahead of
// the player: at most kPicturesAhead pictures and kSoundAhead seconds of
// sound wait to be taken. Packets the demuxer reads for the stream that is
// not needed yet wait in their own queue, so both stay within their bounds.
// A seek starts a new generation: what was decoded for an older one is
// never handed out.

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/Sound.h"
#include "platform/Video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace rt {

namespace {

constexpr std::size_t kPicturesAhead = 4;
constexpr double kSoundAhead = 0.4;  // seconds of output
// Sound further than this from the player's clock is brought back in step.
constexpr double kSoundSlack = 0.15;
// The largest picture side taken.
constexpr int kMaxSide = 4096;

// Gives FFmpeg's text for an error code, for the messages that reach the developer log.
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

// The sound decoded ahead, in the mixer's format. Each chunk knows the clip
// time of its first frame and how much clip time each frame stands for (more
// than one frame's worth when the sound is sped up).
class SoundQueue : public AudioStream {
  public:
    SoundQueue(int rate, int channels, std::function<void()> wake)
        : rate_(rate), channels_(channels), wake_(std::move(wake)) {}

    // Fills exactly `frames` frames: sound as far as it is due, then silence. While the clock
    // stands still nothing is used up, so a paused player goes on from the same sample.
    void Read(float* out, int frames) override {
        {
            std::lock_guard lock(mutex_);
            int written = 0;
            if (playing_) {
                while (written < frames && !chunks_.empty()) {
                    Chunk& c = chunks_.front();
                    // Clip time of the next unheard frame. At double speed and 48000 Hz a step is
                    // 2/48000 s, so frame 24000 of a chunk that starts at 3 s lies at 4 s.
                    const double at = c.start + c.step * double(c.next);
                    const std::size_t size = c.samples.size() / std::size_t(channels_);
                    // With the clock at 2.1 s and the next frame at 2.3 s, the sound is 0.2 s
                    // early; the chunk stays queued and silence is given until the clock comes
                    // near.
                    if (at > clock_ + kSoundSlack) break;  // ahead of the pictures: wait
                    std::size_t skip = 0;
                    // Skips right up to the clock, not just to the edge of the slack. With the
                    // clock at 5 s, the next frame at 4.8 s and normal speed at 48000 Hz, about
                    // 9600 frames are dropped.
                    if (at < clock_ - kSoundSlack)  // behind: catch up
                        skip = std::size_t(std::ceil((clock_ - at) / c.step));
                    if (skip > 0) {
                        // A skip may be longer than the chunk. It then uses up the chunk, and the
                        // loop works out the rest anew from the next one.
                        const std::size_t n = std::min(skip, size - c.next);
                        c.next += n;
                        buffered_ -= n;
                    } else {
                        const std::size_t n =
                            std::min(std::size_t(frames - written), size - c.next);
                        // With no output buffer the frames are still used up, so the sound moves
                        // on just as if it had been heard.
                        if (out)
                            std::memcpy(out + std::size_t(written) * std::size_t(channels_),
                                        &c.samples[c.next * std::size_t(channels_)],
                                        n * std::size_t(channels_) * sizeof(float));
                        c.next += n;
                        buffered_ -= n;
                        written += int(n);
                    }
                    if (c.next >= size) chunks_.pop_front();
                }
            }
            if (out)
                std::fill(out + std::size_t(written) * std::size_t(channels_),
                          out + std::size_t(frames) * std::size_t(channels_), 0.0f);
            // Called with this queue's mutex held, so the callback must not take the decoder's
            // mutex: Seek and the worker lock that one first and this one second, and the other
            // order could deadlock.
            if (wake_) wake_();
        }
    }
    // The decoder that made it is gone: nothing more to wake.
    void Detach() {
        // Waits for a Read in progress to finish. After this no Read can call into the decoder,
        // even if the mixer still holds the queue.
        std::lock_guard lock(mutex_);
        wake_ = nullptr;
    }

    void Push(std::uint64_t generation, double start, double step, std::vector<float> samples) {
        std::lock_guard lock(mutex_);
        // A seek can come while the worker is decoding; what it then delivers bears the older
        // generation and is dropped here.
        if (generation != generation_ || samples.empty()) return;
        buffered_ += samples.size() / std::size_t(channels_);
        chunks_.push_back({start, step, std::move(samples), 0});
    }
    void Clear(std::uint64_t generation) {
        // The new generation and the empty queue appear in one step, so no old chunk can slip in
        // between.
        std::lock_guard lock(mutex_);
        generation_ = generation;
        chunks_.clear();
        buffered_ = 0;
    }
    double bufferedSeconds() const {
        std::lock_guard lock(mutex_);
        // Seconds of output, not of the clip: 19200 frames at 48000 Hz count as 0.4 s at whatever
        // playback speed.
        return double(buffered_) / rate_;
    }
    void SetClock(double seconds, bool playing) {
        std::lock_guard lock(mutex_);
        clock_ = seconds;
        playing_ = playing;
    }

  private:
    struct Chunk {
        double start;  // clip time of the first frame
        double step;   // clip time a frame stands for
        std::vector<float> samples;
        std::size_t next;  // the next frame to hear
    };
    int rate_, channels_;
    std::function<void()> wake_;
    mutable std::mutex mutex_;
    std::deque<Chunk> chunks_;
    std::size_t buffered_ = 0;  // frames
    std::uint64_t generation_ = 0;
    double clock_ = 0;
    bool playing_ = false;
};

// The public calls come from the main thread and touch only the members guarded by mutex_; the
// FFmpeg objects belong to the worker and need no lock. The worker alone writes info_ and sound_,
// once while opening, so it may later read them without the lock.
class FfmpegDecoder : public VideoDecoder {
  public:
    FfmpegDecoder(std::filesystem::path file, int rate, int channels)
        : file_(std::move(file)), rate_(rate), channels_(channels) {
        // The log level holds for the whole process, so it is set once, not for each decoder.
        static std::once_flag quiet;
        // Problems are reported through TakeProblems, naming the file.
        std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error& e) {
            // No thread exists yet, so no lock is needed. The player sees an ordinary failed
            // decoder, and the destructor finds nothing to join.
            state_ = State::Failed;
            error_ = std::string("cannot start a decoder thread: ") + e.what();
        }
    }

    ~FfmpegDecoder() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        // stop_ is seen only between pieces of work; abort_ also breaks off a read or open that
        // blocks inside libavformat. Without it the join below could wait on a slow file.
        abort_ = true;
        workCv_.notify_all();
        if (thread_.joinable()) thread_.join();
        // After the join, as the worker may use the queue until then. The mixer can hold the queue
        // longer than this object lives, and its wake function points here.
        if (sound_) sound_->Detach();
    }

    State state(bool wait, double timeoutSeconds) override {
        std::unique_lock lock(mutex_);
        // When the time runs out the state is still Opening, which the caller has to expect.
        if (wait)
            readyCv_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                              [this] { return state_ != State::Opening; });
        return state_;
    }
    std::string error() const override {
        std::lock_guard lock(mutex_);
        return error_;
    }
    VideoInfo info() const override {
        std::lock_guard lock(mutex_);
        return info_;
    }
    std::vector<std::string> TakeProblems() override {
        std::lock_guard lock(mutex_);
        return std::exchange(problems_, {});
    }

    void Seek(std::int64_t frame) override {
        {
            std::lock_guard lock(mutex_);
            // Only files the request; the worker carries it out in Loop. Raising the generation at
            // once makes a picture being converted right now out of date, and of several seeks in
            // a row only the last is served.
            ++generation_;
            seekPending_ = true;
            seekFrame_ = std::max<std::int64_t>(0, frame);
            for (auto& p : pictures_) spare_.push_back(std::move(p.pixels));
            pictures_.clear();
            // Otherwise a waiting TakePicture would take the old place's end for the new one's and
            // return with nothing.
            picturesDone_ = false;
            // Done under the decoder's lock, so that the queue and the decoder change generation
            // together.
            if (sound_) sound_->Clear(generation_);
        }
        workCv_.notify_all();
    }
    void SetSoundSpeed(double speed) override {
        std::lock_guard lock(mutex_);
        soundSpeed_ = speed;
    }

    bool TakePicture(std::int64_t frame, std::vector<std::uint8_t>& pixels, bool wait,
                     double timeoutSeconds) override {
        std::unique_lock lock(mutex_);
        // Fixed before the loop, so wake-ups that bring nothing useful don't lengthen the total
        // wait.
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(timeoutSeconds));
        bool took = false;
        for (;;) {
            bool freed = false;
            // Passes over pictures that are already late. With 10, 11, 12 and 13 queued and frame
            // 12 asked for, the caller ends up with 12, and 13 stays.
            while (!pictures_.empty() && pictures_.front().index <= frame) {
                std::swap(pixels, pictures_.front().pixels);
                // After the swap this holds the caller's former buffer, which the worker fills
                // again; no pixels are copied.
                spare_.push_back(std::move(pictures_.front().pixels));
                pictures_.pop_front();
                took = freed = true;
            }
            // There is room in the queue again, so the worker can decode further.
            if (freed) workCv_.notify_all();
            // The pictures up to `frame` were taken above, so one that is left lies beyond it and
            // shows that decoding has passed it. The other cases mean that no more will come.
            const bool decodedUpTo =
                !pictures_.empty() || picturesDone_ || stop_ || state_ == State::Failed;
            if (!wait || decodedUpTo) break;
            if (readyCv_.wait_until(lock, deadline) == std::cv_status::timeout) {
                problems_.push_back("decoding is too slow: frame " + std::to_string(frame) +
                                    " was not ready in time");
                break;
            }
        }
        return took;
    }
    std::int64_t endFrame() const override {
        std::lock_guard lock(mutex_);
        return endFrame_;
    }

    std::shared_ptr<AudioStream> sound() override {
        std::lock_guard lock(mutex_);
        return sound_;
    }
    void SetClock(double seconds, bool playing) override {
        std::shared_ptr<SoundQueue> sound;
        {
            std::lock_guard lock(mutex_);
            sound = sound_;
        }
        // Called after the decoder's lock is let go; the queue guards its clock with its own
        // mutex.
        if (sound) sound->SetClock(seconds, playing);
    }

  private:
    struct Decoded {
        std::int64_t index;
        std::vector<std::uint8_t> pixels;
    };

    // libavformat asks this again and again while it blocks; anything but 0 makes it give up.
    static int Interrupt(void* self) { return static_cast<FfmpegDecoder*>(self)->abort_ ? 1 : 0; }

    void Problem(std::string text) {
        std::lock_guard lock(mutex_);
        problems_.push_back(std::move(text));
    }

    // --- The worker thread from here on. ---

    void Run() {
        std::string error;
        const bool ok = Open(error);
        {
            std::lock_guard lock(mutex_);
            // The state and its message change under one lock, so whoever sees Failed also finds
            // the reason.
            state_ = ok ? State::Ready : State::Failed;
            error_ = error;
        }
        readyCv_.notify_all();
        if (ok) {
            // A newly opened file already stands at its start, so no seek is made. If the player
            // has asked for one meanwhile, generation 0 is out of date and Loop serves the request
            // first.
            Restart(0, soundSpeedNow(), 0, false);
            Loop();
        }
        Close();
        {
            std::lock_guard lock(mutex_);
            // No more pictures will come from this thread, so a TakePicture that waits must not
            // run to its deadline.
            picturesDone_ = true;
        }
        readyCv_.notify_all();
    }

    double soundSpeedNow() {
        std::lock_guard lock(mutex_);
        return soundSpeed_;
    }

    void Loop() {
        for (;;) {
            std::int64_t seekTo = -1;
            double speed = 1;
            std::uint64_t generation = 0;
            {
                std::unique_lock lock(mutex_);
                // A short timeout covers a wake-up that came between the
                // check and the wait.
                workCv_.wait_for(lock, std::chrono::milliseconds(50),
                                 [this] { return stop_ || seekPending_ || WantsWorkLocked(); });
                if (stop_) return;
                // The place, the speed and the generation are read together under the lock, so
                // that they belong to the same request.
                if (seekPending_) {
                    seekPending_ = false;
                    seekTo = seekFrame_;
                    speed = soundSpeed_;
                    generation = generation_;
                } else if (!WantsWorkLocked()) {
                    continue;
                }
            }
            // Runs without the lock, so the main thread is not held up while a packet is read or
            // decoded.
            if (seekTo >= 0)
                Restart(seekTo, speed, generation, true);
            else
                Step();
        }
    }

    // The caller holds mutex_ for pictures_; videoDrained_ is the worker's own.
    bool WantPicturesLocked() const { return pictures_.size() < kPicturesAhead && !videoDrained_; }
    bool WantSound() const {
        // Without a usable sound track sound_ is null and sound is never asked for.
        return sound_ && !audioDrained_ && sound_->bufferedSeconds() < kSoundAhead;
    }
    bool WantsWorkLocked() const { return WantPicturesLocked() || WantSound(); }

    bool Open(std::string& error) {
        format_ = avformat_alloc_context();
        if (!format_) {
            error = "out of memory";
            return false;
        }
        // Set before opening, because opening itself can block and has to be stoppable.
        format_->interrupt_callback = {&FfmpegDecoder::Interrupt, this};
        // On failure FFmpeg frees the context and sets format_ to null, which Close can take.
        int code = avformat_open_input(&format_, file_.c_str(), nullptr, nullptr);
        if (code < 0) {
            error = "cannot be opened as a video (" + AvError(code) + ")";
            return false;
        }
        if ((code = avformat_find_stream_info(format_, nullptr)) < 0) {
            error = "is no video that can be read (" + AvError(code) + ")";
            return false;
        }
        const AVCodec* codec = nullptr;
        videoIndex_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (videoIndex_ < 0 || !codec) {
            // That code means there is a video stream but no decoder for it; otherwise there is no
            // video stream.
            error = videoIndex_ == AVERROR_DECODER_NOT_FOUND ? "has pictures of an unknown kind"
                                                             : "holds no pictures";
            return false;
        }
        AVStream* stream = format_->streams[videoIndex_];
        if (!(video_ = OpenCodec(codec, stream->codecpar, error))) return false;
        // Bounds the memory: a picture of 4096 x 4096 takes 64 MiB as RGBA, and several wait at
        // once.
        if (video_->width < 1 || video_->height < 1 || video_->width > kMaxSide ||
            video_->height > kMaxSide) {
            error = "has pictures of " + std::to_string(video_->width) + " x " +
                    std::to_string(video_->height) + " pixels";
            return false;
        }
        const AVRational rate = av_guess_frame_rate(format_, stream, nullptr);
        double fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
        // Written so that NaN fails too. The rate must be above 0, as frame times are found by
        // dividing by it.
        if (!(fps > 0 && fps <= 1000)) {
            fps = 25;
            Problem("states no frame rate; 25 frames a second are assumed");
        }
        videoTimeBase_ = av_q2d(stream->time_base);
        videoStart_ = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        double length = 0;
        // The container's duration counts in millionths of a second, so 12500000 is 12.5 s.
        // Without it the stream's own is used, in its time base; if neither is known the length
        // stays 0.
        if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
            length = double(format_->duration) / AV_TIME_BASE;
        else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            length = double(stream->duration) * videoTimeBase_;
        VideoInfo info;
        info.width = video_->width;
        info.height = video_->height;
        info.frameRate = fps;
        info.length = length;
        // Many files don't state a count; 10 s at 25 frames a second is then taken as 250.
        info.frameCount =
            stream->nb_frames > 0 ? stream->nb_frames : std::int64_t(std::llround(length * fps));
        fps_ = fps;
        frame_ = av_frame_alloc();
        heldBack_ = av_frame_alloc();
        tempoFrame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!frame_ || !heldBack_ || !tempoFrame_ || !packet_) {
            error = "out of memory";
            return false;
        }
        // Sound that can't be used leaves audio_ null and does not make opening fail.
        OpenSound();
        info.hasSound = audio_ != nullptr;
        // Published before Run sets Ready, so a player that sees Ready finds both the info and the
        // sound.
        std::lock_guard lock(mutex_);
        info_ = info;
        if (audio_)
            sound_ =
                std::make_shared<SoundQueue>(rate_, channels_, [this] { workCv_.notify_all(); });
        return true;
    }

    // Gives an opened context that the caller owns, or null with the reason in `error`.
    AVCodecContext* OpenCodec(const AVCodec* codec, const AVCodecParameters* parameters,
                              std::string& error) {
        AVCodecContext* context = avcodec_alloc_context3(codec);
        int code = context ? avcodec_parameters_to_context(context, parameters) : AVERROR(ENOMEM);
        if (code >= 0) {
            // The codec starts no threads of its own, so decoding stays on this worker.
            context->thread_count = 1;
            code = avcodec_open2(context, codec, nullptr);
        }
        if (code < 0) {
            error = "cannot be decoded (" + AvError(code) + ")";
            avcodec_free_context(&context);
            return nullptr;
        }
        return context;
    }

    // A file without usable sound still plays its pictures.
    void OpenSound() {
        const AVCodec* codec = nullptr;
        // Passing the video stream makes FFmpeg prefer sound that belongs with it when the file
        // holds several programmes.
        audioIndex_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, videoIndex_, &codec, 0);
        if (audioIndex_ < 0 || !codec) return;
        std::string error;
        AVStream* stream = format_->streams[audioIndex_];
        if (!(audio_ = OpenCodec(codec, stream->codecpar, error))) {
            Problem("its sound " + error);
            return;
        }
        audioTimeBase_ = av_q2d(stream->time_base);
        audioStart_ = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        AVChannelLayout out;
        av_channel_layout_default(&out, channels_);
        // The output is interleaved float at the mixer's rate, so Convert needs just one plane.
        int code = swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_FLT, rate_, &audio_->ch_layout,
                                       audio_->sample_fmt, audio_->sample_rate, 0, nullptr);
        if (code >= 0) code = swr_init(swr_);
        av_channel_layout_uninit(&out);
        // DecodeSound divides by the sample rate, so a stream without one is turned away here.
        if (code < 0 || audio_->sample_rate <= 0) {
            Problem("its sound cannot be converted (" + AvError(code) + ")");
            swr_free(&swr_);
            // Also sets audio_ to null, which the rest of the worker reads as having no sound.
            avcodec_free_context(&audio_);
        }
    }

    // Works from any stage of Open, since these functions accept what was never allocated.
    void Close() {
        ClearPackets();
        av_packet_free(&packet_);
        av_frame_free(&frame_);
        av_frame_free(&heldBack_);
        av_frame_free(&tempoFrame_);
        avfilter_graph_free(&tempo_);
        swr_free(&swr_);
        sws_freeContext(sws_);
        // sws_freeContext takes the pointer by value and can't clear it, unlike the others.
        sws_ = nullptr;
        avcodec_free_context(&video_);
        avcodec_free_context(&audio_);
        avformat_close_input(&format_);
    }

    void ClearPackets() {
        for (auto* queue : {&videoPackets_, &audioPackets_}) {
            // The queues own their packets. Freeing clears only the loop's copy of the pointer, so
            // the queue has to be emptied afterwards.
            for (AVPacket* p : *queue) av_packet_free(&p);
            queue->clear();
        }
    }

    // Decoding starts over at `frame` (after moving the reader there when `seek`).
    void Restart(std::int64_t frame, double speed, std::uint64_t generation, bool seek) {
        if (seek) {
            // Frame 50 at 25 a second is 2 s; in a time base of 1/12800 s that is 25600, to which
            // the stream's start is added.
            const auto ts = std::int64_t(double(frame) / fps_ / videoTimeBase_) + videoStart_;
            // Lands on a key frame at or before the place, as decoding can't begin in between. The
            // pictures from there up to the target are decoded but held back.
            const int code = av_seek_frame(format_, videoIndex_, ts, AVSEEK_FLAG_BACKWARD);
            // If that fails, the file's start will do: decoding from there still reaches the
            // target, only later.
            if (code < 0 && av_seek_frame(format_, -1, 0, AVSEEK_FLAG_BACKWARD) < 0)
                Problem("cannot move to frame " + std::to_string(frame) + " (" + AvError(code) +
                        ")");
            // Drops the pictures the codec refers back to at the old place. It also lets a codec
            // that was drained at the end of the file take packets again.
            avcodec_flush_buffers(video_);
            if (audio_) avcodec_flush_buffers(audio_);
        }
        // These were read at the old place.
        ClearPackets();
        demuxEnded_ = false;
        av_frame_unref(heldBack_);
        heldIndex_ = -1;
        pushedSinceSeek_ = false;
        dropBefore_ = frame;
        lastIndex_ = -1;
        soundFrom_ = double(frame) / fps_;
        soundOut_ = soundFrom_;
        // NaN stands for not known yet; the first decoded piece of sound sets it.
        soundClock_ = std::numeric_limits<double>::quiet_NaN();
        speed_ = speed;
        workGeneration_ = generation;
        if (audio_) {
            // Closing and starting again throws away samples the converter still held from the old
            // place.
            swr_close(swr_);
            swr_init(swr_);
            // Built anew for each start, which applies the new speed and drops what the old filter
            // held.
            SetUpTempo();
        }
        videoDrained_ = false;
        // With no sound track there is nothing to drain.
        audioDrained_ = audio_ == nullptr;
    }

    // One piece of work: decode a waiting packet, read one, or drain a
    // decoder once the file has ended.
    void Step() {
        // Does one packet at most, so that Loop can look for a stop or a seek in between. Packets
        // already read come before reading more, and pictures come before sound.
        bool wantPictures;
        {
            std::lock_guard lock(mutex_);
            wantPictures = WantPicturesLocked();
        }
        const bool wantSound = WantSound();
        if (wantPictures && !videoPackets_.empty()) {
            AVPacket* p = videoPackets_.front();
            videoPackets_.pop_front();
            DecodePictures(p);
            av_packet_free(&p);
        } else if (wantSound && !audioPackets_.empty()) {
            AVPacket* p = audioPackets_.front();
            audioPackets_.pop_front();
            DecodeSound(p);
            av_packet_free(&p);
        } else if (!demuxEnded_) {
            ReadPacket();
        } else if (wantPictures) {
            // Reached once the file has ended and no picture packets wait. The null packet makes
            // the codec give up the pictures it still held back for reordering.
            DecodePictures(nullptr);
            FinishPictures();
        } else if (wantSound) {
            DecodeSound(nullptr);
            audioDrained_ = true;
        }
    }

    void ReadPacket() {
        const int code = av_read_frame(format_, packet_);
        if (code < 0) {
            // Set on a read error too: what was read up to there is still played, and the clip
            // then ends.
            demuxEnded_ = true;
            // A read broken off by the destructor is not the file's fault and is not reported.
            if (code != AVERROR_EOF && !abort_)
                Problem("cannot be read to its end (" + AvError(code) + ")");
            return;
        }
        // Packets of other streams, such as subtitles, or of sound that couldn't be opened find no
        // queue and are dropped.
        auto* queue = packet_->stream_index == videoIndex_             ? &videoPackets_
                      : audio_ && packet_->stream_index == audioIndex_ ? &audioPackets_
                                                                       : nullptr;
        if (!queue) {
            av_packet_unref(packet_);
            return;
        }
        AVPacket* kept = av_packet_alloc();
        if (!kept) {
            av_packet_unref(packet_);
            return;
        }
        // Hands the data to the queued packet without copying and leaves packet_ blank for the
        // next read.
        av_packet_move_ref(kept, packet_);
        queue->push_back(kept);
    }

    void DecodeFailed(const char* what, int code) {
        // Only the first failure is reported, as a damaged file could otherwise fill the log with
        // one line per packet.
        if (++decodeErrors_ == 1)
            Problem(std::string("a damaged ") + what + " (" + AvError(code) + ")");
    }

    // Sends a packet (null: the end) and hands out the pictures it gives.
    void DecodePictures(const AVPacket* packet) {
        int code = avcodec_send_packet(video_, packet);
        if (code < 0 && code != AVERROR_EOF) DecodeFailed("picture", code);
        // One packet may give no picture or several. Taking them all leaves the codec ready for
        // the next packet; EAGAIN then just means it needs more input.
        while ((code = avcodec_receive_frame(video_, frame_)) >= 0) {
            const std::int64_t ts = frame_->best_effort_timestamp;
            // Rounded because timestamps can be coarse: 33 ms at 30 frames a second is 0.99 and
            // has to count as frame 1. A picture without a timestamp follows the one before.
            const std::int64_t index =
                ts == AV_NOPTS_VALUE
                    ? lastIndex_ + 1
                    : std::llround(double(ts - videoStart_) * videoTimeBase_ * fps_);
            lastIndex_ = std::max(lastIndex_, index);
            if (index < dropBefore_) {
                // Kept in case nothing at or after the target follows.
                av_frame_unref(heldBack_);
                // Only the newest early picture is kept; each one replaces the last.
                av_frame_move_ref(heldBack_, frame_);
                heldIndex_ = index;
                continue;
            }
            PushPicture(frame_, index);
            av_frame_unref(frame_);
        }
        if (code != AVERROR(EAGAIN) && code != AVERROR_EOF) DecodeFailed("picture", code);
    }

    void PushPicture(AVFrame* frame, std::int64_t index) {
        const int w = info_.width, h = info_.height;
        // Reuses the converter while the size and format stay the same. A picture whose size
        // changes midway is scaled to the clip's stated size, which the player's buffer was made
        // for.
        sws_ = sws_getCachedContext(sws_, frame->width, frame->height, AVPixelFormat(frame->format),
                                    w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws_) {
            DecodeFailed("picture", AVERROR(EINVAL));
            return;
        }
        std::vector<std::uint8_t> pixels;
        {
            std::lock_guard lock(mutex_);
            if (!spare_.empty()) {
                pixels = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        // A reused buffer normally has this size already, so it is not allocated again.
        pixels.resize(std::size_t(w) * std::size_t(h) * 4);
        std::uint8_t* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
        const int strides[4] = {w * 4, 0, 0, 0};
        sws_scale(sws_, frame->data, frame->linesize, 0, frame->height, planes, strides);
        {
            std::lock_guard lock(mutex_);
            // Tested only after the conversion, because a seek may have come during it; the
            // picture then belongs to the old place.
            if (workGeneration_ != generation_) return;
            pictures_.push_back({index, std::move(pixels)});
            pushedSinceSeek_ = true;
        }
        readyCv_.notify_all();
    }

    void FinishPictures() {
        // After a seek to frame 250 in a file whose last picture is 249, every picture was held
        // back. Frame 249 is then handed out, so the player isn't left waiting for one.
        if (!pushedSinceSeek_ && heldIndex_ >= 0) PushPicture(heldBack_, heldIndex_);
        av_frame_unref(heldBack_);
        // With the last picture at 249 the file holds 250 frames. With none at all this is 0,
        // which the player reports as a clip without pictures.
        const std::int64_t end = lastIndex_ + 1;
        // Half a second is allowed for, as stated lengths are often a little off, and it is
        // reported once however often the end is reached.
        if (!reportedShort_ && info_.length > 0 && double(end) / fps_ < info_.length - 0.5) {
            reportedShort_ = true;
            Problem("it ends at " + Seconds(double(end) / fps_) + ", before its stated length of " +
                    Seconds(info_.length) + " (cut short?)");
        }
        videoDrained_ = true;
        {
            std::lock_guard lock(mutex_);
            if (workGeneration_ == generation_) {
                picturesDone_ = true;
                // A run that began near the end may decode nothing and give 0; that must not
                // replace an end found earlier.
                endFrame_ = std::max(endFrame_, end);
            }
        }
        readyCv_.notify_all();
    }

    // The tempo filter for speeds other than 1 (chained, as one filter
    // changes the pace by at most a factor of 2 down).
    void SetUpTempo() {
        avfilter_graph_free(&tempo_);
        tempoIn_ = tempoOut_ = nullptr;
        // At normal speed there is no filter, and Tempo passes the sound straight on.
        if (std::abs(speed_ - 1) < 1e-6) return;
        std::string chain;
        double left = speed_;
        // A speed of 0.2 becomes 0.5, 0.5 and 0.8, whose product is 0.2.
        while (left < 0.5) {
            chain += "atempo=0.5,";
            left /= 0.5;
        }
        // One filter takes at most 100, so a speed of 250 becomes 100 and then 2.5.
        while (left > 100) {
            chain += "atempo=100,";
            left /= 100;
        }
        chain += "atempo=" + std::to_string(left);
        const char* layout = channels_ == 1 ? "mono" : "stereo";
        tempo_ = avfilter_graph_alloc();
        const std::string source = "sample_rate=" + std::to_string(rate_) +
                                   ":sample_fmt=flt:channel_layout=" + layout + ":time_base=1/" +
                                   std::to_string(rate_);
        int code = tempo_ ? avfilter_graph_create_filter(&tempoIn_, avfilter_get_by_name("abuffer"),
                                                         "in", source.c_str(), nullptr, tempo_)
                          : AVERROR(ENOMEM);
        if (code >= 0)
            code = avfilter_graph_create_filter(&tempoOut_, avfilter_get_by_name("abuffersink"),
                                                "out", nullptr, nullptr, tempo_);
        AVFilterInOut* outputs = avfilter_inout_alloc();
        AVFilterInOut* inputs = avfilter_inout_alloc();
        if (code >= 0 && outputs && inputs) {
            // The names are seen from the text being parsed: our source is an open output that
            // feeds its start, and our sink an open input that takes its end. They are copied
            // because freeing the lists frees the names.
            outputs->name = av_strdup("in");
            outputs->filter_ctx = tempoIn_;
            inputs->name = av_strdup("out");
            inputs->filter_ctx = tempoOut_;
            // Fixes the result as interleaved float, which Tempo relies on when it reads the first
            // plane.
            const std::string graph = chain + ",aformat=sample_fmts=flt:channel_layouts=" + layout;
            code = avfilter_graph_parse_ptr(tempo_, graph.c_str(), &inputs, &outputs, nullptr);
        } else if (code >= 0) {
            code = AVERROR(ENOMEM);
        }
        avfilter_inout_free(&inputs);
        avfilter_inout_free(&outputs);
        if (code >= 0) code = avfilter_graph_config(tempo_, nullptr);
        if (code < 0) {
            Problem("its sound cannot be sped up (" + AvError(code) + "); it plays silent");
            avfilter_graph_free(&tempo_);
            tempoIn_ = tempoOut_ = nullptr;
            // Tells Tempo to drop the sound, which would otherwise run at the wrong pace without
            // the filter.
            tempoBroken_ = true;
        }
    }

    void DecodeSound(const AVPacket* packet) {
        int code = avcodec_send_packet(audio_, packet);
        if (code < 0 && code != AVERROR_EOF) DecodeFailed("piece of sound", code);
        while ((code = avcodec_receive_frame(audio_, frame_)) >= 0) {
            // The first piece after a start says where the sound is; the
            // rest follow on from it.
            const std::int64_t ts = frame_->best_effort_timestamp;
            double at = soundClock_;
            if (std::isnan(at))
                at = ts == AV_NOPTS_VALUE ? soundFrom_ : double(ts - audioStart_) * audioTimeBase_;
            // Counted from samples, so uneven timestamps make no gaps: 1024 samples at 48000 Hz
            // from 2 s put the next piece at about 2.021 s.
            soundClock_ = at + double(frame_->nb_samples) / audio_->sample_rate;
            Convert(frame_->extended_data, frame_->nb_samples, at);
            av_frame_unref(frame_);
        }
        if (code != AVERROR(EAGAIN) && code != AVERROR_EOF) DecodeFailed("piece of sound", code);
        if (!packet) {
            // The order matters: what the converter still holds has to pass through the filter
            // before the filter is told that the sound has ended.
            Convert(nullptr, 0, soundClock_);
            Tempo(nullptr, 0, true);
        }
    }

    // Sound from the decoder (null: what the converter still holds) in the
    // mixer's format; what lies before the place decoding started from is dropped.
    void Convert(std::uint8_t** data, int samples, double at) {
        // An upper bound for the buffer; the number of frames really written is what swr_convert
        // returns.
        const int room = swr_get_out_samples(swr_, samples);
        if (room <= 0) return;
        std::vector<float> out(std::size_t(room) * std::size_t(channels_));
        std::uint8_t* planes[1] = {reinterpret_cast<std::uint8_t*>(out.data())};
        const int got =
            swr_convert(swr_, planes, room, const_cast<const std::uint8_t**>(data), samples);
        if (got <= 0) return;
        int skip = 0;
        // With decoding started for 2 s and a piece that begins at 1.98 s, 960 frames are dropped
        // at 48000 Hz. A piece that lies wholly before the place is dropped whole.
        if (!std::isnan(at) && at < soundFrom_)
            skip = std::min(got, int(std::lround((soundFrom_ - at) * rate_)));
        Tempo(out.data() + std::size_t(skip) * std::size_t(channels_), got - skip, false);
    }

    // Through the tempo filter, when there is one, to the sound queue.
    void Tempo(const float* samples, int frames, bool end) {
        if (!tempo_) {
            if (frames > 0 && !tempoBroken_)
                Push(std::vector<float>(samples,
                                        samples + std::size_t(frames) * std::size_t(channels_)));
            return;
        }
        int code = 0;
        if (end) {
            // A null frame marks the end, after which the filter gives out what it still holds.
            code = av_buffersrc_add_frame(tempoIn_, nullptr);
        } else if (AVFrame* in = frames > 0 ? av_frame_alloc() : nullptr) {
            in->format = AV_SAMPLE_FMT_FLT;
            in->sample_rate = rate_;
            av_channel_layout_default(&in->ch_layout, channels_);
            in->nb_samples = frames;
            if (av_frame_get_buffer(in, 0) >= 0) {
                std::memcpy(in->data[0], samples,
                            std::size_t(frames) * std::size_t(channels_) * sizeof(float));
                // Takes over the frame's samples, so freeing `in` below releases only the empty
                // frame.
                code = av_buffersrc_add_frame(tempoIn_, in);
            }
            av_frame_free(&in);
        }
        if (code < 0) DecodeFailed("piece of sound", code);
        // The filter gathers sound before it gives any, so one input may bring no frames or
        // several.
        while (av_buffersink_get_frame(tempoOut_, tempoFrame_) >= 0) {
            const float* data = reinterpret_cast<const float*>(tempoFrame_->data[0]);
            Push(std::vector<float>(
                data, data + std::size_t(tempoFrame_->nb_samples) * std::size_t(channels_)));
            av_frame_unref(tempoFrame_);
        }
    }

    void Push(std::vector<float> samples) {
        const double frames = double(samples.size() / std::size_t(channels_));
        const double step = speed_ / rate_;
        std::shared_ptr<SoundQueue> sound;
        {
            std::lock_guard lock(mutex_);
            sound = sound_;
        }
        if (sound) sound->Push(workGeneration_, soundOut_, step, std::move(samples));
        // Clip time moves by the step for each frame: at double speed 48000 frames at 48000 Hz are
        // one second to hear and two seconds of the clip.
        soundOut_ += frames * step;
    }

    const std::filesystem::path file_;
    const int rate_, channels_;

    // Shared with the main thread (under mutex_).
    mutable std::mutex mutex_;
    // workCv_ wakes the worker for room, a seek or the end; readyCv_ wakes the player when opening
    // is done, a picture is ready or no more will come.
    std::condition_variable workCv_, readyCv_;
    State state_ = State::Opening;
    std::string error_;
    VideoInfo info_;
    std::vector<std::string> problems_;
    bool stop_ = false;
    bool seekPending_ = false;
    std::int64_t seekFrame_ = 0;
    double soundSpeed_ = 1;
    std::uint64_t generation_ = 0;
    std::deque<Decoded> pictures_;
    // Picture buffers to be filled again, which saves an allocation for each picture.
    std::vector<std::vector<std::uint8_t>> spare_;
    bool picturesDone_ = false;  // every picture of this generation is handed out
    // Kept across seeks, since the file's end stays the same.
    std::int64_t endFrame_ = -1;
    std::shared_ptr<SoundQueue> sound_;
    // Atomic because Interrupt reads it in the middle of FFmpeg calls, without the lock.
    std::atomic<bool> abort_{false};
    // Started in the constructor's body, when the worker's members below have their first values
    // too.
    std::thread thread_;

    // The worker's own.
    AVFormatContext* format_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    int videoIndex_ = -1, audioIndex_ = -1;
    double fps_ = 25, videoTimeBase_ = 0, audioTimeBase_ = 0;
    std::int64_t videoStart_ = 0, audioStart_ = 0;
    SwsContext* sws_ = nullptr;
    SwrContext* swr_ = nullptr;
    AVFilterGraph* tempo_ = nullptr;
    AVFilterContext* tempoIn_ = nullptr;
    AVFilterContext* tempoOut_ = nullptr;
    bool tempoBroken_ = false;
    AVFrame* frame_ = nullptr;
    AVFrame* heldBack_ = nullptr;
    AVFrame* tempoFrame_ = nullptr;  // what the tempo filter gives
    AVPacket* packet_ = nullptr;
    std::deque<AVPacket*> videoPackets_, audioPackets_;
    bool demuxEnded_ = false;
    bool videoDrained_ = false, audioDrained_ = true;
    // Frame numbers: the place decoding is for, the highest seen since the start there, and the
    // one in heldBack_; -1 means none.
    std::int64_t dropBefore_ = 0, lastIndex_ = -1, heldIndex_ = -1;
    bool pushedSinceSeek_ = false, reportedShort_ = false;
    int decodeErrors_ = 0;
    double speed_ = 1;
    // Clip times in seconds: where the sound was asked to start, where the next chunk for the
    // queue begins, and where the next decoded piece begins.
    double soundFrom_ = 0, soundOut_ = 0, soundClock_ = 0;
    // The generation being decoded for. It falls behind generation_ from a Seek until the worker
    // restarts, and what is made in between is dropped.
    std::uint64_t workGeneration_ = 0;
};

}  // namespace

// A file that can't be opened still gives a decoder; the failure shows later, through its state.
std::unique_ptr<VideoDecoder> OpenVideoDecoder(const std::filesystem::path& file, int sampleRate,
                                               int channels) {
    return std::make_unique<FfmpegDecoder>(file, sampleRate, channels);
}

}  // namespace rt
