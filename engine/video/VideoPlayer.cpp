#include "engine/video/VideoPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void VideoPlayer::SetSource(std::shared_ptr<const std::vector<uint8_t>> bytes) {
    Stop();
    source_ = std::move(bytes);
    if (wantPlay_) Play();
}

void VideoPlayer::Play() {
    wantPlay_ = true;
    if (!source_) return;
    decoder_.reset();
    VideoDecoder::Options o;
    o.loop = isLooping;
    o.queueCapacity = frameQueue;
    decoder_ = std::make_unique<VideoDecoder>(source_, o);
    picture_->Clear();
    playing_ = true;
    started_ = false;
    clock_ = 0;
    framesShown_ = 0;
    Attach();
}

void VideoPlayer::Stop() {
    wantPlay_ = false;
    playing_ = false;
    decoder_.reset();
}

void VideoPlayer::Attach() {
    if (RawImage* img = target.get()) img->live = picture_;
}

void VideoPlayer::Update() {
    if (!playing_ || !decoder_) return;
    if (decoder_->state() == VideoDecoder::State::Failed) {
        Log::Warning("VideoPlayer on '" + gameObject()->name + "': " + decoder_->error());
        Stop();
        return;
    }
    // The clock starts with the first frame, so a slow open does not eat the clip's start.
    if (started_)
        clock_ += Time::deltaTime;
    else if (decoder_->queued() > 0)
        started_ = true;
    if (!started_) return;
    Attach();
    if (auto frame = decoder_->TakeDue(clock_)) {
        picture_->SetFrame(std::move(frame),
                           [this](std::unique_ptr<VideoFrame> f) { decoder_->Recycle(std::move(f)); });
        ++framesShown_;
    }
    if (decoder_->state() == VideoDecoder::State::Ended && decoder_->queued() == 0) playing_ = false;
}

}  // namespace engine
