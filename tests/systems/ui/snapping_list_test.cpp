// The snapping list: item scales by distance, where a snap lands (clamped, ties, too few items),
// a drag of more than an item snapping to the next one; the map choice and the map star lock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerDispatch.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "systems/ui/ScrollRectButtonController.h"
#include "systems/ui/ScrollRectChildScale.h"
#include "systems/ui/Scrpit_StarLock.h"
#include "systems/ui/controll_Map.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// Sets up camera, canvas, input, tweens and an in-memory store for the tests below. The list
// pointers stay null until MakeList is called, so the helpers that read scroll need it first.
class SnappingListTest : public testsupport::WorldTest {
  protected:
    Transform* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    ScrollRectButtonController* snap = nullptr;
    ScrollRectChildScale* scale = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        // Keeps stored keys in memory, so the cases that rely on missing keys don't depend on what
        // is saved on the machine.
        PlayerPrefs::OpenInMemory();
        for (EngineSystem* s : Systems()) World::Get().AddSystem(s);
        Input::Get().SetPointerListener(&PointerDispatch::Get());
        auto* cam = GameObject::Create("Main Camera");
        cam->transform().localPosition = {0, 0, -10};
        cam->AddComponent<Camera>()->orthographicSize = 9.6f;
        auto* go = GameObject::Create("Canvas");
        // One canvas unit is 0.01 world units: distances in the list are in canvas units, while
        // getChild takes world units.
        go->transform().localScale = {0.01f, 0.01f, 0.01f};
        go->transform().sizeDelta = {1080, 1920};
        go->AddComponent<Canvas>();
        canvas = &go->transform();
    }
    void TearDown() override {
        for (EngineSystem* s : Systems()) World::Get().RemoveSystem(s);
        Input::Get().SetPointerListener(nullptr);
        // The instance is static and outlives the test; left set, it would make the next test's
        // map look like a duplicate.
        controll_Map::instance = nullptr;
        WorldTest::TearDown();
    }
    // SetUp and TearDown share this list, so whatever is added is also removed.
    static std::vector<EngineSystem*> Systems() { return {&Input::Get(), &Tween::Get(), &UiSystem::Get()}; }

    // An 800-wide list (a quarter width of 200) whose items sit at the given x in the content,
    // the content at x 0.
    void MakeList(const std::vector<float>& itemX, int clampIndex = 0, float width = 800) {
        GameObject* view = GameObject::Create("List", canvas);
        view->transform().sizeDelta = {width, 300};
        view->AddComponent<Image>();
        GameObject* content = GameObject::Create("Content", &view->transform());
        content->transform().sizeDelta = {2000, 300};
        for (size_t i = 0; i < itemX.size(); ++i) {
            auto* item = GameObject::Create("item" + std::to_string(i), &content->transform());
            item->transform().localPosition = {itemX[i], 0, 0};
            item->transform().sizeDelta = {100, 100};
            item->AddComponent<Image>();
        }
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = &content->transform();
        scroll->vertical = false;
        // Centring item 6 of the seven needs the content at -1800, far beyond what a 2000-wide
        // content in an 800-wide view could reach if it were kept within its edges.
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        snap = view->AddComponent<ScrollRectButtonController>();
        // The fields are filled in after AddComponent, so the components must not need them before
        // the first Step.
        snap->scrollRect = scroll;
        snap->clampIndex = clampIndex;
        scale = view->AddComponent<ScrollRectChildScale>();
    }
    float ContentX() const { return scroll->content->localPosition.x; }
    float ScaleOf(int i) const { return scroll->content->GetChild(i)->localScale.x; }
    // Converts canvas units to a screen point by way of world space, so a drag of 420 here is 420
    // units in the list's own measure.
    static Vector3 At(float x, float y) {
        return Camera::main()->WorldToScreenPoint(
            GameObject::Find("Canvas")->transform().TransformPoint({x, y, 0}));
    }
};

// Seven items 300 apart, item 0 in the middle.
const std::vector<float> kSeven{0, 300, 600, 900, 1200, 1500, 1800};

// With a width of 800, items up to 100 from the middle keep scale 1 and those from 200 on get 0.5,
// with a straight line between: 150 is halfway and gives 0.75.
TEST_F(SnappingListTest, ItemsShrinkWithTheirDistanceFromTheMiddle) {
    // The middle, an eighth of the width, three sixteenths, a quarter, further.
    MakeList({0, 100, -150, 200, 350});
    snap->SetEnabled(false);  // no snap: the items stay where they are
    Step();
    EXPECT_FLOAT_EQ(ScaleOf(0), 1);
    EXPECT_FLOAT_EQ(ScaleOf(1), 1);
    EXPECT_FLOAT_EQ(ScaleOf(2), 0.75f);
    EXPECT_FLOAT_EQ(ScaleOf(3), 0.5f);
    EXPECT_FLOAT_EQ(ScaleOf(4), 0.5f);
    // They follow the list as it moves.
    scroll->content->localPosition.x = -150;
    // The content at -150 puts item 0 at -150, hence 0.75, and item 2 at -300, hence 0.5. The sign
    // of the distance doesn't matter.
    Step();
    EXPECT_FLOAT_EQ(ScaleOf(0), 0.75f);
    EXPECT_FLOAT_EQ(ScaleOf(2), 0.5f);
}

// A width of 0 puts both distance bounds at 0 and leaves no range to interpolate over. The item
// 150 away keeps 1 instead of dropping to 0.5.
TEST_F(SnappingListTest, AListWithoutWidthKeepsItsScales) {
    MakeList({0, 150}, 0, 0);
    snap->SetEnabled(false);
    Step(2);
    EXPECT_FLOAT_EQ(ScaleOf(0), 1);
    EXPECT_FLOAT_EQ(ScaleOf(1), 1);
}

struct SnapCase {
    const char* name;
    std::vector<float> items;
    // How many items at each end can't be centred. For n items the target is held within
    // clampIndex to n - 1 - clampIndex: seven items and 1 give 1 to 5.
    int clampIndex;
    int asked;
    int centred;  // -1: the list does not move
};

// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of raw bytes.
void PrintTo(const SnapCase& c, std::ostream* os) {
    *os << c.name;
}

class SnapTest : public SnappingListTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(SnapTest, SetMidChildCentresTheClampedItem) {
    const SnapCase& c = GetParam();
    // Written before the list is built, because the controller takes its first target from this
    // key when it starts.
    PlayerPrefs::SetInt("selectMap", c.asked);  // where the list starts
    MakeList(c.items, c.clampIndex);
    Step(60);
    // Returns early, since a centred value of -1 must not be used as an index into the items
    // below.
    if (c.centred < 0) {
        EXPECT_FLOAT_EQ(ContentX(), 0);
        EXPECT_EQ(snap->snappedIndex(), -1);
        return;
    }
    // Centring an item means moving the content by the opposite of its x: for index 3 at 900 the
    // content ends near -900.
    EXPECT_NEAR(ContentX(), -c.items[c.centred], 0.5f);
    EXPECT_EQ(snap->snappedIndex(), c.centred);
    // getMidChild looks for the item nearest the middle, so this checks the resting position
    // separately from the remembered index.
    EXPECT_EQ(snap->childID(snap->getMidChild()), c.centred);
    EXPECT_FLOAT_EQ(ScaleOf(c.centred), 1);
}

// An index out of range is pulled to the nearest allowed one, so 7 becomes 6 and -4 becomes 0. Two
// items with a clamp of 1 would leave the range 1 to 0, which is empty, so the list stays put.
INSTANTIATE_TEST_SUITE_P(List, SnapTest,
                         ::testing::Values(SnapCase{"StoredDay", kSeven, 0, 3, 3},
                                           SnapCase{"PastTheEndIsTheLast", kSeven, 0, 7, 6},
                                           SnapCase{"BelowZeroIsTheFirst", kSeven, 0, -4, 0},
                                           SnapCase{"ClampedAtTheStart", kSeven, 1, 0, 1},
                                           SnapCase{"ClampedAtTheEnd", kSeven, 1, 6, 5},
                                           SnapCase{"TooFewForTheClamp", {0, 300}, 1, 0, -1},
                                           SnapCase{"NoItems", {}, 0, 2, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SnappingListTest, TwoItemsEquallyFarTheLowerIndexWins) {
    MakeList({-100, 100, 300});
    // Switched off so that no snap moves the content and breaks the tie.
    snap->SetEnabled(false);
    Step();
    EXPECT_EQ(snap->childID(snap->getChild(0)), 0);
    // Half a world unit is 50 canvas units, which is 50 from item 1 and 150 from item 0.
    EXPECT_EQ(snap->childID(snap->getChild(0.5f)), 1) << "a point half a world unit right of the middle";
}

TEST_F(SnappingListTest, ADragOfMoreThanAnItemSnapsToTheNextAShortOneBack) {
    MakeList(kSeven);
    // No stored choice exists here, so the list settles on item 0, the starting point for the
    // drags.
    Step(60);
    ASSERT_EQ(snap->snappedIndex(), 0);
    // Presses in the middle, moves in ten equal parts with one per frame, releases in the frame of
    // the last move, then waits 60 frames for the snap to settle.
    auto drag = [&](float dx) {
        Input::Get().QueuePointerDown(At(0, 0));
        Step();
        for (int i = 1; i <= 10; ++i) {
            Input::Get().QueuePointerMove(At(dx * i / 10, 0));
            if (i == 10) Input::Get().QueuePointerUp(At(dx, 0));
            Step();
        }
        Step(60);
    };
    // The content follows to about -420, where item 1 is 120 from the middle and item 2 is 180.
    drag(-420);  // more than one item width to the left: item 1 comes to the middle
    EXPECT_EQ(snap->snappedIndex(), 1);
    EXPECT_NEAR(ContentX(), -300, 0.5f);
    drag(-100);  // a third of an item: back to item 1
    EXPECT_EQ(snap->snappedIndex(), 1);
    EXPECT_NEAR(ContentX(), -300, 0.5f);
    // From -300 this takes the content to about 400, past the start of the list; item 0 is still
    // the nearest.
    drag(700);  // two and a bit to the right: item 0, the first
    EXPECT_EQ(snap->snappedIndex(), 0);
    EXPECT_NEAR(ContentX(), 0, 0.5f);

    // Grabbing the list mid-snap stops the snap where it is.
    snap->setMidChild(4, 0.8f);
    Step(10);
    Input::Get().QueuePointerDown(At(0, 0));
    Step();
    Input::Get().QueuePointerMove(At(-40, 0));
    Step();
    // Read while the pointer is down and still. A snap that kept running towards item 4 at -1200
    // would shift the content during the next 20 frames.
    float held = ContentX();
    Step(20);
    EXPECT_FLOAT_EQ(ContentX(), held);
    Input::Get().QueuePointerUp(At(-40, 0));
    Step();
}

TEST_F(SnappingListTest, MapChoiceUnlocksUpToItsHighestAndPicksOnlyThose) {
    std::vector<GameObject*> locks;
    for (int i = 0; i < 4; ++i) locks.push_back(GameObject::Create("lock" + std::to_string(i)));
    GameObject* host = GameObject::Create("maps");
    controll_Map* map = nullptr;
    {
        // Holds back the component's start until the block closes, so it sees Mapmo and the locks
        // already set. The checks after the block need no Step for that reason.
        World::BuildScope build;
        map = host->AddComponent<controll_Map>();
        map->Mapmo = 1;
        map->lookMap = locks;
    }
    EXPECT_EQ(controll_Map::instance.get(), map);
    // Mapmo is the highest unlocked index and counts as open: with 1, locks 0 and 1 are hidden
    // while 2 and 3 stay.
    EXPECT_FALSE(locks[0]->activeSelf());
    EXPECT_FALSE(locks[1]->activeSelf());
    EXPECT_TRUE(locks[2]->activeSelf());
    std::vector<int> picked;
    map->onPicked = [&](int m) { picked.push_back(m); };
    PlayerPrefs::SetInt("selectMap", 5);
    map->contollSelect(1);
    map->contollSelect(2);  // above the highest unlocked
    // The refused call leaves no trace: no callback, and idSelectmap keeps the earlier 1.
    EXPECT_EQ(picked, (std::vector<int>{1}));
    EXPECT_EQ(map->idSelectmap, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("selectMap"), 5) << "the calendar's day is not the map's to move";

    GameObject* second = GameObject::Create("maps again");
    // With an instance already set, the newcomer removes its whole object and the first map stays
    // in charge; the Step lets the removal finish.
    second->AddComponent<controll_Map>();
    Step();
    EXPECT_EQ(GameObject::Find("maps again"), nullptr);
    EXPECT_EQ(controll_Map::instance.get(), map);
}

struct StarLockCase {
    const char* name;
    // A 0 in maplock or stars means the key is not written, so those rows test the defaults.
    int map, maplock, stars;
    bool unlocked;
    int sprite;  // the star sprite shown; -1: the image keeps its own
};

void PrintTo(const StarLockCase& c, std::ostream* os) {
    *os << c.name;
}

class StarLockTest : public SnappingListTest, public ::testing::WithParamInterface<StarLockCase> {};

TEST_P(StarLockTest, StarsAndLockFollowTheStore) {
    const StarLockCase& c = GetParam();
    if (c.maplock) PlayerPrefs::SetInt("Maplock", c.maplock);
    // The star count has one key per map, such as "Map2" for index 2.
    if (c.stars) PlayerPrefs::SetInt("Map" + std::to_string(c.map), c.stars);
    std::vector<SpriteRef> sprites;
    for (int i = 0; i < 4; ++i)
        sprites.push_back(std::make_shared<Sprite>("star" + std::to_string(i), nullptr));
    // A sprite outside the table, so an image left alone can be told from one given a star sprite.
    SpriteRef own = std::make_shared<Sprite>("own", nullptr);
    GameObject* button = GameObject::Create("map button", canvas);
    auto* b = button->AddComponent<Button>();
    // Starts off, as the lock starts visible, so an open map passes only if the component changes
    // both.
    b->interactable = false;
    GameObject* lock = GameObject::Create("lock", &button->transform());
    GameObject* star = GameObject::Create("stars", &button->transform());
    star->AddComponent<Image>()->sprite = own;
    auto* sl = button->AddComponent<Scrpit_StarLock>();
    sl->Int_Map = c.map;
    sl->obj_lock = lock;
    sl->obj_star = star;
    sl->img_Star = sprites;
    Step();
    // The count is kept as stored, even 9, which has no sprite in the table of four.
    EXPECT_EQ(sl->Int_Star, c.stars);
    EXPECT_EQ(!lock->activeSelf(), c.unlocked);
    EXPECT_EQ(b->interactable, c.unlocked);
    EXPECT_EQ(star->GetComponent<Image>()->sprite, c.sprite < 0 ? own : sprites[c.sprite]);
}

// A map is open when its index is not above the stored Maplock, 0 if missing: 0 and -1 are open at
// once, 1 is locked, and 2 is open with 3 stored. The star count picks the sprite of the same
// index.
INSTANTIATE_TEST_SUITE_P(Maps, StarLockTest,
                         ::testing::Values(StarLockCase{"FreshMap0IsOpen", 0, 0, 0, true, 0},
                                           StarLockCase{"FreshMap1IsLocked", 1, 0, 0, false, 0},
                                           StarLockCase{"BelowZeroIsOpen", -1, 0, 0, true, 0},
                                           StarLockCase{"UnlockedWithStars", 2, 3, 2, true, 2},
                                           StarLockCase{"StarsPastTheTableKeepTheImage", 0, 0, 9, true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
