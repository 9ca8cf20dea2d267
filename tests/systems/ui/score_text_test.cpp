/*
 * Follows a score text through its life: taken from a pool, placed, faded while it drifts one unit
 * down, and returned to the pool by itself. Opacity falls by 5 out of 255 per tick, so a full fade
 * takes 51 ticks, and the waits are counted against that. Init starts a fade only when none is
 * running, and a text switched off by its pool keeps its fade state for the next hand-out.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "systems/ui/PoolsControll.h"
#include "systems/ui/Scrpit_Text.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

constexpr float kGrey = 114.f / 255.f;

class ScoreTextTest : public testsupport::WorldTest {
  protected:
    Template scoreText{"txtIntRUn", [] { return Scrpit_Text::Build(); }};
    PoolsControll* reg = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        // The scope lasts to the end of SetUp, so poolPrefs is filled before the registry wakes
        // and makes its pools.
        World::BuildScope scope;
        reg = GameObject::Create("PoolsControll")->AddComponent<PoolsControll>();
        reg->poolPrefs = {&scoreText};
    }
    // What the score code does: take one, place it, Init, then set its string.
    Scrpit_Text* Show(Vector3 at, int points) {
        GameObject* obj = PoolsControll::GetObjectPool(scoreText);
        // A reused text still lies where its last use ended, so it has to be placed anew.
        obj->transform().SetPosition(at);
        auto* t = obj->GetComponent<Scrpit_Text>();
        t->Init(at);
        t->txtMesh->text = "+" + std::to_string(points);
        return t;
    }
    Pool* pool() { return reg->FindPool(&scoreText); }
};

TEST_F(ScoreTextTest, DriftsOneUnitDownWhileFadingOver51TicksThenGoesBackToItsPool) {
    const Vector3 at(1.5f, 2, 0);
    Scrpit_Text* t = Show(at, 16);
    ASSERT_NE(t->txtMesh, nullptr);
    EXPECT_EQ(t->txtMesh->text, "+16");
    EXPECT_EQ(t->txtMesh->color, Color(kGrey, kGrey, kGrey, 1));
    EXPECT_EQ(t->targetPosition, Vector3(1.5f, 1, 0));

    float lastY = at.y;
    for (int tick = 1; tick <= 50; ++tick) {
        Step();
        SCOPED_TRACE(tick);
        float y = t->transform()->position().y;
        EXPECT_LT(y, lastY);
        lastY = y;
        // Tick 1 gives 250/255 and tick 50 gives 5/255, the last visible value; tick 51 below
        // reaches 0 and triggers the return.
        EXPECT_NEAR(t->txtMesh->color.a, (255.f - 5 * tick) / 255.f, 1e-6);
        ASSERT_TRUE(t->gameObject()->activeSelf());
    }
    Step();
    EXPECT_FALSE(t->animating());
    EXPECT_FALSE(t->gameObject()->activeSelf());
    EXPECT_TRUE(pool()->IsReady(t->gameObject()));
    EXPECT_EQ(t->txtMesh->color.a, 0.f);
    EXPECT_NEAR(t->transform()->position().y, 1.f, 0.01f);
    EXPECT_FLOAT_EQ(t->transform()->position().x, 1.5f);

    // Counted before the second Show to prove that it reuses the text. With the fade over, Init
    // takes effect again and puts the opacity back to full.
    const size_t objects = World::Get().objects().size();
    Scrpit_Text* again = Show(Vector3(-1, 0, 0), 32);
    EXPECT_EQ(again, t);
    EXPECT_TRUE(again->animating());
    EXPECT_EQ(again->txtMesh->color.a, 1.f);
    EXPECT_EQ(World::Get().objects().size(), objects);
}

TEST_F(ScoreTextTest, StartPutsItsCanvasOnTheTextLayer) {
    Template plain{"plain", [] {
                       GameObject* obj = GameObject::Create("plain");
                       obj->AddComponent<Canvas>();  // "Default"
                       obj->AddComponent<Text>();
                       obj->AddComponent<Scrpit_Text>();
                       return obj;
                   }};
    GameObject* obj = PoolsControll::GetObjectPool(plain);
    Step();
    EXPECT_EQ(obj->GetComponent<Canvas>()->sortingLayerName, "text");
    EXPECT_EQ(obj->GetComponent<Scrpit_Text>()->txtMesh, obj->GetComponent<Text>());
}

TEST_F(ScoreTextTest, InitWhileAnimatingIsIgnored) {
    Scrpit_Text* t = Show(Vector3(0, 0, 0), 16);
    Step(10);
    const Vector3 pos = t->transform()->position();
    const float alpha = t->txtMesh->color.a;
    t->Init(Vector3(5, 5, 0));
    EXPECT_EQ(t->transform()->position(), pos);
    EXPECT_EQ(t->txtMesh->color.a, alpha);
    EXPECT_EQ(t->targetPosition, Vector3(0, -1, 0));
    // 10 + 41 = 51 ticks from the first Init: the ignored one didn't restart the fade.
    Step(41);
    EXPECT_TRUE(pool()->IsReady(t->gameObject()));
}

// Back in the pool before its fade ended (a hidden text leaving the screen): it keeps fading
// towards its old target from wherever the next caller puts it, and ignores that caller's Init.
TEST_F(ScoreTextTest, TextReturnedMidFadeResumesItsOldFadeWhenHandedOutAgain) {
    Scrpit_Text* t = Show(Vector3(0, 0, 0), 16);
    t->poolType = PoolType::hidden;
    Step(20);
    // 20 ticks have brought the opacity to 255 - 100 = 155. The hidden type is what makes the
    // visibility report return the text.
    t->OnBecameInvisible();
    EXPECT_TRUE(pool()->IsReady(t->gameObject()));
    EXPECT_TRUE(t->animating());
    Step(5);  // asleep: no fade
    EXPECT_FLOAT_EQ(t->opacity(), 155);

    Scrpit_Text* again = Show(Vector3(4, 4, 0), 64);
    ASSERT_EQ(again, t);
    EXPECT_EQ(t->transform()->position(), Vector3(4, 4, 0));
    EXPECT_EQ(t->targetPosition, Vector3(0, -1, 0));
    // 155 / 5 = 31 ticks remain: after 30 the opacity is 5 and the text is still active, and the
    // next tick ends the fade.
    Step(30);
    EXPECT_TRUE(t->gameObject()->activeSelf());
    Step();
    EXPECT_FALSE(t->gameObject()->activeSelf());
    EXPECT_LT(t->transform()->position().x, 0.5f);  // drifted most of the way to the old target
}

// Through the renderer's visibility reports: a hidden text that drifts off the screen goes home,
// a scripts one is left where it is.
TEST_F(ScoreTextTest, OnlyHiddenTextsLeavingTheCameraViewGoBackToThePool) {
    // Renderer sends the visibility reports and is registered for this test alone; it is removed
    // again before the checks. A failing ASSERT between the two would leave the test early and
    // skip the removal.
    World::Get().AddSystem(&Renderer::Get());
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    Scrpit_Text* hidden = Show(Vector3(0, 0, 0), 16);
    Scrpit_Text* scripted = Show(Vector3(1, 0, 0), 32);
    hidden->poolType = PoolType::hidden;
    Step(2);
    EXPECT_TRUE(hidden->gameObject()->activeSelf());
    hidden->transform()->SetPosition(Vector3(0, 30, 0));
    // The target moves along with the text, since otherwise the drift would pull it back towards
    // the view.
    hidden->targetPosition = Vector3(0, 30, 0);
    scripted->transform()->SetPosition(Vector3(1, 30, 0));
    scripted->targetPosition = Vector3(1, 30, 0);
    Step();
    World::Get().RemoveSystem(&Renderer::Get());
    EXPECT_TRUE(pool()->IsReady(hidden->gameObject()));
    EXPECT_TRUE(pool()->IsContain(scripted->gameObject()));
    EXPECT_TRUE(scripted->gameObject()->activeSelf());
}

}  // namespace
