/*
 * Checks UI animations by stepping a world frame by frame and reading back what they did to alpha,
 * scale, position and the number of running coroutines. Make builds one element with its settings
 * in place, and enabling it as the build scope closes may already start an animation, so a test
 * can check Running() before the first Step. Frame counts rest on 60 frames a second: a speed of
 * 600 units moves 10 units a frame. Where one test goes through several cases, it resets the world
 * and clears the shared parent pointer between them, so that no coroutine or object is carried
 * over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "systems/ui/UIAnimation.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

class UIAnimationTest : public testsupport::WorldTest {
  protected:
    // Made by the first Make that needs it and shared by later calls. It points into the current
    // world, so it has to be nulled after World::Reset or the next Make would attach to an object
    // of the old one.
    GameObject* parent = nullptr;

    // An element under a parent, its settings applied before it is first enabled, as a scene does.
    UIAnimation* Make(UIAnim type, const std::function<void(UIAnimation&)>& setup = {},
                      bool withParent = true) {
        // The scope lasts until Make returns, which is after setup has run. Without it the
        // component could be enabled with default settings and start the wrong animation.
        World::BuildScope scope;
        if (withParent && !parent) parent = GameObject::Create("panel");
        GameObject* obj = GameObject::Create("element", withParent ? &parent->transform() : nullptr);
        // AlphaOf and several setups fetch this Image without a null check, so each element gets
        // one.
        obj->AddComponent<Image>();
        auto* anim = obj->AddComponent<UIAnimation>();
        anim->type = type;
        if (setup) setup(*anim);
        return anim;
    }
    // Counts the coroutines of the whole world, not of one element. A test with two elements
    // therefore has to know what the other one adds.
    static size_t Running() { return World::Get().runningCoroutines(); }
    static float AlphaOf(UIAnimation* a) { return a->GetComponent<Image>()->color.a; }
    static float ScaleOf(UIAnimation* a) { return a->transform()->localScale.x; }
};

TEST_F(UIAnimationTest, EnablingPlaysKindsUpTo17AndOnlyControlsPlay18And19) {
    struct Case {
        UIAnim kind;
        bool onEnable;
    };
    for (Case c : {Case{UIAnim::scale, true}, Case{UIAnim::move_to_pos_local, true},
                   Case{UIAnim::move_to_pos_local_without_hide_par, false},
                   Case{UIAnim::check_local_and_move, false}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        World::Reset();
        parent = nullptr;
        // The target lies 500 units away, so a moving kind cannot arrive and end before its
        // coroutine is counted.
        UIAnimation* a = Make(c.kind, [](UIAnimation& x) { x.posTarget = Vector3(500, 0, 0); });
        EXPECT_EQ(Running(), c.onEnable ? 1u : 0u);
        a->RunningAnimByControll(c.kind);
        // Still one for the kinds that enabling had already started: playing by control replaces
        // the running coroutine rather than adding a second.
        EXPECT_EQ(Running(), 1u);
        // Out of range: the running kind stops and nothing starts.
        a->RunningAnimByControll(static_cast<UIAnim>(20));
        EXPECT_EQ(Running(), 0u);
        a->RunningAnim(static_cast<UIAnim>(-1));
        EXPECT_EQ(Running(), 0u);
    }
}

TEST_F(UIAnimationTest, FadeSetsEveryDescendantsAlphaKeepingItsColour) {
    GameObject* root = GameObject::Create("root");
    GameObject* bare = GameObject::Create("bare", &root->transform());
    // Placed two levels down, below an object with nothing to fade, to show that Fade goes on
    // through such objects.
    auto* img = GameObject::Create("img", &bare->transform())->AddComponent<Image>();
    img->color = Color(1, 0, 0, 1);
    auto* txt = GameObject::Create("txt", &root->transform())->AddComponent<Text>();
    // Starts at 0.3 so that the check for 0.4 tells setting from multiplying, which would give
    // 0.12.
    txt->color = Color(0, 0, 1, 0.3f);
    GameObject* both = GameObject::Create("both", &root->transform());
    auto* bothImg = both->AddComponent<Image>();
    bothImg->color = Color(0, 1, 0, 1);
    auto* bothTxt = both->AddComponent<Text>();
    bothTxt->color = Color(0.5f, 0.5f, 0.5f, 1);

    UIAnimation::Fade(&root->transform(), 0.4f);
    EXPECT_EQ(img->color, Color(1, 0, 0, 0.4f));
    EXPECT_EQ(txt->color, Color(0, 0, 1, 0.4f));
    // One object with both: the text's colour goes to both.
    EXPECT_EQ(bothImg->color, Color(0.5f, 0.5f, 0.5f, 0.4f));
    EXPECT_EQ(bothTxt->color, Color(0.5f, 0.5f, 0.5f, 0.4f));
    UIAnimation::Fade(&root->transform(), 1.5f);  // written as it is
    EXPECT_FLOAT_EQ(img->color.a, 1.5f);
}

TEST_F(UIAnimationTest, FadeInOutDipsToValueScaleAndBackIn80PercentOfTimeAlive) {
    UIAnimation* a = Make(UIAnim::fade_in_out);
    float lowest = 1;
    double endedAt = -1;
    // The cap of 200 frames, about 3.3 seconds, ends the test if the fade never does; endedAt then
    // stays at -1 and the last check fails.
    for (int f = 0; f < 200 && endedAt < 0; ++f) {
        Step();
        lowest = std::min(lowest, AlphaOf(a));
        if (Running() == 0) endedAt = Time::time;
    }
    // Going from 1 to 0.2 and back is 1.6 of alpha in 1.6 seconds, about 0.017 a frame at an even
    // pace. The tolerance of 0.021 thus allows for one frame of overshoot or shortfall.
    EXPECT_NEAR(lowest, 0.2f, 0.021f);
    EXPECT_NEAR(AlphaOf(a), 1.f, 0.021f);
    EXPECT_NEAR(endedAt, 0.8 * 2, 0.05);
}

TEST_F(UIAnimationTest, ScaleFromGrowsFromValueScaleToItsOwnScaleInAThirdOfTimeAlive) {
    UIAnimation* a = Make(UIAnim::scaleFrom);
    EXPECT_FLOAT_EQ(ScaleOf(a), 0.2f + 0.024f);  // the first step ran at once
    // At 0.024 a step, the first step and these 30 give 0.2 + 31 * 0.024 = 0.944, still short of
    // 1. The 34th step would pass it, so 12 more frames are enough, and the exact comparison then
    // shows that the scale is set to 1 and not left past it.
    Step(30);
    EXPECT_LT(ScaleOf(a), 1.f);
    Step(12);
    EXPECT_EQ(ScaleOf(a), 1.f);
    EXPECT_EQ(Running(), 0u);
}

// A resting pulse breathes its swings, stands still at its own size until a press, and a press
// while it breathes gives it its swings anew; without restAfter it never rests.
TEST_F(UIAnimationTest, APulseRestsAfterItsSwingsUntilTheNextPress) {
    auto pulse = [this](int restAfter) {
        return Make(UIAnim::scale, [restAfter](UIAnimation& x) {
            x.valueScale = 0.05f;
            x.speedMove = 3;
            x.timeAlive = 2;  // 0.00125 a frame: a whole swing with its turns, 164 frames
            x.restAfter = restAfter;
        });
    };
    // Frames until the scale stays at 1 for a second (-1: it never did within `limit` frames).
    auto framesToRest = [](UIAnimation* a, int limit) {
        int atOne = 0;
        for (int f = 1; f <= limit; ++f) {
            Step();
            const float s = ScaleOf(a);
            EXPECT_GE(s, 0.948f);  // the turn comes a step past the swing
            EXPECT_LE(s, 1.052f);
            // A swing also passes through 1 on its way, so one frame at 1 proves nothing. Any
            // other value restarts the count, and only 60 in a row count as rest.
            atOne = s == 1.f ? atOne + 1 : 0;
            // Gives the frame at which the run began: if the 60th frame at 1 is frame 387, rest
            // started at 387 - 59 = 328.
            if (atOne == 60) return f - 59;
        }
        return -1;
    };
    constexpr int kSwing = 164;
    World::Get().AddSystem(&Input::Get());
    UIAnimation* endless = pulse(0);
    EXPECT_EQ(framesToRest(endless, 1000), -1);
    World::Reset();
    parent = nullptr;

    UIAnimation* a = pulse(2);
    // Two swings of 164 frames make 328; the margin of 3 covers the frames spent on the turns.
    EXPECT_NEAR(framesToRest(a, 1000), 2 * kSwing, 3);
    Step(600);
    EXPECT_EQ(ScaleOf(a), 1.f);
    EXPECT_EQ(Running(), 1u);  // waiting, not ended: a press wakes it
    Input::Get().QueueKey(KeyCode::Space);
    Step(2);
    EXPECT_GT(ScaleOf(a), 1.f);
    Step(200);  // in its second swing: a tap makes it the first of two again
    Input::Get().QueuePointerDown(Vector3(1, 1, 0));
    Input::Get().QueuePointerUp(Vector3(1, 1, 0));
    // 202 frames have passed since the key press, so the second swing, frames 165 to 328, is under
    // way. Counting it as the first of two puts rest at the end of the third, 492 frames after the
    // press and 290 from here.
    EXPECT_NEAR(framesToRest(a, 1000), 3 * kSwing - 202, 3);
}

TEST_F(UIAnimationTest, RotateNeedsIsLoopAtEveryStep) {
    UIAnimation* still = Make(UIAnim::rotate);
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(still->transform()->localRotationZ, 0.f);

    UIAnimation* spin = Make(UIAnim::rotate, [](UIAnimation& x) {
        x.isLoop = true;
        x.speedMove = 3;
    });
    Step(4);
    const float angle = spin->transform()->localRotationZ;
    EXPECT_FLOAT_EQ(angle, 3 * 5);  // the first step and one per frame
    // Cleared in the middle of a run: the next step has to see it and end before turning further,
    // which is why the angle must stay exactly as it was.
    spin->isLoop = false;
    Step(3);
    EXPECT_EQ(Running(), 0u);
    EXPECT_FLOAT_EQ(spin->transform()->localRotationZ, angle);
}

TEST_F(UIAnimationTest, MoveToLocalSlidesInFromTargetToTheCapturedPlace) {
    UIAnimation* a = Make(UIAnim::move_to_local, [](UIAnimation& x) {
        x.transform()->localPosition = Vector3(10, 20, 0);
        x.posTarget = Vector3(-90, 20, 0);
        // The slide covers 100 units, from -90 to 10, so it needs 10 frames. The 12 stepped at the
        // end leave room for that.
        x.speedMove = 600;  // 10 units per frame
    });
    EXPECT_EQ(ScaleOf(a), 0.f);  // hidden until the place is known
    Step();
    EXPECT_TRUE(a->isCheckLocalPos());
    EXPECT_EQ(a->originPosition(), Vector3(10, 20, 0));
    Step();
    EXPECT_EQ(ScaleOf(a), 1.f);
    // Still left of zero just after it is shown, so the slide began at posTarget and not at the
    // captured place.
    EXPECT_LT(a->transform()->localPosition.x, 0.f);
    Step(12);
    EXPECT_EQ(a->transform()->localPosition, Vector3(10, 20, 0));
    EXPECT_EQ(Running(), 0u);
}

TEST_F(UIAnimationTest, MoveAndFadeOutResumesFromWhereItWasLeftAndHidesItself) {
    UIAnimation* a = Make(UIAnim::move_and_fade_out, [](UIAnimation& x) {
        x.posTarget = Vector3(8, 0, 0);
        x.timeAlive = 1;
    });
    Step(5);
    const float leftAt = a->transform()->position().x;
    EXPECT_GT(leftAt, 0.5f);
    a->gameObject()->SetActive(false);
    Step(5);
    // Deactivating stops the movement but does not send the element home. The position it keeps is
    // where the next enable takes up the move.
    EXPECT_EQ(a->transform()->position().x, leftAt);
    a->gameObject()->SetActive(true);
    Step();
    EXPECT_GT(a->transform()->position().x, leftAt);
    // Four seconds against a timeAlive of one, ample for the rest of the move and the fade.
    Step(240);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->transform()->localPosition, Vector3::zero());  // back home, hidden
}

TEST_F(UIAnimationTest, KindsThatHideTheParentHideItOnArrivalAndDoNothingOnARoot) {
    for (UIAnim kind : {UIAnim::move_and_scale_to_zezo, UIAnim::move_to_pos_local}) {
        SCOPED_TRACE(static_cast<int>(kind));
        World::Reset();
        parent = nullptr;
        auto setup = [](UIAnimation& x) {
            x.posTarget = Vector3(30, 0, 0);
            x.speedMove = 600;
        };
        UIAnimation* child = Make(kind, setup);
        Step(30);
        EXPECT_FALSE(parent->activeSelf());
        EXPECT_EQ(child->transform()->localPosition, Vector3::zero());

        UIAnimation* root = Make(kind, setup, false);
        // The child lives in the same world, so zero here means both that its coroutine has ended
        // and that the root never started one.
        EXPECT_EQ(Running(), 0u);
        Step(30);
        EXPECT_TRUE(root->gameObject()->activeSelf());
        EXPECT_EQ(root->transform()->localPosition, Vector3::zero());
    }
}

// A duration that cannot be divided by sends a kind to its end state instead of spinning or
// filling the element with NaN.
TEST_F(UIAnimationTest, UnusableTimeAliveJumpsToTheEndState) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        UIAnim kind;
        float alpha;  // expected alpha at the end; the element starts at 0.5
        float scale;
        bool active;
    };
    const Case cases[] = {
        {UIAnim::scale, 0.5f, 1, true},
        {UIAnim::vibrate, 0.5f, 1, true},
        {UIAnim::scale_vibrate, 0.5f, 1, true},
        {UIAnim::move_and_fade_out_same_time, 0, 1, false},
        {UIAnim::move_and_fade_in_same_time, 1, 1, true},
        {UIAnim::fade_out, 0, 1, true},
        {UIAnim::fade_in, 1, 1, true},
        {UIAnim::fade_in_out, 1, 1, true},
        {UIAnim::scaleFrom, 0.5f, 1, true},
        {UIAnim::scaleFrom2, 0.5f, 1, true},
    };
    // Each value slips past a different simple guard: 0 passes a check for negatives, NaN makes
    // every ordering comparison false, and infinity is greater than zero.
    for (float bad : {0.f, -1.f, nan, inf}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " timeAlive " + std::to_string(bad));
            World::Reset();
            parent = nullptr;
            UIAnimation* a = Make(c.kind, [&](UIAnimation& x) {
                x.timeAlive = bad;
                // Looping makes the case harder: a pass that takes no time and repeats would never
                // end, so the kind has to stop in spite of isLoop.
                x.isLoop = true;
                x.GetComponent<Image>()->color.a = 0.5f;
            });
            Step(3);
            EXPECT_EQ(Running(), 0u);
            EXPECT_FLOAT_EQ(AlphaOf(a), c.alpha);
            EXPECT_FLOAT_EQ(ScaleOf(a), c.scale);
            EXPECT_EQ(a->gameObject()->activeSelf(), c.active);
        }
    }
}

TEST_F(UIAnimationTest, ALoopingDipThatCannotDipStillGivesBackEveryFrame) {
    UIAnimation* a = Make(UIAnim::fade_in_out, [](UIAnimation& x) {
        // The dip runs from alpha 1 down to valueScale, so with 1 it has no distance to cover and
        // both halves are over at once.
        x.valueScale = 1;
        x.isLoop = true;
    });
    Step(10);  // would never return if a pass could run without waiting
    EXPECT_EQ(Running(), 1u);
    EXPECT_EQ(AlphaOf(a), 1.f);
}

TEST_F(UIAnimationTest, LoopingSlidesWaitAFrameBeforeTheyMoveAgain) {
    UIAnimation* a = Make(UIAnim::move_to_local_zero, [](UIAnimation& x) {
        x.transform()->localPosition = Vector3(20, 0, 0);
        x.speedMove = 600;
        x.isLoop = true;
    });
    // The setup gave no target: on being enabled this kind stored its starting place there, and a
    // loop needs it to begin again.
    EXPECT_EQ(a->posTarget, Vector3(20, 0, 0));
    bool sawZero = false, sawStartAgain = false;
    for (int f = 0; f < 20; ++f) {
        Step();
        const Vector3 p = a->transform()->localPosition;
        if (p == Vector3::zero()) sawZero = true;
        // Counts only after zero has been reached, otherwise the first pass, which starts at 20,
        // would satisfy it. At 10 units a frame a pass takes about two frames, so 20 frames hold
        // several.
        if (sawZero && p.x > 5) sawStartAgain = true;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawStartAgain);
    EXPECT_TRUE(a->gameObject()->activeSelf());
}

}  // namespace
