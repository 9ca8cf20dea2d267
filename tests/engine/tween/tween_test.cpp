/*
 * Moves, scales and fades objects over fixed numbers of frames and checks the end state, the
 * callbacks and the number of tweens left. The tween system is added to the world, so Step drives
 * it; 30 steps make half a second. Tweens are started by static calls, set up by chained setters,
 * and tied to an object, through which they are counted and killed.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {
struct Receiver : Component {
    std::vector<std::string> got;
    Receiver() {
        // Records the parameter's name, or "none" for a null one, so a test sees both the call and
        // what it carried.
        RegisterMethod("Arrived", Method([this](GameObject* p) { got.push_back(p ? p->name : "none"); }));
    }
};
}  // namespace

class TweenTest : public testsupport::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        World::Get().AddSystem(&Tween::Get());
    }
    void TearDown() override {
        World::Get().RemoveSystem(&Tween::Get());
        WorldTest::TearDown();
    }
};

TEST_F(TweenTest, EasingCurvesStartAtZeroAndEndAtOne) {
    for (Ease e : {Ease::Linear, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::OutExpo, Ease::InExpo,
                   Ease::OutQuad, Ease::OutBack}) {
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6);
    }
    EXPECT_NEAR(Evaluate(Ease::InCubic, 0.5f), 0.125f, 1e-6);
    // The curve is 1 - 2^(-10t): at one half, 2^-5 is 1/32.
    EXPECT_NEAR(Evaluate(Ease::OutExpo, 0.5f), 1 - 1 / 32.f, 1e-6);
}

TEST_F(TweenTest, MoveLandsExactlyAndCallsTheNamedMethodWithItsParameter) {
    auto* coin = GameObject::Create("coin");
    auto* wallet = GameObject::Create("wallet");
    auto* rx = wallet->AddComponent<Receiver>();
    Tween::Move(coin, {3, 4}, 0.5f).setEase(Ease::InCubic).setOnComplete(wallet, "Arrived", coin);
    // Halfway in time the cubic curve is at 0.125, so x is about 0.375 of 3.
    Step(15);
    EXPECT_LT(coin->transform().position().x, 1.0f) << "ease-in starts slowly";
    EXPECT_TRUE(rx->got.empty());
    Step(15);
    EXPECT_EQ(coin->transform().position(), (Vector3{3, 4}));
    EXPECT_EQ(rx->got, (std::vector<std::string>{"coin"}));
    EXPECT_FALSE(Tween::IsTweening(coin));
}

TEST_F(TweenTest, SpeedSetsTheDurationFromTheDistanceAfterTheDelay) {
    auto* o = GameObject::Create("o");
    bool done = false;
    // 6 units at speed 6 take 1 second, 60 frames, after 30 of delay. At frame 89 it is not done,
    // at 91 it is; frame 90 is left open to rounding.
    Tween::Move(o, {6, 0}, 0).setSpeed(6).setDelay(0.5f).setOnComplete([&] { done = true; });
    Step(30);
    EXPECT_EQ(o->transform().position(), (Vector3{0, 0})) << "nothing moves during the delay";
    Step(59);
    EXPECT_FALSE(done);
    Step(2);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, MoveByScaleAndFade) {
    auto* o = GameObject::Create("o");
    o->transform().localPosition = {1, 1};
    auto* img = o->AddComponent<Image>();
    Tween::MoveBy(o, {0, 2}, 0.2f);
    Tween::Scale(o, {2, 2, 1}, 0.2f);
    Tween::Fade(o, 0, 0.2f);
    // 0.2 seconds are 12 frames; one more absorbs rounding of the time sum.
    Step(13);
    EXPECT_EQ(o->transform().localPosition, (Vector3{1, 3}));
    EXPECT_EQ(o->transform().localScale, (Vector3{2, 2, 1}));
    EXPECT_FLOAT_EQ(img->color.a, 0);
}

TEST_F(TweenTest, KillStopsEveryTweenOfTheObjectWithoutCompletion) {
    auto* o = GameObject::Create("o");
    bool done = false;
    Tween::Move(o, {5, 0}, 1).setOnComplete([&] { done = true; });
    Tween::Scale(o, {3, 3, 3}, 1);
    Step(10);
    Tween::Kill(o);
    // Taken mid-way, so it shows that the kill neither finishes the move nor lets it run on.
    Vector3 at = o->transform().position();
    Step(100);
    EXPECT_FALSE(done);
    EXPECT_EQ(o->transform().position(), at);
    EXPECT_EQ(Tween::CountOf(o), 0);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweens) {
    auto* o = GameObject::Create("o");
    Tween::Move(o, {5, 0}, 1);
    Destroy(o);
    Step(2);
    EXPECT_EQ(Tween::CountOf(o), 0);
}
