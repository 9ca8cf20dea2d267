#pragma once
// When a windowed loop runs the game's fixed 1/60 s logic frames, shared by the desktop loop and
// the browser's animation-frame loop.
//
// While anything moves, a frame is due every 1/60 s on absolute deadlines; late frames catch up
// back to back, and after a stall the beat starts again. Once the picture has stood still for
// kStillFrames frames the loop stops waking every 1/60 s: it waits for input, for the next timer
// the game has set (a task waiting seconds, a delayed call) or for kStillWake, then runs the
// frames it owes back to back and draws only the last. Game time keeps its exact beat (every
// frame is still 1/60 s); a timer's change shows on time, only one that game code counts down
// by itself is seen up to kStillWake late, and the first picture that differs ends the still
// spell.
#include <cstdint>

namespace pellux::app {

class FramePacer {
  public:
    static constexpr int64_t kPeriodNs = 1000000000LL / 60;
    static constexpr int64_t kStallNs = 250000000LL;
    static constexpr int kStillFrames = 30;
    static constexpr int64_t kStillWakeNs = 250000000LL;

    explicit FramePacer(int64_t nowNs) : due_(nowNs) {}

    // Frames to run now (0: none yet). `input`: an event arrived since the last frames ran; it
    // ends a still spell at once. `timerNs` as for NextWakeNs.
    int FramesDue(int64_t nowNs, bool input, int64_t timerNs = -1);
    // After each of those frames: whether it presented a new picture.
    void FrameRan(bool presented);
    // When the loop should look again (it may wake earlier for input). `timerNs`: when the
    // game's next timer is due (below 0: none).
    int64_t NextWakeNs(int64_t timerNs = -1) const;
    // Whether the picture has stood still long enough to wait for input.
    bool still() const { return stillFor_ >= kStillFrames; }
    // The loop was away (a window in the background): the beat starts again from now.
    void Restart(int64_t nowNs);

  private:
    int64_t due_;          // the deadline of the next frame
    int64_t lastRun_ = 0;  // when frames last ran
    int stillFor_ = 0;     // frames in a row that presented nothing
};

}  // namespace pellux::app
