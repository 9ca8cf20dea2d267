// The browser's half of the background-job seam is plain C++ (no thread, no page), so its queue is
// tested here on its own, natively: this file builds with BackgroundJobWeb.cpp into a binary of
// its own, beside the engine's tests that run the desktop half.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/BackgroundJob.h"

using namespace engine;

TEST(BrowserBackgroundJob, JobsWaitForTheLoopOrRunWhenTheirResultIsTaken) {
    std::vector<int> ran;
    Background<int> a([&] {
        ran.push_back(1);
        return 10;
    });
    Background<int> b([&] {
        ran.push_back(2);
        return 20;
    });
    EXPECT_FALSE(BackgroundJob::RunsBeside());
    EXPECT_TRUE(ran.empty()) << "nothing runs beside the main thread";
    EXPECT_FALSE(a.Ready());
    EXPECT_EQ(BackgroundJob::Unfinished(), 2);
    // Taken before the loop came to it: it runs now, out of turn, and only it.
    EXPECT_EQ(b.Take(), 20);
    EXPECT_EQ(ran, (std::vector<int>{2}));
    BackgroundJob::RunQueued(1.0);
    EXPECT_TRUE(a.Ready());
    EXPECT_EQ(a.Take(), 10);
    EXPECT_EQ(ran, (std::vector<int>{2, 1}));
    EXPECT_EQ(BackgroundJob::Unfinished(), 0);
}

TEST(BrowserBackgroundJob, ASliceRunsAtLeastOneJobAndStopsWhenItsTimeIsSpent) {
    int ran = 0;
    std::vector<BackgroundJob> jobs;
    // Quick jobs, and one far longer than the slice: how busy the machine is cannot move the
    // slice's end past or before either kind.
    for (int ms : {0, 0, 600, 0, 0})
        jobs.emplace_back([&ran, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            ++ran;
        });
    BackgroundJob::RunQueued(0.0);
    EXPECT_EQ(ran, 1) << "a slice too short for any job still runs one, or a long job would never run";
    BackgroundJob::RunQueued(0.3);
    EXPECT_EQ(ran, 3) << "the long job ends past the slice, so the slice ends there";
    // A job dropped while queued never runs; the others still do.
    jobs[4] = BackgroundJob();
    BackgroundJob::RunQueued(10);
    EXPECT_EQ(ran, 4);
    EXPECT_EQ(BackgroundJob::Unfinished(), 0);
}
