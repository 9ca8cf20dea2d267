/*
 * Drives small UI and effect components frame by frame in a test world: each test builds objects,
 * queues pointer or key input where it needs some, and calls Step before reading sorting layers,
 * the log or the object list. Queued input takes effect in the next Step, and delays are counted
 * at 60 frames to the second. One fixture connects the shared Input and PointerDispatch to the
 * world and disconnects them afterwards; a second builds on it with a seeded random generator and
 * a bubble template.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/PointerDispatch.h"
#include "systems/ui/SingleVireoLayer.h"
#include "systems/ui/dsfd.h"
#include "systems/ui/layer_no_particle.h"
#include "systems/ui/sdsadasdasd.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

class EffectsTest : public testsupport::WorldTest {
  protected:
    void SetUp() override {
        // The base fixture goes first because the system added next needs its world; TearDown
        // undoes the steps in front of the base's own.
        WorldTest::SetUp();
        World::Get().AddSystem(&Input::Get());
        Input::Get().SetPointerListener(&PointerDispatch::Get());
    }
    void TearDown() override {
        World::Get().RemoveSystem(&Input::Get());
        Input::Get().SetPointerListener(nullptr);
        WorldTest::TearDown();
    }
    // Keeps the three number lines in log order and drops everything else, so exact comparisons
    // don't break when something unrelated logs.
    static std::vector<std::string> NumberLines() {
        std::vector<std::string> out;
        for (auto& l : Log::Lines())
            if (l == "11" || l == "22" || l == "33") out.push_back(l);
        return out;
    }
};

// A SpriteRenderer and a Canvas are handled alike; an object with neither gets a log line naming
// it.
TEST_F(EffectsTest, LayerNoParticleMovesItsRendererToEndvideo1) {
    GameObject* sprite = GameObject::Create("sprite");
    auto* sr = sprite->AddComponent<SpriteRenderer>();
    sprite->AddComponent<layer_no_particle>();
    GameObject* panel = GameObject::Create("panel");
    auto* canvas = panel->AddComponent<Canvas>();
    panel->AddComponent<layer_no_particle>();
    GameObject* bare = GameObject::Create("bare");
    bare->AddComponent<layer_no_particle>();
    Step();
    EXPECT_EQ(sr->sortingLayerName, "endvideo1");
    EXPECT_EQ(canvas->sortingLayerName, "endvideo1");
    EXPECT_TRUE(Log::Contains("layer_no_particle on 'bare' has no renderer to put on \"endvideo1\""));
}

TEST_F(EffectsTest, PressRaisesTheOpenedDropDownList200msLater) {
    GameObject::Create("settings")->AddComponent<SingleVireoLayer>();
    GameObject* list = GameObject::Create("Dropdown List");
    auto* canvas = list->AddComponent<Canvas>();
    Step();
    Input::Get().QueuePointerDown(Vector3(10, 10, 0));
    Step();  // pressed: the task starts
    // Eleven frames after the press is about 0.183 s, just short of the delay; the next Step makes
    // it 12 / 60 = 0.2 s.
    Step(11);
    EXPECT_EQ(canvas->sortingLayerName, "Default");
    Step();  // 0.2 s after the press
    EXPECT_EQ(canvas->sortingLayerName, "text");
    EXPECT_EQ(canvas->sortingOrder, 6);

    // Held down is not a new press; without an open list nothing happens.
    canvas->sortingLayerName = "Default";
    list->SetActive(false);
    Step(20);
    Input::Get().QueuePointerUp(Vector3(10, 10, 0));
    Step();
    Input::Get().QueuePointerDown(Vector3(10, 10, 0));
    // Twenty frames outlast the 12-frame delay, so the task of this second press has come due by
    // the check, and the inactive list has kept its layer.
    Step(20);
    EXPECT_EQ(canvas->sortingLayerName, "Default");
}

// The real drop-down's list, opened by a tap, is the one raised; its blocker stays just below it,
// and sadsa reads the selection.
TEST_F(EffectsTest, TheDropDownsOwnListIsRaisedWithItsBlockerAndSadsaLogsTheSelection) {
    auto* cam = GameObject::Create("Main Camera");
    cam->transform().localPosition = {0, 0, -10};
    cam->AddComponent<Camera>()->orthographicSize = 9.6f;
    GameObject* root = GameObject::Create("Canvas");
    // The scale turns 1080 x 1920 canvas units into 10.8 x 19.2 world units, and an orthographic
    // size of 9.6 is half that height, so the canvas fills the view from top to bottom.
    root->transform().localScale = {0.01f, 0.01f, 0.01f};
    root->transform().sizeDelta = {1080, 1920};
    root->AddComponent<Canvas>();
    GameObject* go = GameObject::Create("Dropdown", &root->transform());
    go->transform().sizeDelta = {400, 100};
    go->AddComponent<Image>();
    auto* dd = go->AddComponent<Dropdown>();
    dd->options = {"a", "b", "c"};
    auto* layer = go->AddComponent<SingleVireoLayer>();
    layer->Dropdownobj = dd;
    Step();
    Vector3 at = Camera::main()->WorldToScreenPoint(go->transform().position());
    Input::Get().QueuePointerDown(at);
    Step();
    Input::Get().QueuePointerUp(at);
    // The release is handled in the first of these 13 frames and opens the list; the raise comes
    // due 12 frames after the press, when the list is already there to be found.
    Step(13);
    GameObject* list = GameObject::Find(Dropdown::kListName);
    GameObject* blocker = GameObject::Find("Blocker");
    ASSERT_TRUE(list && blocker);
    EXPECT_EQ(list->GetComponent<Canvas>()->sortingLayerName, "text");
    EXPECT_EQ(list->GetComponent<Canvas>()->sortingOrder, 6);
    EXPECT_EQ(blocker->GetComponent<Canvas>()->sortingLayerName, "text");
    EXPECT_EQ(blocker->GetComponent<Canvas>()->sortingOrder, 5);

    dd->SetValue(2);
    // Cleared after the value is set, so the log holds just what sadsa writes: the index 2, not
    // the option text "c".
    Log::Clear();
    layer->sadsa();
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"2"}));
}

TEST_F(EffectsTest, QTwiceWithinThreeSecondsLogs33Once) {
    GameObject::Create("tester")->AddComponent<sdsadasdasd>();
    Step();
    Input::Get().QueueKey(KeyCode::Q);
    Step();
    Step(60);
    Input::Get().QueueKey(KeyCode::Q);
    Step();
    EXPECT_EQ(NumberLines(), (std::vector<std::string>{"22", "11", "22", "11"}));
    // The first press would be due 180 frames after it, which is 119 frames after the second.
    // Nothing new at 179 frames shows that the second press restarted the wait, and frame 180
    // brings the single "33".
    Step(60 * 3 - 1);
    EXPECT_EQ(NumberLines().size(), 4u);
    Step();
    EXPECT_EQ(NumberLines(), (std::vector<std::string>{"22", "11", "22", "11", "33"}));
}

class BubbleTest : public EffectsTest {
  protected:
    Template bubble{"bubble", [] { return GameObject::Create("bubble"); }};
    dsfd* gen = nullptr;
    void SetUp() override {
        EffectsTest::SetUp();
        // A fixed seed makes the random positions the same on each run.
        Random::InitState(7);
        gen = GameObject::Create("dsfd")->AddComponent<dsfd>();
        // The generator holds a pointer to the fixture's template, so the template has to live as
        // long as bubbles are being made.
        gen->clone = &bubble;
    }
    size_t Bubbles() const {
        size_t n = 0;
        for (auto& o : World::Get().objects()) n += o->name == "bubble";
        return n;
    }
};

TEST_F(BubbleTest, BubblesLandInsideTheSquareAtLeastRadiusApart) {
    for (int i = 0; i < 6; ++i) gen->GenerateBubble();
    // A call may fail to place a bubble, so the count is not fixed at six; fewer than two would
    // leave the pair check below with nothing to compare.
    ASSERT_GE(gen->bubbleList.size(), 2u);
    for (size_t i = 0; i < gen->bubbleList.size(); ++i) {
        Vector3 a = gen->bubbleList[i]->transform().position();
        EXPECT_LE(std::abs(a.x), 4.f);
        EXPECT_LE(std::abs(a.y), 4.f);
        EXPECT_EQ(a.z, 0.f);
        for (size_t j = 0; j < i; ++j) {
            Vector3 b = gen->bubbleList[j]->transform().position();
            EXPECT_GE(Vector2(a.x - b.x, a.y - b.y).magnitude(), 2.f);
        }
    }
}

// A bubble at the centre with a huge radius-equivalent crowd: surround the square so every
// candidate is near one, then clear the crowd and see the single-attempt rule.
TEST_F(BubbleTest, TenMissesGiveUpAndLaterPressesTryOnceUntilOneLands) {
    // Bubbles on a 1.5 grid leave no point of the square 2 or more away from all of them.
    for (float x = -4; x <= 4.01f; x += 1.5f)
        for (float y = -4; y <= 4.01f; y += 1.5f)
            gen->bubbleList.emplace_back(Instantiate(bubble, Vector3(x, y, 0)));
    // Six values per axis, -4 to 3.5, make 36 bubbles. The middle of a grid cell is the farthest
    // spot from its corners, about 1.06, well under 2.
    const size_t crowd = gen->bubbleList.size();
    Log::Clear();
    gen->GenerateBubble();
    // One call retries by itself until the count of misses reaches 10. The count is kept between
    // calls, which is why the next press gets a single try.
    EXPECT_EQ(gen->failedAttempts(), 10);
    EXPECT_EQ(gen->bubbleList.size(), crowd);
    EXPECT_GE(Log::Lines().size(), 10u);  // each close distance is logged
    gen->GenerateBubble();
    EXPECT_EQ(gen->failedAttempts(), 11);  // one more attempt only

    // Destroyed bubbles leave empty entries that no longer crowd anyone.
    for (auto& b : gen->bubbleList) Destroy(b.get());
    Step();
    gen->GenerateBubble();
    // A landing resets the count, so later calls have their full run of tries again. The emptied
    // entries stay in the list, giving 36 + 1, while the world holds one bubble.
    EXPECT_EQ(gen->failedAttempts(), 0);
    EXPECT_EQ(gen->bubbleList.size(), crowd + 1);
    EXPECT_EQ(Bubbles(), 1u);
}

TEST_F(BubbleTest, PKeyGeneratesABubble) {
    Step();
    Input::Get().QueueKey(KeyCode::Q);
    Step();
    // Q leaves the world without bubbles, which also shows that the template itself does not count
    // as one.
    EXPECT_EQ(Bubbles(), 0u);
    Input::Get().QueueKey(KeyCode::P);
    Step();
    EXPECT_EQ(Bubbles(), 1u);
}

}  // namespace
