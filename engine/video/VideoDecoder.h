#pragma once
// Decodes a video held in memory on a worker thread into a bounded queue of YUV 4:2:0 frames.
// FFmpeg reads only the bytes it is handed, through a reader of our own: it opens no address and
// no file, and every nested open a container may ask for (playlists, concatenation, external
// references, image sequences) is refused. Only a few containers and decoders are allowed.
// Sound is never decoded: promotion videos play muted. In the browser the page's own decoder
// does the work instead (VideoDecoderWeb.cpp), behind the same interface.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct VideoFrame {
    int width = 0, height = 0;
    double time = 0;  // seconds from the start of playback, growing across loops
    // Tightly packed planes: y is width x height, u and v are half that, rounded up.
    std::vector<uint8_t> y, u, v;
    int chromaWidth() const { return (width + 1) / 2; }
    int chromaHeight() const { return (height + 1) / 2; }
};

class VideoDecoder {
  public:
    struct Options {
        bool loop = true;
        size_t queueCapacity = 4;  // the video's memory is this many frames
        int maxWidth = 1920;
        int maxHeight = 1920;
        // Packets of the picture stream in a row that give no picture before the video counts as
        // holding none: a damaged clip cannot keep the worker reading without showing anything.
        int maxPacketsWithoutPicture = 1000;  // half a minute at 30 fps: more than a keyframe interval
    };
    enum class State { Opening, Playing, Ended, Failed };

    VideoDecoder(std::shared_ptr<const std::vector<uint8_t>> bytes, Options options);
    explicit VideoDecoder(std::shared_ptr<const std::vector<uint8_t>> bytes)
        : VideoDecoder(std::move(bytes), Options{}) {}
    ~VideoDecoder();  // stops the worker and waits for it
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Main thread. The newest queued frame due at `clock` (older due ones are dropped and
    // counted in `dropped`); null when none is due yet.
    std::unique_ptr<VideoFrame> TakeDue(double clock, int* dropped = nullptr);
    // Waits up to `seconds` for a frame to be queued; false when none came (the worker ended,
    // failed or was slower). For runs on a stepped clock that must repeat to the frame.
    bool WaitForFrame(double seconds) const;
    // Hands a frame's buffers back for the worker to fill again.
    void Recycle(std::unique_ptr<VideoFrame> frame);

    State state() const { return state_.load(); }
    // Why it failed, in one line; empty otherwise.
    std::string error() const;
    size_t queued() const;
    size_t capacity() const { return options_.queueCapacity; }
    // Frames the worker has decoded so far.
    int64_t decoded() const { return decoded_.load(); }

  private:
    void Run();
    void Fail(const std::string& why);
    // Waits for room in the queue; false when asked to stop.
    bool WaitForRoom();
    std::unique_ptr<VideoFrame> FreeFrame();

    std::shared_ptr<const std::vector<uint8_t>> bytes_;
    Options options_;
    std::atomic<State> state_{State::Opening};
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> decoded_{0};
    mutable std::mutex mutex_;
    std::condition_variable room_;
    mutable std::condition_variable queuedCv_;
    std::deque<std::unique_ptr<VideoFrame>> queue_;
    std::vector<std::unique_ptr<VideoFrame>> free_;
    std::string error_;
    std::thread worker_;
    int elementId_ = 0;  // in the browser: the page's <video> element that decodes (VideoDecoderWeb.cpp)
};

}  // namespace engine
