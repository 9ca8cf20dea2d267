#pragma once
// Plays a video into a RawImage, muted: the decoding runs on a worker (VideoDecoder) and the
// frame loop only takes the frame that is due and hands it to the picture, which the renderer
// uploads. The clock is game time; a frame that comes too late is skipped, never waited for.
// A video given by address is fetched whole by the engine's web requests (the decoder reads
// only those bytes); one given as bytes plays at once. While the player's object is inactive
// nothing decodes; a player that was playing starts again from the beginning when it is enabled.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Image.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoTexture.h"

namespace engine {

class VideoPlayer : public Component {
  public:
    bool isLooping = true;
    size_t frameQueue = 4;  // decoded frames held ahead; bounds the video's memory
    Ref<RawImage> target;   // where the picture shows
    // The picture keeps the video's proportions (a rotation tag applied) inside the place the
    // target was laid out in: its rectangle is fitted to them when the first frame is in.
    bool fitTarget = true;
    // The panel that shows the video, when there is one: it opens only once the first frame is in
    // (no empty box over the board) and closes when the video cannot be had or played (one line
    // says why). The player must then live outside it, or nothing would decode while it is closed.
    Ref<GameObject> panel;

    // The video to play, already in memory (downloaded by the web layer or read from a file).
    void SetSource(std::shared_ptr<const std::vector<uint8_t>> bytes);
    // The video's address; fetched on the next Play. An empty address plays nothing.
    void SetUrl(const std::string& address);
    const std::string& url() const { return url_; }
    // A download of the address is on its way.
    bool isFetching() const { return fetch_ != 0; }
    // Starts from the beginning of the source; without one it only remembers to play.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    bool hasSource() const { return source_ != nullptr; }
    // Frames put on screen since the last Play.
    int64_t framesShown() const { return framesShown_; }
    double time() const { return clock_; }
    const std::shared_ptr<VideoTexture>& picture() const { return picture_; }
    const VideoDecoder* decoder() const { return decoder_.get(); }

    // On a stepped clock (headless runs) the frame waits, briefly, for the frame that is due, so
    // a run shows the same frames every time; a real clock never waits.
    static void SetLockstep(bool on) { lockstep_ = on; }

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "VideoPlayer"; }

  private:
    void Attach();
    void StartDecoder();
    void Fetch();
    void Failed();
    void FirstFrame(int width, int height);
    Vector2 place_{};
    bool placeKnown_ = false;
    static inline bool lockstep_ = false;
    std::string url_;
    std::string fetchedUrl_;  // the address source_ came from
    uint64_t fetch_ = 0;
    std::shared_ptr<const std::vector<uint8_t>> source_;
    std::unique_ptr<VideoDecoder> decoder_;
    std::shared_ptr<VideoTexture> picture_ = std::make_shared<VideoTexture>();
    bool playing_ = false;
    bool wantPlay_ = false;
    bool started_ = false;  // the first frame is on screen and the clock runs
    double clock_ = 0;
    int64_t framesShown_ = 0;
};

}  // namespace engine
