/*
 * Tests the order in which the world calls a component's methods, from creation through
 * activation, scene loads and destruction, and what becomes of references, singletons and
 * exceptions on the way. Recorder components append a line to the shared events list for each
 * call, and a test compares that list with the order it expects. Creation and activation act at
 * once, while Start, Update and the removal of destroyed objects need a Step. A test here begins
 * in frame 0, so its first Step is frame 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Singleton.h"
#include "engine/core/Template.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {
// One list for all recorders, so it also shows the order between components. It outlives a test,
// which is why the fixture clears it.
std::vector<std::string> events;

// Awake, Start and Update carry the frame number because their tests check when they run; for the
// other calls only the order is compared.
struct Recorder : Component {
    std::string tagName;
    explicit Recorder(std::string n = "r") : tagName(std::move(n)) {}
    void Awake() override { events.push_back(tagName + ".Awake@" + std::to_string(Time::frameCount)); }
    void OnEnable() override { events.push_back(tagName + ".OnEnable"); }
    void Start() override { events.push_back(tagName + ".Start@" + std::to_string(Time::frameCount)); }
    void Update() override { events.push_back(tagName + ".Update@" + std::to_string(Time::frameCount)); }
    void OnDisable() override { events.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { events.push_back(tagName + ".OnDestroy"); }
};

struct Single : Component, Singleton<Single> {
    int value = 0;
    void Awake() override {
        // A second copy gets false and leaves here, so that it does not mark its own object to
        // survive scene loads.
        if (!ClaimInstance()) return;
        DontDestroyOnLoad(gameObject());
    }
    // Also runs on a copy that lost the claim; the instance then still points at the first one, as
    // the tests below check.
    void OnDestroy() override { ReleaseInstance(); }
};

// What the second copy does is the test's choice.
struct Chosen : Component, Singleton<Chosen> {
    // Static because Awake runs inside AddComponent, before a test could set a field on the new
    // component.
    static inline SingletonCopy copy = SingletonCopy::Destroy;
    void Awake() override { ClaimInstance(copy); }
    void OnDestroy() override { ReleaseInstance(); }
};

struct Thrower : Component {
    bool standard = false;
    void Update() override {
        if (standard) throw std::runtime_error("boom");
        // An int has no what(), so this takes the path for exceptions that do not derive from
        // std::exception.
        throw 42;
    }
    std::string TypeName() const override { return "Thrower"; }
};

struct Follower : Component {
    Ref<GameObject> target;
    int updates = 0;
    void Update() override {
        // Counted before the target is touched, so the count shows that Update was called even in
        // a frame where the next line throws.
        ++updates;
        target->SetActive(true);  // throws once the target is gone
        events.push_back("reached");
    }
    std::string TypeName() const override { return "Follower"; }
};
}  // namespace

class Lifecycle : public testsupport::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        events.clear();
        // The instances are static and would otherwise carry over from an earlier test, making the
        // first component of this one look like a second copy.
        Single::instance = nullptr;
        Chosen::instance = nullptr;
    }
};

TEST_F(Lifecycle, AwakeAndEnableAtCreationStartBeforeFirstUpdate) {
    Step();
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake@1", "r.OnEnable"}));
    // Frames 2 and 3: Start comes once, right before the first Update, and not in the frame the
    // component was added.
    Step(2);
    EXPECT_EQ(events,
              (std::vector<std::string>{"r.Awake@1", "r.OnEnable", "r.Start@2", "r.Update@2", "r.Update@3"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivationAndDisablesOnDeactivation) {
    auto* parent = GameObject::Create("p");
    parent->SetActive(false);
    // The child itself was not switched off; it counts as inactive through its parent, so its
    // component does not wake when added.
    auto* child = GameObject::Create("c", &parent->transform());
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"c.Awake@0", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(events.back(), "c.OnDisable");
    Step();
    EXPECT_EQ(events.size(), 3u) << "no Start or Update while inactive";
}

TEST_F(Lifecycle, TemplateTreeAwakesOnlyWhenComplete) {
    // The builder writes built-root between its two AddComponent calls. As that line comes first
    // in events, no Awake ran while the tree was still being built; afterwards the root wakes
    // before the kid.
    Template t{"block", [] {
                   auto* root = GameObject::Create("root");
                   root->AddComponent<Recorder>("root");
                   events.push_back("built-root");
                   auto* kid = GameObject::Create("kid", &root->transform());
                   kid->AddComponent<Recorder>("kid");
                   return root;
               }};
    auto* parent = GameObject::Create("layer");
    parent->transform().localPosition = {1, 2};
    GameObject* obj = Instantiate(t, Vector3{5, 5}, &parent->transform());
    EXPECT_EQ(events, (std::vector<std::string>{"built-root", "root.Awake@0", "root.OnEnable", "kid.Awake@0",
                                                "kid.OnEnable"}));
    EXPECT_EQ(obj->transform().position(), (Vector3{5, 5}));
    // The position given to Instantiate is a world position: under a parent at (1, 2), world (5,
    // 5) is local (4, 3).
    EXPECT_EQ(obj->transform().localPosition, (Vector3{4, 3}));
    EXPECT_EQ(obj->sourceTemplate(), &t);
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto* go = GameObject::Create("a");
    auto* child = GameObject::Create("b", &go->transform());
    child->AddComponent<Recorder>("b");
    // A Ref turns false when its object goes, so it can still be asked after the Step; the raw
    // pointers go and child must not be used by then.
    Ref<GameObject> ref(go), childRef(child);
    Destroy(go);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_NE(GameObject::Find("a"), nullptr);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    EXPECT_NE(std::find(events.begin(), events.end(), "b.OnDestroy"), events.end());
}

TEST_F(Lifecycle, DelayedDestroyWaitsForItsTime) {
    auto* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5);
    // 0.5 s is 30 frames: after 29 the object is still there, and the 30th takes it away.
    Step(29);
    EXPECT_TRUE(ref);
    Step(1);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, SecondSingletonDestroysItselfAndTheFirstSurvivesLoads) {
    SceneManager::Register(0, "loading", [] {
        // The value is set on the first keeper only. A copy from the second scene would hold the
        // default 0, so finding 7 later shows that the first one lived on.
        GameObject::Create("keeper")->AddComponent<Single>()->value = 7;
        GameObject::Create("scenery");
    });
    SceneManager::Register(1, "main", [] {
        GameObject::Create("keeper")->AddComponent<Single>();
        GameObject::Create("board");
    });
    SceneManager::LoadScene(0);
    Step();
    Single* first = Single::instance;
    ASSERT_NE(first, nullptr);
    SceneManager::LoadScene("main");
    Step(2);
    EXPECT_EQ(Single::instance, first);
    EXPECT_EQ(first->value, 7);
    // The pointer alone would not show that the copy is gone; the count does.
    EXPECT_EQ(World::FindObjectsOfType<Single>().size(), 1u);
    EXPECT_EQ(GameObject::Find("scenery"), nullptr);
    EXPECT_NE(GameObject::Find("board"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "main");
}

struct CopyCase {
    SingletonCopy copy;
    bool copyAwakeSiblings;  // does a component added to the copy's object after it wake?
    bool copyObjectLives;    // after the frame
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// raw bytes of the struct are printed.
void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << static_cast<int>(c.copy);
}

// Lifecycle is already a test fixture, so only the parameter interface is added; its SetUp still
// clears the events and instances before each case.
class SingletonCopies : public Lifecycle, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(SingletonCopies, TheFirstStaysTheInstanceAndTheCopyStandsAsideAsAsked) {
    // Must be set before the copy is added, because the copy reads it in its Awake.
    Chosen::copy = GetParam().copy;
    Chosen* first = GameObject::Create("first")->AddComponent<Chosen>();
    Step();
    GameObject* copyObj = GameObject::Create("copy");
    copyObj->AddComponent<Chosen>();
    copyObj->AddComponent<Recorder>("sibling");
    EXPECT_EQ(Chosen::instance.get(), first);
    // The only Recorder in this test is the sibling, so any event at all means that it woke.
    EXPECT_EQ(!events.empty(), GetParam().copyAwakeSiblings);
    // Taken before the Step that may free the object; copyObj itself could dangle after it.
    Ref<GameObject> copy = copyObj;
    Step();
    EXPECT_EQ(static_cast<bool>(copy), GetParam().copyObjectLives);
    EXPECT_EQ(Chosen::instance.get(), first);
    Destroy(first->gameObject());
    Step();
    EXPECT_FALSE(Chosen::instance)
        << "the instance empties with its object; a staying copy does not take over";
}

std::string CopyName(const ::testing::TestParamInfo<CopyCase>& info) {
    // Indexed by the enum's number, so the order must match SingletonCopy and a new value needs an
    // entry here. The text becomes part of the test name, where GoogleTest allows no spaces or
    // dashes.
    static const char* const names[] = {"Destroy", "SwitchOffDestroy", "Stay"};
    return names[static_cast<int>(info.param.copy)];
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, SingletonCopies,
                         ::testing::Values(CopyCase{SingletonCopy::Destroy, true, false},
                                           CopyCase{SingletonCopy::SwitchOffDestroy, false, false},
                                           CopyCase{SingletonCopy::Stay, true, true}),
                         CopyName);

TEST_F(Lifecycle, AComponentThatThrowsAnythingIsLoggedAndTheFrameGoesOn) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Thrower>();
    go->AddComponent<Thrower>()->standard = true;
    GameObject::Create("b")->AddComponent<Recorder>();
    // Drops the Awake and OnEnable lines. The count below still looks for the Update prefix, as
    // Start adds a line too.
    events.clear();
    Step(2);
    // Two throwers over two frames give two lines of each kind, so a throw neither stops the other
    // component on the same object nor switches the thrower off.
    EXPECT_EQ(Log::CountOf("Exception in Thrower.Update: not a std::exception"), 2u);
    EXPECT_EQ(Log::CountOf("Exception in Thrower.Update: boom"), 2u);
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.rfind("r.Update@", 0) == 0; }),
              2)
        << "the components after it are still updated";
}

TEST_F(Lifecycle, ReachingThroughAGoneRefThrowsInsteadOfTouchingFreedMemory) {
    Ref<GameObject> empty;
    EXPECT_THROW(empty->SetActive(true), std::logic_error);
    auto* target = GameObject::Create("target");
    auto* follower = GameObject::Create("follower")->AddComponent<Follower>();
    follower->target = target;
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"reached"}));
    Destroy(target);
    Step();  // gone at the end of this frame
    EXPECT_THROW(*follower->target, std::logic_error);
    // The third frame for the follower: it reached the target in the first two, since a destroyed
    // object stays until its frame ends, and throws in this one.
    Step();
    EXPECT_EQ(follower->updates, 3) << "the follower keeps being called";
    EXPECT_TRUE(Log::Contains(
        "Exception in Follower.Update: Ref: the object is gone (an empty or expired ref was dereferenced)"));
}

TEST_F(Lifecycle, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    SceneManager::Register(0, "loading", [] { GameObject::Create("loader"); });
    SceneManager::Register(1, "main", [] { GameObject::Create("board"); });
    SceneManager::LoadScene(0);
    Step();
    auto op = SceneManager::LoadSceneAsync(1);
    // Has to be set before the next Step, or the load could finish and swap the scenes.
    op->allowSceneActivation = false;
    Step(5);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(GameObject::Find("loader"), nullptr);
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(GameObject::Find("loader"), nullptr);
    EXPECT_NE(GameObject::Find("board"), nullptr);
}

TEST_F(Lifecycle, FindByNameAndTagSeesActiveObjectsOnly) {
    auto* a = GameObject::Create("x");
    a->tag = "xx";
    auto* b = GameObject::Create("y");
    b->tag = "xx";
    b->SetActive(false);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("xx").size(), 1u);
    EXPECT_EQ(GameObject::Find("y"), nullptr);
    EXPECT_EQ(a->transform().Find("nothing"), nullptr);
}

TEST_F(Lifecycle, WorldPositionFollowsParentsAndSurvivesReparenting) {
    auto* canvas = GameObject::Create("canvas");
    canvas->transform().localScale = {0.01f, 0.01f, 0.01f};
    canvas->transform().localPosition = {1, 1};
    auto* img = GameObject::Create("img", &canvas->transform());
    img->transform().localPosition = {100, -200};
    // The parent's scale applies before its offset: 1 + 100 * 0.01 = 2 and 1 - 200 * 0.01 = -1.
    EXPECT_EQ(img->transform().position(), (Vector3{2, -1}));
    // The second argument keeps the world placement, so the canvas's scale of 0.01 moves into the
    // image's own local scale.
    img->transform().SetParent(nullptr, true);
    EXPECT_EQ(img->transform().position(), (Vector3{2, -1}));
    EXPECT_EQ(img->transform().localScale, (Vector3{0.01f, 0.01f, 0.01f}));
}

namespace {
// Starts like any component, but says it never needs its Update or FixedUpdate.
struct Still : Recorder {
    using Recorder::Recorder;
    // Would leave a line in events if it were called; the expected list has none.
    void FixedUpdate() override { events.push_back(tagName + ".FixedUpdate"); }
    bool WantsUpdate() const override { return false; }
};
}  // namespace

// The frame walks only components that update: one that says it does not still starts, and the
// others keep their order around it, also when one is destroyed and another added.
TEST_F(Lifecycle, ComponentsThatDoNotUpdateStartButAreNotUpdated) {
    auto* go = GameObject::Create("o");
    go->AddComponent<Recorder>("a");
    go->AddComponent<Still>("still");
    auto* b = go->AddComponent<Recorder>("b");
    Step(2);
    // Destroyed and replaced between frames 2 and 3: c wakes at once but starts in frame 3, where
    // b has its last Update before its OnDisable and OnDestroy.
    Destroy(b);
    go->AddComponent<Recorder>("c");
    Step(2);
    // A destroyed component goes at the end of its frame: it still updates in that one.
    std::vector<std::string> want{
        "a.Awake@0",  "a.OnEnable",    "still.Awake@0", "still.OnEnable", "b.Awake@0",  "b.OnEnable",
        "a.Start@1",  "still.Start@1", "b.Start@1",     "a.Update@1",     "b.Update@1", "a.Update@2",
        "b.Update@2", "c.Awake@2",     "c.OnEnable",    "c.Start@3",      "a.Update@3", "b.Update@3",
        "c.Update@3", "b.OnDisable",   "b.OnDestroy",   "a.Update@4",     "c.Update@4"};
    EXPECT_EQ(events, want);
}
