/*
 * Runs small lambdas through background jobs and checks when their results and side effects can be
 * seen. A result is waited for, then moved out by one Take, which leaves the job invalid. Dropping
 * or overwriting a job blocks until its running work ends, so a lambda may refer to the caller's
 * locals.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/BackgroundJob.h"

using namespace engine;

TEST(BackgroundJob, ResultsComeBackOnceAndEveryJobFinishes) {
    std::vector<Background<std::string>> jobs;
    // Job i fills its string with its own letter, 'a' to 'h', so swapped results would show.
    for (int i = 0; i < 8; ++i)
        jobs.emplace_back([i] { return std::string(1000, static_cast<char>('a' + i)); });
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(jobs[i].valid());
        EXPECT_TRUE(jobs[i].WaitFor(10));
        EXPECT_TRUE(jobs[i].Ready());
        EXPECT_EQ(jobs[i].Take(), std::string(1000, static_cast<char>('a' + i)));
        EXPECT_FALSE(jobs[i].valid()) << "a result is handed over once";
        EXPECT_FALSE(jobs[i].Ready());
    }
    EXPECT_EQ(BackgroundJob::Unfinished(), 0);
}

TEST(BackgroundJob, DroppingOrReplacingAJobWaitsForWorkThatRuns) {
    std::atomic<int> finished{0};
    auto slow = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++finished;
    };
    {
        BackgroundJob a(slow);
        BackgroundJob b(slow);
        a = std::move(b);  // a's first work is waited for, not left running against a dead frame
        EXPECT_GE(finished.load(), 1);
        BackgroundJob moved(std::move(a));
        EXPECT_FALSE(a.valid());
        EXPECT_TRUE(moved.valid());
    }
    // Leaving the block waited for b's work, held by moved.
    EXPECT_EQ(finished.load(), 2);
    // Taking without waiting first blocks until the result is in.
    Background<int> late([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return 42;
    });
    EXPECT_EQ(late.Take(), 42);
}
