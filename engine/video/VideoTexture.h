#pragma once
// The picture of a playing video: the newest decoded frame, uploaded as YUV to a streaming texture
// when the renderer next asks for it (main thread), at most once per new frame.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/render/LiveTexture.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

class VideoTexture : public LiveTexture {
  public:
    ~VideoTexture() override;

    // The frame to show next; the one it replaces goes to `recycle`.
    void SetFrame(std::unique_ptr<VideoFrame> frame,
                  const std::function<void(std::unique_ptr<VideoFrame>)>& recycle = {});
    // Shows nothing again (the texture stays for reuse).
    void Clear(const std::function<void(std::unique_ptr<VideoFrame>)>& recycle = {});
    bool hasFrame() const { return frame_ != nullptr; }
    int width() const { return frame_ ? frame_->width : 0; }
    int height() const { return frame_ ? frame_->height : 0; }
    int64_t uploads() const { return uploads_; }

    SDL_Texture* Texture(SDL_Renderer* r) override;
    void Release(SDL_Renderer* r) override;

  private:
    std::unique_ptr<VideoFrame> frame_;
    bool dirty_ = false;
    SDL_Renderer* owner_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texW_ = 0, texH_ = 0;
    int64_t uploads_ = 0;
};

}  // namespace engine
