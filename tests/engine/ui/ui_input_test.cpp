// Pointer routing, buttons, keys and layout. Screen points come from the camera, so the tests
// hold whatever output size is current.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerDispatch.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// Checks how presses reach tap areas and buttons, and also covers scripted presses, key state, key
// names and the vertical layout. The fixture registers Input and UiSystem, makes PointerDispatch
// the pointer listener and gives each test a camera and a canvas of order 0. TapArea and
// MakeButton append to log as their callbacks run, so comparing log checks both who was called and
// in what order. Input is queued first and takes effect in the next Step. UiBlockTest runs one
// scene through a table of covers, while the key name test needs no fixture.
class UiInputTest : public testsupport::WorldTest {
  protected:
    Transform* canvas = nullptr;
    std::vector<std::string> log;

    // The systems are added after the base has set up and removed before it tears down; keep the
    // two methods matched.
    void SetUp() override {
        WorldTest::SetUp();
        World::Get().AddSystem(&Input::Get());
        Input::Get().SetPointerListener(&PointerDispatch::Get());
        World::Get().AddSystem(&UiSystem::Get());
        auto* cam = GameObject::Create("Main Camera");
        cam->transform().localPosition = {0, 0, -10};
        cam->AddComponent<Camera>()->orthographicSize = 9.6f;
        canvas = MakeCanvas("Canvas", 0);
    }
    void TearDown() override {
        World::Get().RemoveSystem(&Input::Get());
        Input::Get().SetPointerListener(nullptr);
        World::Get().RemoveSystem(&UiSystem::Get());
        WorldTest::TearDown();
    }
    // Canvases differ only in name and sortingOrder, so equal coordinates on two of them give the
    // same screen point and the order decides which is on top.
    static Transform* MakeCanvas(const std::string& name, int order) {
        auto* go = GameObject::Create(name);
        go->transform().localScale = {0.01f, 0.01f, 0.01f};
        go->transform().sizeDelta = {1080, 1920};
        go->AddComponent<Canvas>()->sortingOrder = order;
        return &go->transform();
    }
    static GameObject* Rect(const std::string& name, Transform* parent, float x, float y, float w, float h) {
        auto* go = GameObject::Create(name, parent);
        go->transform().localPosition = {x, y, 0};
        go->transform().sizeDelta = {w, h};
        return go;
    }
    // A tap area with a collider of its own size.
    PointerEvents* TapArea(const std::string& name, Transform* parent, float x, float y, float w, float h) {
        auto* go = Rect(name, parent, x, y, w, h);
        // There is no Image here: the collider is what a press can hit. Its size is separate from
        // the rect's, so a test can change one without the other.
        go->AddComponent<BoxCollider2D>()->size = {w, h};
        auto* p = go->AddComponent<PointerEvents>();
        // Separate entries let a test tell an up without a click from a full tap.
        p->onPointerDown = [this, name] { log.push_back(name + " down"); };
        p->onPointerUp = [this, name] { log.push_back(name + " up"); };
        p->onPointerClick = [this, name] { log.push_back(name + " click"); };
        return p;
    }
    // The handler is bound under click_ plus the name, which is what FindBound searches for, while
    // log gets the name and argument: "play" with 7 logs "play 7".
    Button* MakeButton(const std::string& name, Transform* parent, float x, float y, float w, float h,
                       int arg = 0) {
        auto* go = Rect(name, parent, x, y, w, h);
        auto* img = go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->targetGraphic = img;
        b->Bind("click_" + name, arg, [this, name, arg] { log.push_back(name + " " + std::to_string(arg)); });
        return b;
    }
    // The screen point of a position in a canvas's units.
    static Vector3 At(Transform* in, float x, float y) {
        return Camera::main()->WorldToScreenPoint(in->TransformPoint({x, y, 0}));
    }
    // Down and up fall in separate frames and may be at different points, to press one thing and
    // release over another.
    void Tap(Vector3 down, Vector3 up) {
        Input::Get().QueuePointerDown(down);
        Step();
        Input::Get().QueuePointerUp(up);
        Step();
    }
};

TEST_F(UiInputTest, UpGoesToTheAreaThatGotTheDownWherever) {
    // The areas cover -400 to -200 and 200 to 400, which leaves a gap around 0 for the down that
    // hits nothing.
    TapArea("left", canvas, -300, 0, 200, 200);
    TapArea("right", canvas, 300, 0, 200, 200);
    // The up still goes to the pressed area, but the release point is outside it, so no click
    // follows.
    Tap(At(canvas, -300, 0), At(canvas, 300, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"left down", "left up"}));
    log.clear();
    Tap(At(canvas, 300, 50), At(canvas, 320, 20));
    EXPECT_EQ(log, (std::vector<std::string>{"right down", "right up", "right click"}));
    log.clear();
    Tap(At(canvas, 0, 0), At(canvas, 300, 0));
    EXPECT_TRUE(log.empty()) << "a down on nothing owns no up";
}

TEST_F(UiInputTest, DisabledColliderOrComponentIgnoresTaps) {
    PointerEvents* p = TapArea("col", canvas, 0, 0, 200, 200);
    auto* box = p->GetComponent<BoxCollider2D>();
    // Either switch alone has to stop input, so the collider and the component are each turned off
    // with the other one on.
    box->SetEnabled(false);
    EXPECT_FALSE(p->IsAcceptingInput());
    Tap(At(canvas, 0, 0), At(canvas, 0, 0));
    EXPECT_TRUE(log.empty());
    box->SetEnabled(true);
    p->SetEnabled(false);
    Tap(At(canvas, 0, 0), At(canvas, 0, 0));
    EXPECT_TRUE(log.empty());
    p->SetEnabled(true);
    EXPECT_TRUE(p->IsAcceptingInput());
    Tap(At(canvas, 0, 0), At(canvas, 0, 0));
    // Down, up and click, with nothing left over from the ignored taps.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(UiInputTest, ColliderSizeNotTheRectIsTheTapArea) {
    PointerEvents* p = TapArea("col", canvas, 0, 0, 600, 600);
    // The rect reaches 300 from its centre and the collider only 50, so a tap at 200 is inside the
    // rect but outside the collider. The tap at 40 is inside both.
    p->GetComponent<BoxCollider2D>()->size = {100, 100};
    Tap(At(canvas, 200, 0), At(canvas, 200, 0));
    EXPECT_TRUE(log.empty());
    Tap(At(canvas, 40, 40), At(canvas, 40, 40));
    EXPECT_EQ(log, (std::vector<std::string>{"col down", "col up", "col click"}));
}

// One cover over a button, and whether the button still gets its click.
struct BlockCase {
    const char* name;
    bool coverRaycastTarget;
    bool coverInHigherCanvas;  // else a later sibling in the same canvas
    bool groupBlocks;          // the cover's CanvasGroup blocksRaycasts
    bool clicked;
};
// Makes GoogleTest print the case's name in failures; it must stay in BlockCase's namespace to be
// found.
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class UiBlockTest : public UiInputTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(UiBlockTest, AGraphicAboveAButtonDecidesWhetherItGetsTheClick) {
    const BlockCase& c = GetParam();
    Transform* coverParent = c.coverInHigherCanvas ? MakeCanvas("top", 3) : canvas;
    MakeButton("ok", canvas, 0, 0, 300, 150);
    // Made after the button, so in a shared canvas it is the later sibling and lies on top. It is
    // as large as the canvas and so covers the tap point in every case.
    GameObject* cover = Rect("cover", coverParent, 0, 0, 1080, 1920);
    cover->AddComponent<Image>()->raycastTarget = c.coverRaycastTarget;
    cover->AddComponent<CanvasGroup>()->blocksRaycasts = c.groupBlocks;
    Tap(At(canvas, 0, 0), At(canvas, 0, 0));
    // Comparing two booleans lets one line serve blocked and clicked cases. The message tests for
    // an empty log first, since log[0] would then be out of range.
    EXPECT_EQ(log == std::vector<std::string>{"ok 0"}, c.clicked) << (log.empty() ? "no click" : log[0]);
}

// Each row that lets the click through turns off either raycastTarget or blocksRaycasts and leaves
// the other on, so one of them is enough.
INSTANTIATE_TEST_SUITE_P(Ui, UiBlockTest,
                         ::testing::Values(BlockCase{"SiblingImageBlocks", true, false, true, false},
                                           BlockCase{"HigherCanvasImageBlocks", true, true, true, false},
                                           BlockCase{"NoRaycastTargetLetsThrough", false, true, true, true},
                                           BlockCase{"GroupWithoutRaycastsLetsThrough", true, false, false,
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiInputTest, ButtonBelowInSortingOrderLosesToTheOneAbove) {
    Transform* high = MakeCanvas("high", 2);
    // Made first, so creation order and sorting order favour different buttons, and order 2 over 0
    // has to decide.
    MakeButton("upper", high, 0, 0, 300, 300);
    MakeButton("lower", canvas, 0, 0, 300, 300);  // created later, but its canvas sorts below
    Tap(At(canvas, 0, 0), At(canvas, 0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"upper 0"}));
}

TEST_F(UiInputTest, ButtonClicksOnUpOverItselfAndShrinksWhileHeld) {
    Button* b = MakeButton("play", canvas, 0, 0, 300, 150, 7);
    Input::Get().QueuePointerDown(At(canvas, 10, 10));
    Step();
    // The up is not queued yet, so the held look can be checked on its own.
    EXPECT_EQ(PointerDispatch::Get().pressedTarget(), b);
    EXPECT_EQ(b->transform()->localScale, Vector3::one() * 0.95f);
    EXPECT_FLOAT_EQ(b->targetGraphic->heldTint, b->pressedTint) << "its graphic darkens while held";
    EXPECT_TRUE(log.empty()) << "a button clicks on the up";
    // The button reaches 150 sideways and 75 up and down. This point is away from the down at (10,
    // 10) but inside those limits, even at the held scale of 0.95, so it clicks.
    Input::Get().QueuePointerUp(At(canvas, 100, -50));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"play 7"}));
    EXPECT_EQ(b->transform()->localScale, Vector3::one());
    EXPECT_EQ(b->targetGraphic->heldTint, 1.f);
    log.clear();
    // 400 is outside the button, so there is no click, yet the scale must still go back to one.
    Tap(At(canvas, 0, 0), At(canvas, 400, 0));
    EXPECT_TRUE(log.empty()) << "released off the button";
    EXPECT_EQ(b->transform()->localScale, Vector3::one());
}

TEST_F(UiInputTest, ChildGraphicPassesItsHitUpToTheButton) {
    Button* b = MakeButton("parent", canvas, 0, 0, 100, 100);
    // The icon covers 200 to 400, well outside the parent's own rect, which ends at 50. A hit at
    // 300 can only come from the child.
    Rect("icon", b->transform(), 300, 0, 200, 200)->AddComponent<Image>();
    Tap(At(canvas, 300, 0), At(canvas, 300, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"parent 0"}));
}

TEST_F(UiInputTest, ClickRunsTheBindingThenListenersOnlyWhenClickable) {
    Button* b = MakeButton("b", canvas, 0, 0, 100, 100, 1);
    b->onClick.push_back([this] { log.push_back("listener"); });
    // Click runs at once, without a Step, whereas QueueClick waits for the next frame. Both are
    // refused when the button's CanvasGroup is not interactable.
    b->Click();
    EXPECT_EQ(log, (std::vector<std::string>{"b 1", "listener"}));
    log.clear();
    b->interactable = false;
    b->Click();
    // Back on, so that the group alone is what stops the next two clicks.
    b->interactable = true;
    auto* group = b->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    b->Click();
    PointerDispatch::Get().QueueClick(b);
    Step();
    EXPECT_TRUE(log.empty());
    group->interactable = true;
    PointerDispatch::Get().QueueClick(b);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"b 1", "listener"}));
}

TEST_F(UiInputTest, FindBoundFiltersByHandlerArgAndClickability) {
    // These four share the handler click_theme with arguments 0, 1, 2 and 1, so the argument and
    // clickability filters can be checked apart.
    Button* a = MakeButton("theme", canvas, 0, 0, 10, 10, 0);
    Button* b = MakeButton("theme", canvas, 0, 0, 10, 10, 1);
    Button* c = MakeButton("theme", canvas, 0, 0, 10, 10, 2);
    Button* d = MakeButton("theme", canvas, 0, 0, 10, 10, 1);
    auto* noArg = Rect("x", canvas, 0, 0, 10, 10)->AddComponent<Button>();
    // Bound without an argument: a search by handler alone finds it, a search for a given argument
    // does not.
    noArg->Bind("click_theme", [] {});
    MakeButton("other", canvas, 0, 0, 10, 10, 1);
    c->interactable = false;
    d->gameObject()->SetActive(false);
    // FindBound takes the argument by address; leaving it out matches any argument, which a plain
    // 0 could not express.
    int one = 1, two = 2;
    EXPECT_EQ(Button::FindBound("click_theme"), (std::vector<Button*>{a, b, noArg}));
    EXPECT_EQ(Button::FindBound("click_theme", &one), (std::vector<Button*>{b}));
    // c has argument 2 but is not interactable, so the result is empty.
    EXPECT_TRUE(Button::FindBound("click_theme", &two).empty());
    EXPECT_TRUE(Button::FindBound("nothing").empty());
    // Activating d is enough to bring it back, with no new Bind.
    d->gameObject()->SetActive(true);
    EXPECT_EQ(Button::FindBound("click_theme", &one), (std::vector<Button*>{b, d}));
}

TEST_F(UiInputTest, ScriptedDownAndUpSkipHitTestsButRespectTheArea) {
    PointerEvents* p = TapArea("col", canvas, 0, 0, 100, 100);
    // Both are queued before one Step, so a whole press, click included, fits into a single frame.
    PointerDispatch::Get().QueueDownOn(p);
    PointerDispatch::Get().QueueUpOn(p);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"col down", "col up", "col click"}));
    log.clear();
    // Naming the target skips the search under a point, but a disabled collider still refuses the
    // press.
    p->GetComponent<BoxCollider2D>()->SetEnabled(false);
    PointerDispatch::Get().QueueDownOn(p);
    Step();
    EXPECT_TRUE(log.empty());
}

// A scripted press goes through the same queue as the pointer's events, in the order queued.
TEST_F(UiInputTest, ScriptedPressesKeepTheirPlaceAmongThePointersEvents) {
    Button* b = MakeButton("b", canvas, -300, 0, 200, 200);
    PointerEvents* p = TapArea("col", canvas, 300, 0, 200, 200);
    Input::Get().QueuePointerDown(At(canvas, 300, 0));
    PointerDispatch::Get().QueueClick(b);
    Input::Get().QueuePointerUp(At(canvas, 300, 0));
    PointerDispatch::Get().QueueDownOn(p);
    Step();
    // The scripted click on b falls between the pointer's down and up on col, yet col keeps its
    // press: its up still arrives and still clicks.
    EXPECT_EQ(log, (std::vector<std::string>{"col down", "b 0", "col up", "col click", "col down"}));
}

TEST_F(UiInputTest, KeyDownLastsOneFrameAndHeldKeysLastUntilUp) {
    // QueueKey is a whole press in one call: down and held are true for one frame and gone in the
    // next, without a QueueKeyUp.
    Input::Get().QueueKey(KeyCode::Q);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
    EXPECT_TRUE(Input::GetKey(KeyCode::Q));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Q));
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));

    // QueueKeyDown holds the key until QueueKeyUp, while the down state shows in the first frame
    // only.
    Input::Get().QueueKeyDown(KeyCode::S);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::S));
    Step(3);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::S));
    EXPECT_TRUE(Input::GetKey(KeyCode::S));
    Input::Get().QueueKeyUp(KeyCode::S);
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::S));

    EXPECT_EQ(Input::KeyFromName("q"), KeyCode::Q);
    EXPECT_EQ(Input::KeyFromName("Escape"), KeyCode::Escape);
    EXPECT_EQ(Input::KeyFromName("F13"), KeyCode::None);
}

// A script's key word and the window's key reach the same code, across each run of the enum.
TEST(KeyNames, ScriptWordsAndWindowKeysAgree) {
    struct Case {
        const char* word;
        int sdl;
        KeyCode key;
    };
    // Runs are tested at their ends (a and z, 0 and 9, F1 and F12), where an offset error shows.
    // SDL numbers its keypad digits from 1 to 9 with 0 after them, so counting up from SDLK_KP_0
    // would go wrong; hence rows for 0, 1 and 9. Words must match in either case.
    const Case cases[] = {
        {"a", SDLK_a, KeyCode::A},
        {"Z", SDLK_z, KeyCode::Z},
        {"m", SDLK_m, KeyCode::M},
        {"0", SDLK_0, KeyCode::Alpha0},
        {"9", SDLK_9, KeyCode::Alpha9},
        {"F1", SDLK_F1, KeyCode::F1},
        {"f12", SDLK_F12, KeyCode::F12},
        {"up", SDLK_UP, KeyCode::UpArrow},
        {"right", SDLK_RIGHT, KeyCode::RightArrow},
        {"tab", SDLK_TAB, KeyCode::Tab},
        {"backspace", SDLK_BACKSPACE, KeyCode::Backspace},
        {"enter", SDLK_KP_ENTER, KeyCode::Return},
        {"back", SDLK_AC_BACK, KeyCode::Back},
        {"keypad0", SDLK_KP_0, KeyCode::Keypad0},
        {"Keypad1", SDLK_KP_1, KeyCode::Keypad1},
        {"keypad9", SDLK_KP_9, KeyCode::Keypad9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Input::KeyFromName(c.word), c.key) << c.word;
        EXPECT_EQ(Input::KeyFromSdl(c.sdl), c.key) << c.word;
    }
    // Near misses: numbers just outside a run (F0, keypad10), extra characters around a valid name
    // (ff1, f1x) and a prefix without its digit. They must give None, not the nearest key.
    for (const char* bad : {"F0", "ff1", "aa", "", "f1x", "keypad", "keypad10"})
        EXPECT_EQ(Input::KeyFromName(bad), KeyCode::None) << bad;
    // SDL has an F13 key, so a mapping that ran on past F12 would return some other code here.
    EXPECT_EQ(Input::KeyFromSdl(SDLK_F13), KeyCode::None);
}

TEST_F(UiInputTest, PointerHeldStateSeesAPressEvenWhenUpCameInTheSameFrame) {
    // A quick tap can put both events into one frame. Held must still be true for that frame, or
    // code that polls it would miss the press.
    Input::Get().QueuePointerDown({5, 6, 0});
    Input::Get().QueuePointerUp({5, 6, 0});
    Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The pointer's position outlasts the release.
    EXPECT_EQ(Input::mousePosition(), Vector3(5, 6, 0));
}

TEST_F(UiInputTest, VerticalLayoutGroupStacksChildrenFromTheTopEveryFrame) {
    GameObject* col = Rect("column", canvas, 0, 0, 100, 100);
    auto* layout = col->AddComponent<VerticalLayoutGroup>();
    // Spacing runs from one row's position to the next and the row height is not added: rows 10
    // high sit at -50, -222 and -394.
    layout->spacing = 172;
    layout->paddingTop = 50;
    std::vector<Transform*> rows;
    // The start at (99, 99) must be overwritten in both axes, as the layout also sets x to 0.
    for (int i = 0; i < 3; ++i) rows.push_back(&Rect("row", &col->transform(), 99, 99, 10, 10)->transform());
    Step();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i]->localPosition, Vector3(0, -(50 + i * 172.f), 0));
    // Sibling order gives the slot, not creation order: the rows now run 2, 0, 1, so rows[0] goes
    // to -(50 + 172) = -222 and loses the position set by hand below.
    rows[2]->SetAsFirstSibling();
    rows[0]->localPosition = {7, 7, 0};
    Step();
    EXPECT_EQ(rows[2]->localPosition, Vector3(0, -50, 0));
    EXPECT_EQ(rows[0]->localPosition, Vector3(0, -222, 0));
    // Once disabled, the group leaves a hand-set position alone.
    layout->SetEnabled(false);
    rows[0]->localPosition = {7, 7, 0};
    Step();
    EXPECT_EQ(rows[0]->localPosition, Vector3(7, 7, 0));
}

}  // namespace
