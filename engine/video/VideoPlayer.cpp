/*
 * Turns a source or an address into a running decoder, then moves frames from it to the picture on
 * each Update. An address goes through Play and Fetch first, and the reply calls Play again once
 * the bytes are held. wantPlay_ is the wish to play and outlives fetching and disabling, while
 * playing_ says a decoder is being polled.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/MediaCache.h"

namespace engine {

void VideoPlayer::SetSource(std::shared_ptr<const std::vector<uint8_t>> bytes) {
    // Read before Stop, which clears wantPlay_; a player already asked to play goes on with the
    // new bytes.
    const bool again = wantPlay_;
    Stop();
    if (fetch_) MediaCache::Cancel(fetch_);
    fetch_ = 0;
    url_.clear();
    fetchedUrl_.clear();
    source_ = std::move(bytes);
    if (again) Play();
}

void VideoPlayer::SetUrl(const std::string& address) {
    if (address == url_) return;
    const bool again = wantPlay_;
    Stop();
    if (fetch_) MediaCache::Cancel(fetch_);
    fetch_ = 0;
    url_ = address;
    if (again) Play();
}

void VideoPlayer::Play() {
    wantPlay_ = true;
    // Bytes fetched earlier from this same address are reused, so a replay skips the download.
    if (!url_.empty() && fetchedUrl_ != url_) {
        source_.reset();
        if (!fetch_) Fetch();
        return;  // plays when the bytes are in
    }
    if (!source_ || !isActiveAndEnabled()) return;
    StartDecoder();
}

void VideoPlayer::Fetch() {
    Ref<VideoPlayer> self(this);
    const std::string address = url_;
    // Through the media cache: two players of one address download it once, and a later launch
    // only asks whether it changed.
    fetch_ = MediaCache::Get(address, RequestKind::Video, [self, address](const WebResponse& r) {
        VideoPlayer* p = self.get();
        // The player may be gone, or its address replaced while the reply was on its way; such a
        // reply is dropped.
        if (!p || p->url_ != address) return;
        p->fetch_ = 0;
        if (!r.ok) {
            Log::Warning("VideoPlayer on '" + p->gameObject()->name +
                         "': cannot fetch the video: " + r.error);
            // With the wish cleared, enabling the object again does not retry; that takes another
            // Play.
            p->wantPlay_ = false;
            p->Failed();
            return;
        }
        // Must be set before Play below, which would otherwise drop the bytes and fetch again.
        p->fetchedUrl_ = address;
        p->source_ = std::make_shared<const std::vector<uint8_t>>(r.body.begin(), r.body.end());
        if (p->wantPlay_) p->Play();
    });
}

void VideoPlayer::StartDecoder() {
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

void VideoPlayer::OnEnable() {
    if (wantPlay_) Play();
}

void VideoPlayer::OnDisable() {
    // Nothing decodes while hidden; the wish to play stays.
    const bool again = wantPlay_;
    Stop();
    wantPlay_ = again;
}

void VideoPlayer::OnDestroy() {
    Stop();
    if (fetch_) MediaCache::Cancel(fetch_);
    fetch_ = 0;
}

void VideoPlayer::Failed() {
    if (GameObject* p = panel.get()) p->SetActive(false);
}

void VideoPlayer::FirstFrame(int width, int height) {
    if (RawImage* img = target.get(); img && fitTarget && width > 0 && height > 0) {
        Transform& rect = img->gameObject()->transform();
        // Kept once, because the fit overwrites sizeDelta. In a 400 x 400 place a 1920 x 1080 clip
        // becomes 400 x 225; measured from that, a later square clip would get 225 x 225 instead
        // of 400 x 400.
        if (!placeKnown_) {
            place_ = rect.sizeDelta;
            placeKnown_ = true;
        }
        const float scale =
            std::min(place_.x / static_cast<float>(width), place_.y / static_cast<float>(height));
        rect.sizeDelta = {width * scale, height * scale};
    }
    if (GameObject* p = panel.get()) p->SetActive(true);
}

void VideoPlayer::Attach() {
    if (RawImage* img = target.get()) img->live = picture_;
}

void VideoPlayer::Update() {
    if (!playing_ || !decoder_) return;
    if (decoder_->state() == VideoDecoder::State::Failed) {
        Log::Warning("VideoPlayer on '" + gameObject()->name + "': " + decoder_->error());
        Stop();
        Failed();
        return;
    }
    if (lockstep_ && decoder_->queued() == 0) decoder_->WaitForFrame(started_ ? 0.5 : 2.0);
    // The clock starts with the first frame, so a slow open does not eat the clip's start.
    if (started_)
        clock_ += Time::deltaTime;
    else if (decoder_->queued() > 0)
        started_ = true;
    if (!started_) return;
    Attach();
    if (auto frame = decoder_->TakeDue(clock_)) {
        // Runs before the frame is moved away, while its size can still be read.
        if (framesShown_ == 0) FirstFrame(frame->width, frame->height);
        picture_->SetFrame(std::move(frame),
                           [this](std::unique_ptr<VideoFrame> f) { decoder_->Recycle(std::move(f)); });
        ++framesShown_;
    }
    // Frames still queued when decoding ends are shown first. wantPlay_ stays set, so enabling the
    // object again replays the clip.
    if (decoder_->state() == VideoDecoder::State::Ended && decoder_->queued() == 0) playing_ = false;
}

}  // namespace engine
