/*
 * Checks trigger callbacks, rigid bodies and point queries by stepping a small world and comparing
 * it with values worked out separately. Box builds objects that carry a TriggerLog, which appends
 * a line to the global events list for each callback. A test builds its objects, advances time
 * with StepFixed, then counts or compares those lines. The lines carry Time::fixedStepCount, so a
 * test can also say in which step a callback came. Events and gravity are global, which is why the
 * fixture sets them anew for each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// Kept in the order the callbacks ran. Tests clear it midway to look only at what happens from
// then on.
std::vector<std::string> events;

// Writes "<own name>.<Enter|Stay|Exit>:<other tag>@<fixed step>" for every trigger callback.
struct TriggerLog : Component {
    // Optional hook for tests that change the world from inside a callback. It runs after the line
    // is recorded, so the event still counts when the hook destroys this object.
    std::function<void(const char*, Collider2D&)> onEvent;
    void Note(const char* kind, Collider2D& other) {
        // For example "line.Enter:box_vc@9": the object line heard that something tagged box_vc
        // entered in step 9.
        events.push_back(gameObject()->name + "." + kind + ":" + other.tag() + "@" +
                         std::to_string(Time::fixedStepCount));
        if (onEvent) onEvent(kind, other);
    }
    void OnTriggerEnter2D(Collider2D& o) override { Note("Enter", o); }
    void OnTriggerStay2D(Collider2D& o) override { Note("Stay", o); }
    void OnTriggerExit2D(Collider2D& o) override { Note("Exit", o); }
};

// Moves its object along x by a fixed amount per fixed step, before physics runs.
struct Slider : Component {
    // 0.125 is exact in binary, so positions add up without rounding and two edges can touch
    // exactly.
    float perStep = 0.125f;
    void FixedUpdate() override { transform()->localPosition.x += perStep; }
};

// Position and size are local to the parent, if there is one. Each box gets a TriggerLog, solid
// ones too, so both sides of a pair are recorded.
GameObject* Box(const std::string& name, Vector3 pos, Vector2 size, bool trigger,
                const std::string& tag = "Untagged", Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->tag = tag;
    go->transform().localPosition = pos;
    auto* c = go->AddComponent<BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    go->AddComponent<TriggerLog>();
    return go;
}

// Counts by prefix: "line.Exit" takes any partner, while "line.Enter:box_vc" narrows it to one
// tag.
size_t Count(const std::string& prefix) {
    return static_cast<size_t>(std::count_if(events.begin(), events.end(),
                                             [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

}  // namespace

class PhysicsTest : public testsupport::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Physics runs as a system of the world, so it is added after the base fixture has done
        // its set-up.
        World::Get().AddSystem(&Physics2D::Get());
        events.clear();
        Physics2D::gravity = {0, -9.81f};
    }
    // Runs frames until exactly n more fixed steps have run (a 1/60 s frame holds at most one).
    static void StepFixed(int n) {
        // Counts fixed steps and not frames, since a frame may run none.
        const int64_t target = Time::fixedStepCount + n;
        while (Time::fixedStepCount < target) Step();
    }
};

// A collider slides through a trigger: x = -2 + 0.125·k after step k, so the boxes (both 1 wide)
// touch at k = 8, overlap for k = 9..23 and touch again at k = 24. Touching is not overlapping.
TEST_F(PhysicsTest, TriggerGetsEnterOnceStayEveryStepAndExitOnce) {
    Box("line", {0, 0}, {1, 1}, true, "endline");
    // At y = 0.5 the boxes share half a unit of height throughout, so only x decides whether they
    // overlap.
    GameObject* block = Box("block", {-2, 0.5f}, {1, 1}, false, "box_vc");
    block->AddComponent<Slider>();
    // Step numbers in the log are absolute; k in the expected lines counts from here.
    const int64_t base = Time::fixedStepCount;
    // Six steps more than the Exit at k = 24 needs, to show that nothing follows it.
    StepFixed(30);

    auto at = [&](const char* who, const char* kind, const char* tag, int k) {
        return std::string(who) + "." + kind + ":" + tag + "@" + std::to_string(base + k);
    };
    std::vector<std::string> line, blk;
    // Split by receiver: the order within each side is checked, the order between the two sides is
    // left open.
    for (auto& e : events) (e.rfind("line.", 0) == 0 ? line : blk).push_back(e);
    std::vector<std::string> wantLine{at("line", "Enter", "box_vc", 9)};
    std::vector<std::string> wantBlock{at("block", "Enter", "endline", 9)};
    // The first Stay comes in the same step as Enter and the last in step 23, which makes 15 per
    // side; the step of the Exit has none.
    for (int k = 9; k <= 23; ++k) {
        wantLine.push_back(at("line", "Stay", "box_vc", k));
        wantBlock.push_back(at("block", "Stay", "endline", k));
    }
    wantLine.push_back(at("line", "Exit", "box_vc", 24));
    wantBlock.push_back(at("block", "Exit", "endline", 24));
    EXPECT_EQ(line, wantLine);
    EXPECT_EQ(blk, wantBlock);
    EXPECT_EQ(Physics2D::Get().overlappingPairCount(), 0u);
}

TEST_F(PhysicsTest, TwoSolidCollidersNeverTrigger) {
    Box("a", {0, 0}, {1, 1}, false);
    // Overlaps the first box by 0.8, so only the lack of a trigger can explain the silence.
    Box("b", {0.2f, 0}, {1, 1}, false);
    StepFixed(3);
    EXPECT_TRUE(events.empty());
}

// Each way of taking one side away ends the callbacks; the side that is still there hears Exit.
struct StopCase {
    const char* name;
    std::function<void(GameObject* line, GameObject* block)> stop;
    // A side hears Exit if its object is still active. Disabling a collider leaves the object
    // active, so both sides hear it; a deactivated or destroyed object hears nothing.
    bool lineHearsExit, blockHearsExit;
};
// GoogleTest finds this by argument type and prints the name; without it a failure would show the
// raw bytes of the struct.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsStopTest : public PhysicsTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(PhysicsStopTest, StopsCallbacks) {
    // Parent of the block, there for the case that switches the block off through its parent; the
    // other cases just carry it along.
    auto* holder = GameObject::Create("holder");
    GameObject* line = Box("line", {0, 0}, {1, 1}, true, "endline");
    GameObject* block = Box("block", {0.25f, 0}, {1, 1}, false, "box_vc", &holder->transform());
    StepFixed(3);
    // Makes sure the overlap was being reported before it is stopped, or the zeros below would
    // prove nothing.
    ASSERT_EQ(Count("line.Stay"), 3u);
    events.clear();
    GetParam().stop(line, block);
    // More than one step, so an Exit repeated in later steps would be counted.
    StepFixed(4);
    EXPECT_EQ(Count("line.Exit"), GetParam().lineHearsExit ? 1u : 0u);
    EXPECT_EQ(Count("block.Exit"), GetParam().blockHearsExit ? 1u : 0u);
    // Not even the step that reports Exit may add a Stay.
    EXPECT_EQ(Count("line.Stay") + Count("block.Stay") + Count("line.Enter") + Count("block.Enter"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsStopTest,
    ::testing::Values(
        StopCase{"DisableTriggerCollider",
                 [](GameObject* l, GameObject*) { l->GetComponent<Collider2D>()->SetEnabled(false); }, true,
                 true},
        StopCase{"DisableOtherCollider",
                 [](GameObject*, GameObject* b) { b->GetComponent<Collider2D>()->SetEnabled(false); }, true,
                 true},
        StopCase{"DeactivateTriggerObject", [](GameObject* l, GameObject*) { l->SetActive(false); }, false,
                 true},
        StopCase{"DeactivateOthersParent",
                 [](GameObject*, GameObject* b) { b->transform().parent()->gameObject()->SetActive(false); },
                 true, false},
        StopCase{"DestroyOther", [](GameObject*, GameObject* b) { Destroy(b); }, true, false},
        StopCase{"MoveApart", [](GameObject*, GameObject* b) { b->transform().localPosition.x = 5; }, true,
                 true}),
    [](const ::testing::TestParamInfo<StopCase>& i) { return std::string(i.param.name); });

TEST_F(PhysicsTest, ReenabledColliderEntersAgain) {
    GameObject* line = Box("line", {0, 0}, {1, 1}, true, "endline");
    Box("block", {0.25f, 0}, {1, 1}, false, "box_vc");
    StepFixed(1);
    line->SetActive(false);
    // This step lets physics see the trigger switched off, so the pair is dropped before the
    // object comes back.
    StepFixed(1);
    line->SetActive(true);
    events.clear();
    StepFixed(1);
    EXPECT_EQ(Count("line.Enter"), 1u);
    EXPECT_EQ(Count("line.Stay"), 1u);
}

// Callbacks that destroy, destroy at once or deactivate the objects of the very pair being reported.
struct ReentryCase {
    const char* name;
    // self is the trigger's collider and other the block's, in the middle of the trigger's own
    // Enter callback.
    std::function<void(Collider2D& self, Collider2D& other)> act;
};
void PrintTo(const ReentryCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsReentryTest : public PhysicsTest, public ::testing::WithParamInterface<ReentryCase> {};

TEST_P(PhysicsReentryTest, CallbackThatRemovesObjectsIsSafe) {
    GameObject* line = Box("line", {0, 0}, {1, 1}, true, "endline");
    std::vector<Ref<GameObject>> blocks;
    // At x = 0, 0.1 and 0.2 all three blocks overlap the line in the first step. The first
    // callback thus changes the world while the other pairs are still to be reported. The blocks
    // are solid, so they don't trigger each other.
    for (int i = 0; i < 3; ++i)
        blocks.emplace_back(Box("block" + std::to_string(i), {0.1f * i, 0}, {1, 1}, false, "box_vc"));
    int calls = 0;
    line->GetComponent<TriggerLog>()->onEvent = [&](const char* kind, Collider2D& other) {
        ++calls;
        // The tag check matters for CreateAnotherTrigger: the new triggers also enter the line,
        // and without it each would create another one.
        if (std::string(kind) == "Enter" && other.CompareTag("box_vc"))
            GetParam().act(*line->GetComponent<Collider2D>(), other);
    };
    StepFixed(5);
    EXPECT_GT(calls, 0);
    // The tag in the prefix leaves the late triggers out of the count.
    EXPECT_EQ(Count("line.Enter:box_vc"), 3u)
        << "each block is reported once, whatever the others' callbacks did";
    // Runs on with the objects gone; the steps only have to get through without touching them.
    StepFixed(2);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsReentryTest,
    ::testing::Values(
        ReentryCase{"DestroyOther", [](Collider2D&, Collider2D& o) { Destroy(o.gameObject()); }},
        ReentryCase{"DestroyOtherNow",
                    [](Collider2D&, Collider2D& o) { World::Get().DestroyImmediate(o.gameObject()); }},
        ReentryCase{"DeactivateOther", [](Collider2D&, Collider2D& o) { o.gameObject()->SetActive(false); }},
        ReentryCase{"DisableOtherCollider", [](Collider2D&, Collider2D& o) { o.SetEnabled(false); }},
        ReentryCase{"CreateAnotherTrigger",
                    [](Collider2D&, Collider2D&) {
                        // Made at the line's place, so it adds a collider, and pairs with it,
                        // while pairs are being reported.
                        Box("late", {0, 0}, {1, 1}, true, "late");
                    }}),
    [](const ::testing::TestParamInfo<ReentryCase>& i) { return std::string(i.param.name); });

TEST_F(PhysicsTest, CallbackDestroyingItsOwnObjectNowIsSafe) {
    GameObject* line = Box("line", {0, 0}, {1, 1}, true, "endline");
    Box("a", {0.1f, 0}, {1, 1}, false, "box_vc");
    Box("b", {0.2f, 0}, {1, 1}, false, "box_vc");
    Ref<GameObject> ref(line);
    // Acts on any kind of event, so the line goes during its very first Enter.
    line->GetComponent<TriggerLog>()->onEvent = [&](const char*, Collider2D&) {
        World::Get().DestroyImmediate(ref.get());
    };
    StepFixed(3);
    // Compares the whole list, so neither the partner nor the remaining box may add a line. Both
    // carry the same tag, which leaves open which of them comes first.
    EXPECT_EQ(events, std::vector<std::string>{"line.Enter:box_vc@1"}) << "the others never heard of it";
}

// The sweep must find exactly the pairs a plain all-pairs interval test finds, under parents with
// scale and with the boxes sorted in any order.
TEST_F(PhysicsTest, BroadPhaseFindsTheSamePairsAsAllPairs) {
    // A fixed seed repeats the same layout on each run. The distributions may differ between
    // standard libraries, so the expected count is computed and not written down.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-5, 5), len(0.1f, 2.f);
    auto* scaled = GameObject::Create("scaled");
    // Halves x, doubles y and then shifts. A child at (2, 1) of size (1, 1) gets its centre at (2,
    // 1) and half extents of 0.25 and 1.
    scaled->transform().localScale = {0.5f, 2.f, 1};
    scaled->transform().localPosition = {1, -1};
    struct Rect {
        float x0, x1, y0, y1;
        bool trigger;
        int64_t id;
    };
    std::vector<Rect> rects;
    for (int i = 0; i < 120; ++i) {
        // A third of the boxes sit under the scaled parent and a quarter are triggers; every
        // twelfth box is both.
        Transform* parent = i % 3 == 0 ? &scaled->transform() : nullptr;
        Vector2 size{len(rng), len(rng)};
        GameObject* go = Box("b" + std::to_string(i), {pos(rng), pos(rng)}, size, i % 4 == 0, "t", parent);
        Vector3 c = go->transform().position();
        Vector3 s = go->transform().lossyScale();
        // World half extents: the local size times the scale of the whole parent chain, halved.
        float hx = size.x * s.x / 2, hy = size.y * s.y / 2;
        rects.push_back({c.x - hx, c.x + hx, c.y - hy, c.y + hy, i % 4 == 0,
                         go->GetComponent<Collider2D>()->GetInstanceID()});
    }
    size_t expected = 0;
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const Rect &a = rects[i], &b = rects[j];
            // Two solid boxes give no callbacks, so such pairs don't count.
            if (!(a.trigger || b.trigger)) continue;
            // The overlap must exceed 0.0001 on both axes, which keeps touching edges and rounding
            // out of the count.
            if (a.x1 > b.x0 + 1e-4f && b.x1 > a.x0 + 1e-4f && a.y1 > b.y0 + 1e-4f && b.y1 > a.y0 + 1e-4f)
                ++expected;
        }
    // With few or no pairs the comparison below could pass by chance.
    ASSERT_GT(expected, 20u);
    StepFixed(1);
    EXPECT_EQ(Physics2D::Get().overlappingPairCount(), expected);
    // All the names begin with b, so this counts every line. A pair gives four in its first step:
    // Enter and Stay for each of its two sides.
    EXPECT_EQ(Count("b"), 4 * expected) << "Enter and Stay on both sides";
}

// The pass leaves out pairs nobody hears: only pairs with a trigger callback on one side (the
// class's own or a base's) are found, and those are all found.
TEST_F(PhysicsTest, PairsWithoutAListenerOnEitherSideAreLeftOut) {
    // Overrides nothing itself, so it is heard only if callbacks inherited from a base count as
    // listening.
    struct InheritedLog : TriggerLog {};  // hears through its base
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-4, 4), len(0.2f, 2.f);
    struct Rect {
        float x0, x1, y0, y1;
        bool trigger, hears;
    };
    std::vector<Rect> rects;
    for (int i = 0; i < 90; ++i) {
        auto* go = GameObject::Create("q" + std::to_string(i));
        Vector2 size{len(rng), len(rng)};
        go->transform().localPosition = {pos(rng), pos(rng)};
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = size;
        box->isTrigger = i % 2 == 0;
        // Every fifth object listens, 18 of 90. Half of those are triggers, so listeners turn up
        // on either side of a pair.
        const bool hears = i % 5 == 0;
        if (hears)
            go->AddComponent<InheritedLog>();
        else
            go->AddComponent<Slider>()->perStep = 0;  // a component that hears nothing
        // No parent and no scale here, so half the size is already the world half extent.
        Vector3 ctr = go->transform().position();
        rects.push_back({ctr.x - size.x / 2, ctr.x + size.x / 2, ctr.y - size.y / 2, ctr.y + size.y / 2,
                         box->isTrigger, hears});
    }
    size_t heard = 0, overlapping = 0;
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const Rect &a = rects[i], &b = rects[j];
            if (!(a.trigger || b.trigger)) continue;
            if (!(a.x1 > b.x0 + 1e-4f && b.x1 > a.x0 + 1e-4f && a.y1 > b.y0 + 1e-4f && b.y1 > a.y0 + 1e-4f))
                continue;
            ++overlapping;
            // Adds 1 if at least one side listens; two listeners still make one pair.
            heard += a.hears || b.hears;
        }
    ASSERT_GT(heard, 5u);
    // More than 20 overlaps must go unheard, or leaving them out would hardly show in the count.
    ASSERT_GT(overlapping, heard + 20);
    StepFixed(1);
    EXPECT_EQ(Physics2D::Get().overlappingPairCount(), heard);

    // A listener added to an object in an overlap nobody heard hears it begin.
    events.clear();
    // Looks for the first overlapping pair in which neither side listens, gives one side a log,
    // checks one step and returns. The overlap itself is old, but it was never tracked, so the new
    // listener gets an Enter.
    for (size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].hears) continue;
        for (size_t j = 0; j < rects.size(); ++j) {
            const Rect &a = rects[i], &b = rects[j];
            if (i == j || b.hears || !(a.trigger || b.trigger)) continue;
            if (!(a.x1 > b.x0 + 1e-4f && b.x1 > a.x0 + 1e-4f && a.y1 > b.y0 + 1e-4f && b.y1 > a.y0 + 1e-4f))
                continue;
            GameObject* go = GameObject::Find("q" + std::to_string(i));
            go->AddComponent<TriggerLog>();
            StepFixed(1);
            // At least one and not exactly one, because the object may overlap several others.
            EXPECT_GE(Count(go->name + ".Enter:"), 1u);
            return;
        }
    }
    FAIL() << "no unheard overlap to listen to";
}

TEST_F(PhysicsTest, RotatedBoxesOverlapOnlyWhereTheirOutlinesDo) {
    // A unit square turned 45° is the diamond |x| + |y| < 0.707. The box at (1.1, 1.1) meets its
    // bounding box but not the diamond; the one at (1.1, 0) meets its corner.
    GameObject* diamond = Box("diamond", {0, 0}, {1, 1}, true, "d");
    // Half the diagonal of a unit square is 0.707, so the corners now lie on the axes.
    diamond->transform().localRotationZ = 45;
    // Its nearest corner is (0.6, 0.6). Both values are below 0.707, so it lies in the bounding
    // box, but they add up to 1.2, outside the diamond.
    Box("far", {1.1f, 1.1f}, {1, 1}, false, "far");
    GameObject* near = Box("near", {1.1f, 5}, {1, 1}, false, "near");
    StepFixed(1);
    EXPECT_TRUE(events.empty());
    // The box now spans x from 0.6 to 1.6 around y = 0, which takes in the diamond's corner at
    // (0.707, 0).
    near->transform().localPosition.y = 0;
    StepFixed(1);
    EXPECT_EQ(Count("near.Enter"), 1u);
    EXPECT_EQ(Count("far."), 0u);
}

// ---- bodies ----------------------------------------------------------------------------------

TEST_F(PhysicsTest, DynamicBodyFallsWithItsGravityScale) {
    for (float scale : {1.f, 2.f, 0.f}) {
        // Removes the body of the round before. Physics is not added again, so the test relies on
        // the system staying attached through the reset.
        World::Reset();
        auto* go = GameObject::Create("gold");
        go->transform().localPosition = {3, 10};
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->gravityScale = scale;
        // Must make no difference to the fall: mass does not appear in the expected values.
        rb->mass = 5;
        const int n = 50;
        StepFixed(n);
        const double a = 9.81 * scale, dt = Time::fixedDeltaTime, t = n * dt;
        // Box2D integrates velocity first (semi-implicit Euler): it leads the exact parabola by a·dt·t/2.
        const double y = 10 - 0.5 * a * t * t;
        // The tolerance is the lead itself plus a little for rounding, so this only ties the
        // result to the exact parabola.
        EXPECT_NEAR(go->transform().position().y, y, 0.5 * a * dt * t + 1e-3) << "scale " << scale;
        // The strict check. After step k the speed is a·dt·k, so the distance is a·dt² times 1 + 2
        // + ... + n. For n = 50 that sum is 1275, against 1250 for the parabola.
        EXPECT_NEAR(go->transform().position().y, 10 - a * dt * dt * n * (n + 1) / 2, 1e-3)
            << "scale " << scale;
        EXPECT_NEAR(rb->velocity().y, -a * t, 1e-3) << "scale " << scale;
        EXPECT_FLOAT_EQ(go->transform().position().x, 3);
    }
}

TEST_F(PhysicsTest, AddForceChangesVelocityByForceOverMassTimesStep) {
    auto* go = GameObject::Create("body");
    auto* box = go->AddComponent<BoxCollider2D>();
    box->size = {2, 3};  // the mass is the body's, not the box area's
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->mass = 2;
    const float dt = Time::fixedDeltaTime;
    // Two forces before one step add up: over a mass of 2 they give 5·dt along x and 2·dt along y.
    rb->AddForce({10, 0});
    rb->AddForce({0, 4});
    StepFixed(1);
    EXPECT_NEAR(rb->velocity().x, 10.f / 2 * dt, 1e-5);
    EXPECT_NEAR(rb->velocity().y, 4.f / 2 * dt, 1e-5);
    // With gravity off and no new force the velocity has to stay as it is.
    StepFixed(3);
    EXPECT_NEAR(rb->velocity().x, 10.f / 2 * dt, 1e-5) << "the force lasts one step";
    rb->mass = 4;
    // Adds 10 / 4 = 2.5·dt to the 5·dt already there, 7.5·dt in all. The old velocity is not
    // rescaled by the new mass.
    rb->AddForce({10, 0});
    StepFixed(1);
    EXPECT_NEAR(rb->velocity().x, 10.f / 2 * dt + 10.f / 4 * dt, 1e-5) << "a new mass applies at once";
    // Replaces the velocity. It stays at zero in the next step only if no earlier force is still
    // waiting to be applied.
    rb->SetVelocity({0, 0});
    StepFixed(1);
    EXPECT_NEAR(rb->velocity().x, 0, 1e-6);
}

// The gold block: it hangs under a moving slot while weightless, then is let go with a push up.
TEST_F(PhysicsTest, BodyFollowsItsMovedParentUntilReleased) {
    auto* slot = GameObject::Create("slot");
    auto* collector = Box("collector", {0, -20}, {20, 1}, false, "xx");
    (void)collector;
    GameObject* gold = Box("gold", {0, -1.72f}, {1, 1}, true, "gold", &slot->transform());
    auto* rb = gold->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    // Twenty moves of 0.05 lower the slot by 1. The block's world position follows, while its
    // local one and its velocity stay put.
    for (int i = 0; i < 20; ++i) {
        slot->transform().localPosition.y -= 0.05f;
        StepFixed(1);
    }
    EXPECT_NEAR(gold->transform().position().y, -1.72f - 1.0f, 1e-4);
    EXPECT_NEAR(gold->transform().localPosition.y, -1.72f, 1e-4);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-6);

    // Out of the slot first, so that what follows is the body's own motion.
    gold->transform().SetParent(nullptr, true);
    rb->mass = 1;
    rb->gravityScale = 2;
    rb->AddForce({0, 800});
    StepFixed(1);
    const float dt = Time::fixedDeltaTime;
    // Push and gravity act in the same step: 800·dt up over a mass of 1, less twice 9.81·dt.
    // Anything picked up from the slot's motion would show here.
    EXPECT_NEAR(rb->velocity().y, 800 * dt - 9.81f * 2 * dt, 1e-3);
    // The height one step after the push, while the body is still rising.
    float top = gold->transform().position().y;
    StepFixed(120);
    EXPECT_LT(gold->transform().position().y, top - 10) << "it falls again";
    // The block is a trigger, so it falls through the solid collector and enters it once, without
    // coming to rest on it.
    EXPECT_EQ(Count("gold.Enter:xx"), 1u) << "its trigger met the collector on the way down";
}

TEST_F(PhysicsTest, DynamicBodyLandsOnASolidColliderAndRests) {
    Box("floor", {0, -1}, {10, 1}, false);
    auto* crate = GameObject::Create("crate");
    crate->transform().localPosition = {0, 3};
    // Keeps the collider's default size. Resting at y = 0 on a top at -0.5 means a half height of
    // 0.5.
    crate->AddComponent<BoxCollider2D>();
    auto* rb = crate->AddComponent<Rigidbody2D>();
    StepFixed(150);
    EXPECT_NEAR(crate->transform().position().y, 0.0f, 0.05f) << "resting on the floor's top at y = -0.5";
    EXPECT_NEAR(rb->velocity().y, 0, 0.05);
}

TEST_F(PhysicsTest, NonDynamicBodiesFollowTheirTransformsOrVelocity) {
    auto* kin = GameObject::Create("kin");
    auto* rb = kin->AddComponent<Rigidbody2D>();
    rb->bodyType = Rigidbody2D::BodyType::Kinematic;
    StepFixed(10);
    EXPECT_FLOAT_EQ(kin->transform().position().y, 0) << "no gravity on kinematic bodies";
    // One unit per second for 10 steps moves it by 10·dt, as the check below expects.
    rb->SetVelocity({1, 0});
    StepFixed(10);
    EXPECT_NEAR(kin->transform().position().x, 10 * Time::fixedDeltaTime, 1e-5);
    // The velocity is not cleared, so an unchanged x shows that the body is no longer moved at
    // all.
    rb->simulated = false;
    StepFixed(5);
    EXPECT_NEAR(kin->transform().position().x, 10 * Time::fixedDeltaTime, 1e-5);
}

TEST_F(PhysicsTest, UnsimulatedBodyTakesItsCollidersOutOfTriggers) {
    Box("line", {0, 0}, {1, 1}, true, "endline");
    GameObject* block = Box("block", {0.25f, 0}, {1, 1}, false, "box_vc");
    auto* rb = block->AddComponent<Rigidbody2D>();
    // A static body doesn't fall, so the block stays inside the trigger until simulation is
    // switched off.
    rb->bodyType = Rigidbody2D::BodyType::Static;
    StepFixed(2);
    EXPECT_EQ(Count("line.Stay"), 2u);
    rb->simulated = false;
    StepFixed(2);
    // Still the two from before; the pair ends with a single Exit although neither box has moved.
    EXPECT_EQ(Count("line.Stay"), 2u);
    EXPECT_EQ(Count("line.Exit"), 1u);
    // The point is the centre of the box and its collider is still enabled, so the unsimulated
    // body alone takes it out of queries too.
    EXPECT_FALSE(block->GetComponent<Collider2D>()->OverlapPoint({0.25f, 0}));
}

// ---- queries ---------------------------------------------------------------------------------

TEST_F(PhysicsTest, OverlapPointFindsTheTopmostEnabledCollider) {
    auto* canvas = GameObject::Create("canvas");
    // Sizes shrink to world units: under spans -1.5 to 1.5, and over is a square of side 1.5
    // centred at x = 1.
    canvas->transform().localScale = {0.01f, 0.01f, 1};
    GameObject* under = Box("under", {0, 0}, {300, 300}, false, "u", &canvas->transform());
    GameObject* over = Box("over", {100, 0}, {150, 150}, false, "o", &canvas->transform());
    over->transform().localRotationZ = 45;

    // This point lies in both boxes, so the order decides. No step has run, so queries must work
    // from the current transforms.
    EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 0}), over->GetComponent<Collider2D>()) << "created last";
    // The turned box reaches left only to 1 - 1.06 = -0.06, which leaves the lower box alone here.
    EXPECT_EQ(Physics2D::OverlapPoint({-1.0f, 0}), under->GetComponent<Collider2D>());
    // The turned box's corner reaches x = 1 + 1.06; its side's middle does not reach (1.7, 0.7).
    EXPECT_TRUE(over->GetComponent<Collider2D>()->OverlapPoint({2.0f, 0}));
    // 0.7 + 0.7 = 1.4 from the centre is beyond 1.06, though a plain bounding box would take it
    // in.
    EXPECT_FALSE(over->GetComponent<Collider2D>()->OverlapPoint({1.7f, 0.7f}));
    EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), nullptr);

    // A disabled collider must not hide what lies beneath it: the same point now finds the lower
    // box.
    over->GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_FALSE(over->GetComponent<Collider2D>()->OverlapPoint({1.0f, 0}));
    EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 0}), under->GetComponent<Collider2D>());
    // Switching off the parent takes out a collider that is itself still enabled.
    canvas->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({-1.0f, 0}), nullptr);
}

TEST_F(PhysicsTest, AttachedRigidbodyIsTheNearestOnTheObjectOrItsParents) {
    auto* root = GameObject::Create("root");
    auto* rb = root->AddComponent<Rigidbody2D>();
    auto* child = GameObject::Create("child", &root->transform());
    auto* c = child->AddComponent<BoxCollider2D>();
    // The child has no body of its own, so the search goes up to its parent; with none on the way
    // the answer is null.
    EXPECT_EQ(c->attachedRigidbody(), rb);
    auto* loose = GameObject::Create("loose")->AddComponent<BoxCollider2D>();
    EXPECT_EQ(loose->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, CollidersOfOneBodyDoNotTriggerEachOther) {
    auto* root = Box("root", {0, 0}, {1, 1}, true, "r");
    root->AddComponent<Rigidbody2D>()->gravityScale = 0;
    // Overlaps the trigger by 0.8 and would be reported, but it has no body of its own and so
    // belongs to the root's.
    Box("part", {0.2f, 0}, {1, 1}, false, "p", &root->transform());
    StepFixed(2);
    EXPECT_TRUE(events.empty());
}
