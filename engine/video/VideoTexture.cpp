/*
 * Holds one decoded frame and the SDL texture it is drawn from. SetFrame only swaps the frame and
 * marks it dirty; the upload happens in Texture, which needs the renderer. The texture belongs to
 * the renderer in owner_ and is rebuilt when that or the frame size changes.
 */
#include "engine/video/VideoTexture.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

VideoTexture::~VideoTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void VideoTexture::SetFrame(std::unique_ptr<VideoFrame> frame,
                            const std::function<void(std::unique_ptr<VideoFrame>)>& recycle) {
    if (!frame) return;
    // Without a recycler the old frame is freed by the assignment below.
    if (frame_ && recycle) recycle(std::move(frame_));
    frame_ = std::move(frame);
    dirty_ = true;
    PixelsChanged();
}

void VideoTexture::Clear(const std::function<void(std::unique_ptr<VideoFrame>)>& recycle) {
    if (frame_ && recycle) recycle(std::move(frame_));
    frame_.reset();
    dirty_ = false;
    PixelsChanged();
}

SDL_Texture* VideoTexture::Texture(SDL_Renderer* r) {
    if (!frame_ || !r) return nullptr;
    if (owner_ != r || texW_ != frame_->width || texH_ != frame_->height) {
        // Also resets owner_, so after a failed creation the next call tries again.
        Release(owner_);
        texture_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING, frame_->width,
                                     frame_->height);
        if (!texture_) {
            Log::Warning(std::string("VideoPlayer: no texture for the video: ") + SDL_GetError());
            return nullptr;
        }
        owner_ = r;
        texW_ = frame_->width;
        texH_ = frame_->height;
        // A new texture holds no picture, so even a frame uploaded before must go up again.
        dirty_ = true;
    }
    if (dirty_) {
        // Planes have no row padding, so pitch equals plane width: 5 for luma and 3 for chroma in
        // a frame 5 wide.
        SDL_UpdateYUVTexture(texture_, nullptr, frame_->y.data(), frame_->width, frame_->u.data(),
                             frame_->chromaWidth(), frame_->v.data(), frame_->chromaWidth());
        dirty_ = false;
        ++uploads_;
    }
    return texture_;
}

void VideoTexture::Release(SDL_Renderer* r) {
    if (!texture_ || r != owner_) return;
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    owner_ = nullptr;
    texW_ = texH_ = 0;
}

}  // namespace engine
