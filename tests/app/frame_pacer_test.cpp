// The windowed loop's beat: a frame every 1/60 s while the picture changes, and a still picture
// that waits for input or the still wake instead, without losing a frame of game time.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/FramePacer.h"

namespace {
using pellux::app::FramePacer;
constexpr int64_t kP = FramePacer::kPeriodNs;

// Runs the frames the pacer asks for at `now`; each presents `presented`. Returns how many ran.
int RunDue(FramePacer& p, int64_t now, bool input, bool presented, int64_t timer = -1) {
    const int n = p.FramesDue(now, input, timer);
    for (int i = 0; i < n; ++i) p.FrameRan(presented);
    return n;
}

// A picture that stood still long enough; `now` ends at the next deadline.
void GoStill(FramePacer& p, int64_t& now) {
    for (int i = 0; i < FramePacer::kStillFrames; ++i, now += kP) RunDue(p, now, false, false);
}

TEST(FramePacer, MovingPictureRunsOneFrameAPeriodAndCatchesUpOneATurn) {
    FramePacer p(0);
    EXPECT_EQ(RunDue(p, 0, false, true), 1);
    EXPECT_EQ(p.NextWakeNs(), kP);
    EXPECT_EQ(RunDue(p, kP / 2, false, true), 0);  // not due yet
    // Three periods late: one frame a turn, on the old deadlines, until caught up.
    EXPECT_EQ(RunDue(p, 4 * kP, false, true), 1);
    EXPECT_EQ(p.NextWakeNs(), 2 * kP);
    EXPECT_EQ(RunDue(p, 4 * kP, false, true), 1);
    EXPECT_EQ(RunDue(p, 4 * kP, false, true), 1);
    EXPECT_EQ(RunDue(p, 4 * kP, false, true), 1);
    EXPECT_EQ(RunDue(p, 4 * kP, false, true), 0);
    // After a stall the beat starts again from now: one frame, not the backlog.
    const int64_t late = 5 * kP + FramePacer::kStallNs + 1;
    EXPECT_EQ(RunDue(p, late, false, true), 1);
    EXPECT_EQ(p.NextWakeNs(), late + kP);
    EXPECT_FALSE(p.still());
}

TEST(FramePacer, StillPictureWaitsForTheStillWakeThenRunsTheFramesItOwes) {
    FramePacer p(0);
    int64_t now = 0;
    GoStill(p, now);
    ASSERT_TRUE(p.still());
    const int64_t lastRun = now - kP;
    EXPECT_EQ(p.NextWakeNs(), lastRun + FramePacer::kStillWakeNs);
    EXPECT_EQ(RunDue(p, now + 2 * kP, false, false), 0);
    // At the wake every frame of the wait runs at once: game time loses none of them.
    const int64_t wake = lastRun + FramePacer::kStillWakeNs;
    const int owed = static_cast<int>((wake - now) / kP) + 1;
    EXPECT_EQ(RunDue(p, wake, false, false), owed);
    EXPECT_TRUE(p.still());
    EXPECT_EQ(p.NextWakeNs(), wake + FramePacer::kStillWakeNs);
}

TEST(FramePacer, InputOrAChangedPictureEndsTheStillSpell) {
    struct Case {
        const char* name;
        bool input;
        bool presented;
        bool stillAfter;
    };
    const Case cases[] = {
        {"input wakes it at once", true, false, false},
        {"a new picture at the wake", false, true, false},
        {"nothing new", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer p(0);
        int64_t now = 0;
        GoStill(p, now);
        // Input is taken at once, with the frames owed so far; otherwise the still wake.
        const int64_t at = c.input ? now + 3 * kP : now - kP + FramePacer::kStillWakeNs;
        EXPECT_GT(RunDue(p, at, c.input, c.presented), 0);
        EXPECT_EQ(p.still(), c.stillAfter);
        if (!c.stillAfter) {
            EXPECT_LE(p.NextWakeNs(), at + kP);
        }
    }
}

TEST(FramePacer, AStillPictureWakesForTheGamesNextTimer) {
    FramePacer p(0);
    int64_t now = 0;
    GoStill(p, now);
    const int64_t timer = now + 5 * kP;  // before the still wake
    EXPECT_EQ(p.NextWakeNs(timer), timer);
    EXPECT_EQ(RunDue(p, timer - 1, false, false, timer), 0);
    EXPECT_EQ(RunDue(p, timer, false, false, timer), 6) << "the frames up to the timer's";
    // A timer later than the still wake, or one already past the next deadline, changes nothing.
    EXPECT_EQ(p.NextWakeNs(timer + 10 * FramePacer::kStillWakeNs), timer + FramePacer::kStillWakeNs);
    EXPECT_EQ(p.NextWakeNs(0), timer + kP);
}

TEST(FramePacer, RestartAfterTheBackgroundBeginsTheBeatAgain) {
    FramePacer p(0);
    int64_t now = 0;
    GoStill(p, now);
    p.Restart(now + 10 * FramePacer::kStallNs);
    EXPECT_FALSE(p.still());
    EXPECT_EQ(RunDue(p, now + 10 * FramePacer::kStallNs, false, false), 1);
}

}  // namespace
