// Drags, the scroll view, its mask and the drop-down, through the same input path as the window
// and scripts: queued pointer downs, moves and ups.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/PointerDispatch.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// Drives scrolling, masking and the drop-down with queued pointer events, then checks where the
// content ends up and which buttons logged a click. The fixture puts Input, Tween and UiSystem
// into the world, makes PointerDispatch the pointer listener and builds one camera and one canvas.
// Tests place widgets in canvas units, get screen points from At, queue a down, moves and an up,
// and run Step for the frames that deliver them. Buttons write their names to log, so an empty log
// means that no click got through. ScrollEdgeTest repeats one drag for each movement type.
class ScrollViewTest : public testsupport::WorldTest {
  protected:
    Transform* canvas = nullptr;
    std::vector<std::string> log;

    // TearDown undoes each registration made here, so a system added here needs its counterpart
    // there.
    void SetUp() override {
        WorldTest::SetUp();
        World::Get().AddSystem(&Input::Get());
        Input::Get().SetPointerListener(&PointerDispatch::Get());
        World::Get().AddSystem(&Tween::Get());
        World::Get().AddSystem(&UiSystem::Get());
        auto* cam = GameObject::Create("Main Camera");
        cam->transform().localPosition = {0, 0, -10};
        cam->AddComponent<Camera>()->orthographicSize = 9.6f;
        auto* go = GameObject::Create("Canvas");
        go->transform().localScale = {0.01f, 0.01f, 0.01f};
        go->transform().sizeDelta = {1080, 1920};
        go->AddComponent<Canvas>();
        canvas = &go->transform();
    }
    void TearDown() override {
        World::Get().RemoveSystem(&Input::Get());
        Input::Get().SetPointerListener(nullptr);
        World::Get().RemoveSystem(&Tween::Get());
        World::Get().RemoveSystem(&UiSystem::Get());
        WorldTest::TearDown();
    }
    static GameObject* Rect(const std::string& name, Transform* parent, float x, float y, float w, float h) {
        auto* go = GameObject::Create(name, parent);
        go->transform().localPosition = {x, y, 0};
        go->transform().sizeDelta = {w, h};
        return go;
    }
    // The name is captured by value because MakeList passes a temporary that is gone by the time a
    // click runs.
    Button* MakeButton(const std::string& name, Transform* parent, float x, float y, float w, float h) {
        auto* go = Rect(name, parent, x, y, w, h);
        auto* b = go->AddComponent<Button>();
        b->targetGraphic = go->AddComponent<Image>();
        b->Bind(name, [this, name] { log.push_back(name); });
        return b;
    }
    // Goes from canvas units through world space to a screen point, so the tests don't depend on
    // the output size.
    static Vector3 At(float x, float y) {
        return Camera::main()->WorldToScreenPoint(
            GameObject::Find("Canvas")->transform().TransformPoint({x, y, 0}));
    }
    // A horizontal list: a 600-wide viewport (masked) holding a 1800-wide content of buttons.
    ScrollRect* MakeList(ScrollRect::MovementType type) {
        GameObject* view = Rect("List", canvas, 0, 0, 600, 300);
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        // At x 600 the content spans -300 to 1500, so its left edge starts on the viewport's left
        // edge.
        GameObject* content = Rect("Content", &view->transform(), 600, 0, 1800, 300);
        // On the canvas the items land at -150 + 300 * i: item0 at -150 and item1 at 150 are in
        // view, while item2 spans 310 to 590 and starts out clipped.
        for (int i = 0; i < 6; ++i)
            MakeButton("item" + std::to_string(i), &content->transform(), -750 + 300 * i, 0, 280, 280);
        auto* s = view->AddComponent<ScrollRect>();
        s->content = &content->transform();
        s->vertical = false;
        s->movementType = type;
        return s;
    }
    // Down, one move a frame in equal steps, up at the end.
    void Drag(Vector3 from, Vector3 to, int frames) {
        // The down gets a frame of its own, so a drag takes frames + 1 steps. With frames below 1
        // the loop never runs and no up is queued.
        Input::Get().QueuePointerDown(from);
        Step();
        for (int i = 1; i <= frames; ++i) {
            Input::Get().QueuePointerMove(Vector3::LerpUnclamped(from, to, static_cast<float>(i) / frames));
            // The up shares the last move's frame. A still frame in between would lower the
            // velocity that inertia takes over.
            if (i == frames) Input::Get().QueuePointerUp(to);
            Step();
        }
    }
};

// The press starts on item0 and moves 200 units left, taking the content from 600 to 400. It ends
// at -350, outside the viewport's edge at -300, and still counts in full.
TEST_F(ScrollViewTest, ADragScrollsTheContentAndEatsTheClickUnderItAShortPressDoesNot) {
    ScrollRect* s = MakeList(ScrollRect::MovementType::Unrestricted);
    s->inertia = false;
    Transform* content = s->content;
    // item1 sits at x -150 + 600 - 750 ... (content at 600: items at -150 + 300 i, item 2 at 450)
    Drag(At(-150, 0), At(-350, 0), 10);
    EXPECT_NEAR(content->localPosition.x, 400, 0.5f);
    EXPECT_TRUE(log.empty()) << "the button under a drag does not click";
    // Child 0 is item0, the pressed button: its held shrink must be undone as well as its click
    // dropped.
    EXPECT_EQ(s->content->GetChild(0)->localScale, Vector3::one());

    // With the content at 400, item1 covers -190 to 90, so the same point now hits item1. The
    // pointer travels about 5.8 units and the content must not follow.
    Drag(At(-150, 0), At(-145, 3), 2);  // under the threshold: a tap
    EXPECT_EQ(log, (std::vector<std::string>{"item1"}));
    EXPECT_NEAR(content->localPosition.x, 400, 0.5f);
}

// The list goes away while the pointer is down, so the up arrives after its target is gone.
// Neither that drag nor the pressed button may carry over into the next press.
TEST_F(ScrollViewTest, AListDestroyedMidDragLeavesTheNextDragWhole) {
    ScrollRect* first = MakeList(ScrollRect::MovementType::Unrestricted);
    Input::Get().QueuePointerDown(At(-150, 0));
    Step();
    Input::Get().QueuePointerMove(At(-350, 0));
    Step();
    Destroy(first->gameObject());
    Step();
    Input::Get().QueuePointerUp(At(-350, 0));
    Step();
    ASSERT_EQ(GameObject::Find("List"), nullptr);

    ScrollRect* second = MakeList(ScrollRect::MovementType::Unrestricted);
    second->inertia = false;
    Drag(At(-150, 0), At(-350, 0), 10);
    EXPECT_NEAR(second->content->localPosition.x, 400, 0.5f) << "the second drag began";
    EXPECT_TRUE(log.empty()) << "the button under the second drag was let go";
    EXPECT_EQ(second->content->GetChild(0)->localScale, Vector3::one());
}

TEST_F(ScrollViewTest, AReleaseKeepsThePointersVelocityThenSlowsDownStopMovementStops) {
    ScrollRect* s = MakeList(ScrollRect::MovementType::Unrestricted);
    std::vector<Vector2> events;
    s->onValueChanged.push_back([&](Vector2 n) { events.push_back(n); });
    Drag(At(0, 0), At(-240, 0), 12);  // 20 units a frame: 1200 a second
    // The release frame's free movement has slowed it once already.
    EXPECT_NEAR(s->velocity.x, -1200 * std::pow(s->decelerationRate, 1 / 60.f), 1);
    EXPECT_EQ(s->velocity.y, 0);
    // One event for each of the 12 moving frames; the down frame moved nothing and adds none.
    EXPECT_EQ(events.size(), 12u);
    float atRelease = s->content->localPosition.x;
    // Half a second of free movement has to cover more than 100 units while the speed falls below
    // 1200 * 0.45 = 540.
    Step(30);
    EXPECT_LT(s->content->localPosition.x, atRelease - 100) << "inertia carries it on";
    EXPECT_LT(std::abs(s->velocity.x), 1200 * 0.45f) << "and slows it down";
    s->StopMovement();
    Step();
    float stopped = s->content->localPosition.x;
    size_t count = events.size();
    Step(10);
    EXPECT_EQ(s->content->localPosition.x, stopped);
    EXPECT_EQ(events.size(), count) << "no move, no event";

    // Held still for a while before the release: nothing to carry on.
    Input::Get().QueuePointerDown(At(0, 0));
    Step();
    Input::Get().QueuePointerMove(At(-100, 0));
    Step();
    // Twenty still frames with the pointer down must bring the velocity to exactly zero before the
    // up.
    Step(20);
    Input::Get().QueuePointerUp(At(-100, 0));
    Step();
    EXPECT_EQ(s->velocity.x, 0);
}

TEST_F(ScrollViewTest, ATweenOfTheContentIsReportedInItsFrames) {
    ScrollRect* s = MakeList(ScrollRect::MovementType::Unrestricted);
    int events = 0;
    s->onValueChanged.push_back([&](Vector2) { ++events; });
    // This frame counts too: content at rest must raise no event, or the total would be 31.
    Step();
    Tween::MoveBy(s->content->gameObject(), {-300, 0, 0}, 0.5f);
    // 30 frames at 60 a second are the tween's whole 0.5 s, so the content ends at 600 - 300 = 300
    // with one event a frame.
    Step(30);
    EXPECT_NEAR(s->content->localPosition.x, 300, 0.01f);
    EXPECT_EQ(events, 30);
}

struct EdgeCase {
    const char* name;
    ScrollRect::MovementType type;
    float duringDrag;  // content x just before the release, +-1
    float settled;     // a second later
};
// GoogleTest finds this overload through the namespace of EdgeCase and prints the name instead of
// the struct's raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class ScrollEdgeTest : public ScrollViewTest, public ::testing::WithParamInterface<EdgeCase> {};

// The content (1800 wide) may go from x 600 (left edge on the viewport's) to -600.
TEST_P(ScrollEdgeTest, PastTheRightEndOfTheContent) {
    const EdgeCase& c = GetParam();
    ScrollRect* s = MakeList(c.type);
    // With inertia off, no leftover velocity can blur the settled position; the elastic return has
    // to work without it.
    s->inertia = false;
    Input::Get().QueuePointerDown(At(0, 0));
    Step();
    Input::Get().QueuePointerMove(At(200, 0));
    Step();
    EXPECT_NEAR(s->content->localPosition.x, c.duringDrag, 1);
    Input::Get().QueuePointerUp(At(200, 0));
    Step(60);
    EXPECT_NEAR(s->content->localPosition.x, c.settled, 1);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ui, ScrollEdgeTest,
    ::testing::Values(EdgeCase{"Unrestricted", ScrollRect::MovementType::Unrestricted, 800, 800},
                      // 200 past the edge shows as 600 * (1 - 1 / (200 * 0.55 / 600 + 1))
                      EdgeCase{"Elastic", ScrollRect::MovementType::Elastic, 692.9f, 600},
                      EdgeCase{"Clamped", ScrollRect::MovementType::Clamped, 600, 600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollViewTest, TheMaskHoldsInputInsideTheViewport) {
    ScrollRect* s = MakeList(ScrollRect::MovementType::Unrestricted);
    // item3 at content x 150 + 600 = 750: outside the 600-wide viewport, under a tap at 750.
    Button* outside = MakeButton("behind", canvas, 750, 0, 200, 200);
    // At the bottom it loses to whatever the list accepts at that point, so it gets the tap only
    // if the mask rejects item3.
    outside->transform()->SetAsFirstSibling();  // drawn below the list
    Input::Get().QueuePointerDown(At(750, 0));
    Step();
    Input::Get().QueuePointerUp(At(750, 0));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"behind"})) << "item3 is clipped away there";
    // Here item3 spans 10 to 290, short of the viewport's edge at 300, so the same button must now
    // take the tap.
    s->content->localPosition.x = 0;  // item3 now at 150, inside
    log.clear();
    Input::Get().QueuePointerDown(At(150, 0));
    Step();
    Input::Get().QueuePointerUp(At(150, 0));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"item3"}));
}

TEST_F(ScrollViewTest, TheDropDownOpensItsListSelectsAndClosesAndTheBlockerClosesIt) {
    GameObject* go = Rect("Dropdown", canvas, 0, 400, 500, 100);
    go->AddComponent<Image>();
    auto* caption = Rect("Label", &go->transform(), 0, 0, 480, 90)->AddComponent<Text>();
    auto* dd = go->AddComponent<Dropdown>();
    dd->options = {"one", "two", "three"};
    dd->captionText = caption;
    dd->itemHeight = 100;
    std::vector<int> picked;
    dd->onValueChanged.push_back([&](int v) { picked.push_back(v); });
    // Lies where the later outside tap lands, so a blocker that let the tap through would show in
    // log.
    MakeButton("under", canvas, 0, -600, 300, 200);
    // The caption takes the first option during a frame. That is no selection: picked later holds
    // just the 1.
    Step();
    EXPECT_EQ(caption->text, "one");

    auto tap = [&](Vector3 p) {
        Input::Get().QueuePointerDown(p);
        Step();
        Input::Get().QueuePointerUp(p);
        Step();
    };
    tap(At(0, 400));
    ASSERT_TRUE(dd->IsExpanded());
    GameObject* list = GameObject::Find(Dropdown::kListName);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetComponent<Canvas>()->sortingOrder, Dropdown::kListSortingOrder);
    // The point is y 200, the middle of the row from 250 down to 150, which has index 1.
    tap(At(0, 400 - 50 - 150));  // the second item: list top at 350, rows 100 high
    EXPECT_EQ(picked, (std::vector<int>{1}));
    EXPECT_EQ(caption->text, "two");
    EXPECT_EQ(dd->value(), 1);
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(GameObject::Find(Dropdown::kListName), nullptr);

    tap(At(0, 400));
    ASSERT_TRUE(dd->IsExpanded());
    tap(At(0, -600));  // outside the list: the blocker takes it
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_TRUE(log.empty()) << "the button under the blocker stays untouched";
    // Closing through the blocker selects nothing, so picked keeps its single entry.
    EXPECT_EQ(picked.size(), 1u);
}

}  // namespace
