/*
 * Moves frames between the decoder's queue, its user and a pool of spare frames, under one mutex.
 * TakeDue empties the queue, Recycle fills the pool and FreeFrame draws on it, so that buffers are
 * used again instead of being allocated for each picture. Fail stores the reason and wakes whoever
 * sits in WaitForFrame.
 */
#include "engine/video/VideoDecoder.h"

#include <chrono>

namespace engine {

// With frames at 0.00, 0.04 and 0.08 and a clock of 0.05, this returns the one at 0.04, counts one
// dropped and leaves 0.08 queued.
std::unique_ptr<VideoFrame> VideoDecoder::TakeDue(double clock, int* dropped) {
    std::unique_ptr<VideoFrame> due;
    int skipped = 0;
    {
        std::lock_guard lock(mutex_);
        while (!queue_.empty() && queue_.front()->time <= clock) {
            if (due) {
                free_.push_back(std::move(due));
                ++skipped;
            }
            due = std::move(queue_.front());
            queue_.pop_front();
        }
    }
    if (dropped) *dropped = skipped;
    if (due || skipped) room_.notify_all();
    return due;
}

bool VideoDecoder::WaitForFrame(double seconds) const {
    std::unique_lock lock(mutex_);
    queuedCv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] {
        const State s = state_.load();
        return !queue_.empty() || s == State::Failed || s == State::Ended;
    });
    return !queue_.empty();
}

void VideoDecoder::Recycle(std::unique_ptr<VideoFrame> frame) {
    if (!frame) return;
    std::lock_guard lock(mutex_);
    free_.push_back(std::move(frame));
}

std::string VideoDecoder::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

size_t VideoDecoder::queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void VideoDecoder::Fail(const std::string& why) {
    {
        std::lock_guard lock(mutex_);
        error_ = why;
        // Changed under the mutex, so a waiter cannot test the old state and then sleep through
        // the notification.
        state_ = State::Failed;
    }
    queuedCv_.notify_all();
}

std::unique_ptr<VideoFrame> VideoDecoder::FreeFrame() {
    std::lock_guard lock(mutex_);
    if (free_.empty()) return std::make_unique<VideoFrame>();
    auto f = std::move(free_.back());
    free_.pop_back();
    return f;
}

}  // namespace engine
