#include "app/FramePacer.h"

namespace pellux::app {

int FramePacer::FramesDue(int64_t nowNs, bool input, int64_t timerNs) {
    const bool wasStill = still();
    if (input) stillFor_ = 0;
    if (wasStill && !input && nowNs < NextWakeNs(timerNs)) return 0;
    if (nowNs < due_) return 0;
    lastRun_ = nowNs;
    if (nowNs - due_ > kStallNs) {
        due_ = nowNs;
        return 1;
    }
    // Moving, a late frame catches up one a turn, each drawn, with the events between them; after
    // a still spell the frames it owes run at once and only the last is drawn.
    if (!wasStill) return 1;
    return static_cast<int>((nowNs - due_) / kPeriodNs) + 1;
}

void FramePacer::FrameRan(bool presented) {
    due_ += kPeriodNs;
    if (presented)
        stillFor_ = 0;
    else if (stillFor_ < kStillFrames)
        ++stillFor_;
}

int64_t FramePacer::NextWakeNs(int64_t timerNs) const {
    if (!still()) return due_;
    int64_t wake = lastRun_ + kStillWakeNs;
    if (timerNs >= 0 && timerNs < wake) wake = timerNs;
    return wake > due_ ? wake : due_;
}

void FramePacer::Restart(int64_t nowNs) {
    due_ = nowNs;
    stillFor_ = 0;
}

}  // namespace pellux::app
