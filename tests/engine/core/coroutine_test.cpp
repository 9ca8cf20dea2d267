/*
 * Drives stepped tasks and delayed calls frame by frame and compares the frame numbers they record
 * with worked-out ones. The fixture runs frame 1 and then creates one Tasks component, whose
 * routines append to marks each time they are resumed. A test starts a routine, which runs at once
 * up to its first wait, then calls Step to let the world resume it. Frames last 1/60 s, so every
 * expected number depends on how many steps came before.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {
struct Tasks : Component {
    std::vector<int64_t> marks;  // frame numbers at which the routine reached each step
    int fixedSeen = 0;
    bool flag = false;
    int invoked = 0;

    Tasks() {
        // Invoke and InvokeRepeating find a method by the name registered here, so the string must
        // match the one the tests pass.
        RegisterMethod("Ping", std::function<void()>([this] {
                           marks.push_back(Time::frameCount);
                           ++invoked;
                       }));
    }
    IEnumerator Seconds(double s) {
        marks.push_back(Time::frameCount);
        co_await WaitForSeconds(s);
        marks.push_back(Time::frameCount);
    }
    IEnumerator Frames() {
        marks.push_back(Time::frameCount);
        co_await NextFrame();
        marks.push_back(Time::frameCount);
        co_await NextFrame();
        marks.push_back(Time::frameCount);
    }
    // The routine holds only a pointer to the caller's vector, which must therefore outlive the
    // step that resumes it.
    IEnumerator EndOfFrame(std::vector<std::string>* order) {
        co_await WaitForEndOfFrame();
        order->push_back("end-of-frame");
    }
    IEnumerator Fixed() {
        co_await WaitForFixedUpdate();
        // This mark is a count of fixed steps, not a frame number as in the other routines.
        marks.push_back(Time::fixedStepCount);
    }
    IEnumerator Until() {
        co_await WaitUntil([this] { return flag; });
        marks.push_back(Time::frameCount);
    }
    IEnumerator Inner() {
        // The offsets 100, 200 and 300 tell which step wrote a mark: 202 is the second step of
        // Inner, reached in frame 2.
        marks.push_back(100 + Time::frameCount);
        co_await NextFrame();
        marks.push_back(200 + Time::frameCount);
    }
    IEnumerator Outer() {
        co_await Inner();
        marks.push_back(300 + Time::frameCount);
    }
    // Never ends by itself, so it leaves a mark at its start and one for each resumption until
    // something stops it. The tests read the number of marks as proof of whether it still runs.
    IEnumerator Forever() {
        for (;;) {
            marks.push_back(Time::frameCount);
            co_await NextFrame();
        }
    }
    IEnumerator Throws() {
        // Waiting first makes the throw happen while the world resumes the task in a later step,
        // not inside StartCoroutine.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
};

struct Orderer : Component {
    std::vector<std::string>* order;
    explicit Orderer(std::vector<std::string>* o) : order(o) {}
    void Update() override { order->push_back("update"); }
};
}  // namespace

class Coroutines : public testsupport::WorldTest {
  protected:
    Tasks* t = nullptr;
    void SetUp() override {
        WorldTest::SetUp();
        // Comes before t is created so that routines start in frame 1 at time 1/60. Without it the
        // frame numbers expected in the tests would all shift.
        Step();  // frame 1
        t = GameObject::Create("t")->AddComponent<Tasks>();
    }
};

TEST_F(Coroutines, FirstStepRunsAtOnce) {
    t->StartCoroutine(t->Seconds(1));
    ASSERT_EQ(t->marks.size(), 1u);
    EXPECT_EQ(t->marks[0], 1);
}

TEST_F(Coroutines, WaitForSecondsLandsOnTheFrameItsTimeIsReached) {
    struct Case {
        double seconds;
        int64_t frame;
    };
    // Started in frame 1 at time 1/60: 0.1 s later is frame 7; zero still yields one frame.
    for (Case c : {Case{0.1, 7}, Case{0.5, 31}, Case{0.0, 2}, Case{1.0 / 60, 2}}) {
        // Each case needs the frame count to start over, and so makes its own task instead of
        // using t. For 0.5 s that gives 30 frames after frame 1, which is frame 31.
        World::Reset();
        Step();
        auto* task = GameObject::Create("t")->AddComponent<Tasks>();
        task->StartCoroutine(task->Seconds(c.seconds));
        Step(40);
        ASSERT_EQ(task->marks.size(), 2u) << c.seconds;
        EXPECT_EQ(task->marks[1], c.frame) << c.seconds;
    }
}

TEST_F(Coroutines, WaitForSecondsUsesScaledTimeAndStandsStillAtScaleZero) {
    Time::timeScale = 0;
    t->StartCoroutine(t->Seconds(0.1));
    Step(100);
    EXPECT_EQ(t->marks.size(), 1u);
    Time::timeScale = 2;
    // At scale 2 a frame adds 2/60 s of game time, so three frames make up the whole 0.1 s. The
    // 100 frames at scale 0 counted for nothing.
    Step(3);
    EXPECT_EQ(t->marks.size(), 2u);
}

TEST_F(Coroutines, NextFrameResumesOncePerFrame) {
    t->StartCoroutine(t->Frames());
    Step(3);
    EXPECT_EQ(t->marks, (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(Coroutines, EndOfFrameComesAfterUpdateOfTheSameFrame) {
    std::vector<std::string> order;
    GameObject::Create("o")->AddComponent<Orderer>(&order);
    Step();  // Start runs
    // Drops whatever the first step recorded, so that order holds a single frame.
    order.clear();
    t->StartCoroutine(t->EndOfFrame(&order));
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"update", "end-of-frame"}));
}

TEST_F(Coroutines, FixedUpdateWaitResumesOnTheNextFixedStep) {
    int64_t before = Time::fixedStepCount;
    t->StartCoroutine(t->Fixed());
    Step(3);  // 0.05 s: at least two fixed steps of 0.02 s
    // More than one fixed step passes, yet the routine waits for one only, so a single mark is
    // left.
    ASSERT_EQ(t->marks.size(), 1u);
    EXPECT_EQ(t->marks[0], before + 1);
}

TEST_F(Coroutines, WaitUntilChecksEveryFrame) {
    t->StartCoroutine(t->Until());
    Step(5);
    EXPECT_TRUE(t->marks.empty());
    t->flag = true;
    Step();
    // Frames 2 to 6 passed with the flag down; the condition is seen to hold in frame 7.
    EXPECT_EQ(t->marks, (std::vector<int64_t>{7}));
}

TEST_F(Coroutines, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    t->StartCoroutine(t->Outer());
    Step(2);
    // Inner ends in frame 2 and Outer goes on in that same frame: 202 is followed by 302, not 303.
    EXPECT_EQ(t->marks, (std::vector<int64_t>{101, 202, 302}));
}

TEST_F(Coroutines, StopOneStopAllAndStopOnDeactivationOrDestroy) {
    Coroutine a = t->StartCoroutine(t->Forever());
    EXPECT_TRUE(World::Get().IsRunning(a));
    t->StopCoroutine(a);
    EXPECT_FALSE(World::Get().IsRunning(a));
    Step();
    // The one mark comes from the start itself; the step after the stop adds none.
    EXPECT_EQ(t->marks.size(), 1u);

    t->marks.clear();
    t->StartCoroutine(t->Forever());
    t->StartCoroutine(t->Forever());
    t->StopAllCoroutines();
    Step();
    EXPECT_EQ(t->marks.size(), 2u);

    t->marks.clear();
    t->StartCoroutine(t->Forever());
    t->SetEnabled(false);
    Step();
    // One mark from the start and one from the step taken while the component was disabled.
    EXPECT_EQ(t->marks.size(), 2u) << "disabling the component alone keeps its tasks";
    t->gameObject()->SetActive(false);
    Step(3);
    EXPECT_EQ(t->marks.size(), 2u) << "deactivating the object stops them";
    EXPECT_EQ(World::Get().runningCoroutines(), 0u);

    t->gameObject()->SetActive(true);
    t->SetEnabled(true);
    t->marks.clear();
    t->StartCoroutine(t->Forever());
    Destroy(t->gameObject());
    Step(3);
    EXPECT_EQ(World::Get().runningCoroutines(), 0u);
}

TEST_F(Coroutines, AnExceptionEndsOnlyThatTaskWithALogLine) {
    t->StartCoroutine(t->Throws());
    Step(2);
    EXPECT_TRUE(Log::Contains("Exception in a stepped task of Tasks: boom"));
    EXPECT_EQ(World::Get().runningCoroutines(), 0u);
}

TEST_F(Coroutines, CannotStartOnAnInactiveObject) {
    t->gameObject()->SetActive(false);
    // Refusal shows as a handle that is not running, and the routine's body is not entered even up
    // to its first wait.
    EXPECT_FALSE(World::Get().IsRunning(t->StartCoroutine(t->Forever())));
    EXPECT_TRUE(t->marks.empty());
}

TEST_F(Coroutines, DelayedCallsOnceAndRepeatingAndCancel) {
    t->Invoke("Ping", 0.1);
    Step(10);
    // Asked for in frame 1, due 0.1 s or six frames later. The step to frame 11 shows that it does
    // not repeat.
    EXPECT_EQ(t->marks, (std::vector<int64_t>{7}));

    t->marks.clear();
    t->InvokeRepeating("Ping", 0.5, 0.25);
    EXPECT_TRUE(t->IsInvoking("Ping"));
    Step(60);  // frames 12..71: due at times 0.683, 0.933, 1.183
    // Frame 11 is at 0.183 s, so the first call is due at 0.683 s, which is frame 41; each 0.25 s
    // after that is 15 frames.
    EXPECT_EQ(t->marks, (std::vector<int64_t>{41, 56, 71}));
    t->CancelInvoke("Ping");
    EXPECT_FALSE(t->IsInvoking("Ping"));
    Step(60);
    EXPECT_EQ(t->marks.size(), 3u);

    t->Invoke("Missing", 0);
    Step();
    EXPECT_TRUE(Log::Contains("Trying to Invoke method: Tasks.Missing couldn't be called."));
}

TEST_F(Coroutines, DelayedCallsOfAFunctionKeepTheNamedOnesTimingAndGoWithTheirOwner) {
    // The same frames as the named calls above, in the same queue.
    t->InvokeAfter(0.1, [this] { t->marks.push_back(Time::frameCount); });
    Step(10);
    EXPECT_EQ(t->marks, (std::vector<int64_t>{7}));

    t->marks.clear();
    t->InvokeEvery(0.5, 0.25, [this] { t->marks.push_back(Time::frameCount); });
    EXPECT_FALSE(t->IsInvoking("")) << "a function has no name to be found by";
    Step(60);
    EXPECT_EQ(t->marks, (std::vector<int64_t>{41, 56, 71}));
    t->CancelInvoke();
    Step(60);
    EXPECT_EQ(t->marks.size(), 3u) << "CancelInvoke() cancels them too";

    int calls = 0;
    t->InvokeAfter(0.1, [&calls] { ++calls; });
    Destroy(t->gameObject());
    // Twenty frames go well past the six the call would have needed, so calls staying at 0 means
    // it was dropped, not merely late.
    Step(20);
    EXPECT_EQ(calls, 0) << "gone with the component";
}

// What a still window sleeps until: the nearest timer in real seconds, none at time scale 0.
TEST_F(Coroutines, SecondsToNextTimerIsTheNearestTaskOrDelayedCall) {
    // A negative answer stands for no timer at all, which keeps it apart from 0, a timer due now.
    EXPECT_LT(World::Get().SecondsToNextTimer(), 0) << "nothing waits for time";
    t->StartCoroutine(t->Frames());
    EXPECT_LT(World::Get().SecondsToNextTimer(), 0) << "a task waiting a frame is no timer";
    t->Invoke("Ping", 0.5);
    EXPECT_NEAR(World::Get().SecondsToNextTimer(), 0.5, 1e-6);
    t->StartCoroutine(t->Seconds(0.2));
    EXPECT_NEAR(World::Get().SecondsToNextTimer(), 0.2, 1e-6);
    Time::timeScale = 2;
    // The answer is in real seconds: 0.2 s of game time at scale 2 is 0.1 s.
    EXPECT_NEAR(World::Get().SecondsToNextTimer(), 0.1, 1e-6) << "game time runs twice as fast";
    Time::timeScale = 0;
    EXPECT_LT(World::Get().SecondsToNextTimer(), 0) << "game time stands still";
    Time::timeScale = 1;
    t->CancelInvoke("Ping");
    Step(12);  // 0.2 s: the task has resumed
    EXPECT_LT(World::Get().SecondsToNextTimer(), 0);
}
