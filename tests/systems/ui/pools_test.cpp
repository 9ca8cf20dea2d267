/*
 * Checks a pool registry that hands out reusable instances of templates and takes them back. A
 * pool is found by its template's address; GetObjectPool wakes the instance at the front of that
 * pool's ready list, or builds one if none is ready, and Repool switches it off and appends it at
 * the back. An object is in lstPoolActive while handed out and in lstPoolInActive while ready, so
 * the tests read those lists, the holders' names or the object count to see which path was taken.
 * The registry is reached through a static instance, and without it requests fall back to plain
 * instances.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "systems/ui/CanPoolObject.h"
#include "systems/ui/Pool.h"
#include "systems/ui/PoolsControll.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// Counts its own lifecycle calls, to see what waking and sleeping a pooled instance does.
struct Poolable : CanPoolObject {
    int enables = 0, disables = 0;
    // Makes OnDisable call back into the return path, to test a return started while another is
    // still running.
    bool reportInvisibleOnDisable = false;
    void OnEnable() override { ++enables; }
    void OnDisable() override {
        ++disables;
        // As a renderer does when its object is switched off while on screen.
        if (reportInvisibleOnDisable) OnBecameInvisible();
    }
};

Template MakeTemplate(const std::string& name) {
    // The lambda keeps its own copy of name because it runs each time an instance is built, after
    // MakeTemplate has returned. An instance is two objects, root and child, which the object
    // counts below rely on.
    return Template{name, [name] {
                        GameObject* root = GameObject::Create(name);
                        GameObject::Create(name + "_child", &root->transform());
                        root->AddComponent<Poolable>();
                        return root;
                    }};
}

class PoolsTest : public testsupport::WorldTest {
  protected:
    Template coin = MakeTemplate("coin");
    Template text = MakeTemplate("text");
    Template impact = MakeTemplate("impact");

    // The scene sets poolPrefs before the registry wakes, as a scene build does.
    PoolsControll* MakeRegistry(std::vector<const Template*> prefs, Vector3 at = Vector3::zero()) {
        // The scope closes as the function returns, so the caller gets a registry that has already
        // woken and built its pools, with no Step needed.
        World::BuildScope scope;
        GameObject* obj = GameObject::Create("PoolsControll");
        obj->transform().localPosition = at;
        auto* reg = obj->AddComponent<PoolsControll>();
        reg->poolPrefs = std::move(prefs);
        return reg;
    }
    static size_t ObjectCount() { return World::Get().objects().size(); }
    static std::vector<std::string> ChildNames(Transform& t) {
        std::vector<std::string> out;
        for (Transform* ch : t.children()) out.push_back(ch->gameObject()->name);
        return out;
    }
    static bool Alive(const Ref<GameObject>& r) { return r && !r->isDestroying(); }
};

TEST_F(PoolsTest, RegistryMakesEmptyPoolsForItsTemplatesInOrder) {
    // The null entry must be skipped without ending the set-up. The registry sits away from the
    // origin because at zero the holder position check would pass even for holders that simply
    // follow their parent.
    PoolsControll* reg = MakeRegistry({&coin, nullptr, &text}, Vector3(2, 3, 0));
    EXPECT_EQ(PoolsControll::instance.get(), reg);
    EXPECT_EQ(ChildNames(*reg->transform()), (std::vector<std::string>{"Pool_coin", "Pool_text"}));
    ASSERT_EQ(reg->poolDiction.size(), 2u);
    EXPECT_EQ(reg->poolDiction[0].first, &coin);
    EXPECT_EQ(reg->poolDiction[1].first, &text);
    for (auto& [t, pool] : reg->poolDiction) {
        EXPECT_EQ(pool->objectPref, t);
        // Holders stay at the scene's origin, so pooled objects' local and world positions agree.
        EXPECT_EQ(pool->transform()->position(), Vector3::zero());
        EXPECT_TRUE(pool->lstPoolInActive.empty());  // nothing is made ahead of time
        EXPECT_TRUE(pool->lstPoolActive.empty());
    }
    GameObject* a = PoolsControll::GetObjectPool(coin);
    EXPECT_EQ(a->transform().position(), Vector3::zero());
    EXPECT_EQ(a->transform().localPosition, Vector3::zero());
}

TEST_F(PoolsTest, FirstRequestCreatesOneActiveInstanceUnderTheHolderAndReturnsReuseIt) {
    PoolsControll* reg = MakeRegistry({&coin});
    const size_t before = ObjectCount();

    GameObject* a = PoolsControll::GetObjectPool(coin);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(ObjectCount(), before + 2);  // the instance and its child
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->sourceTemplate(), &coin);
    EXPECT_EQ(a->transform().parent()->gameObject()->name, "Pool_coin");
    Pool* pool = reg->FindPool(&coin);
    EXPECT_TRUE(pool->IsContain(a));
    EXPECT_EQ(reg->GetPools(a), pool);

    // The position is changed so that the reuse below can show that neither the return nor the
    // hand-out resets it.
    a->transform().SetPosition(Vector3(3, 4, 0));
    PoolsControll::Repool(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(pool->IsContain(a));
    EXPECT_TRUE(pool->IsReady(a));
    EXPECT_EQ(reg->GetPools(a), nullptr);

    GameObject* b = PoolsControll::GetObjectPool(&coin);
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->transform().position(), Vector3(3, 4, 0));  // the caller places it
    EXPECT_EQ(ObjectCount(), before + 2);
    auto* p = b->GetComponent<Poolable>();
    // Woken at creation and put to sleep at once, then woken per hand-out.
    EXPECT_EQ(p->enables, 3);
    EXPECT_EQ(p->disables, 2);
}

TEST_F(PoolsTest, TemplateOutsidePoolPrefsGetsItsPoolOnTheSpot) {
    PoolsControll* reg = MakeRegistry({&coin});
    GameObject* a = PoolsControll::GetObjectPool(impact);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(ChildNames(*reg->transform()), (std::vector<std::string>{"Pool_coin", "Pool_impact"}));
    // The pool made on demand is kept like a listed one: the return goes into it, and the second
    // request reuses the instance instead of adding a third entry.
    PoolsControll::Repool(a);
    EXPECT_EQ(PoolsControll::GetObjectPool(impact), a);
    EXPECT_EQ(reg->poolDiction.size(), 2u);
}

// Once each pool has grown to the most objects alive at once, taking and returning makes nothing.
TEST_F(PoolsTest, WarmPoolsCreateNoObjectsAndHandOutOldestReadyFirst) {
    PoolsControll* reg = MakeRegistry({&coin, &text});
    std::vector<GameObject*> held;
    for (int i = 0; i < 5; ++i) held.push_back(PoolsControll::GetObjectPool(coin));
    for (int i = 0; i < 3; ++i) held.push_back(PoolsControll::GetObjectPool(text));
    for (GameObject* o : held) PoolsControll::Repool(o);
    Step();
    const size_t warm = ObjectCount();

    std::vector<GameObject*> firstRound;
    for (int cycle = 0; cycle < 200; ++cycle) {
        std::vector<GameObject*> taken;
        for (int i = 0; i < 5; ++i) taken.push_back(PoolsControll::GetObjectPool(coin));
        for (int i = 0; i < 3; ++i) taken.push_back(PoolsControll::GetObjectPool(text));
        if (cycle == 0) firstRound = taken;
        // Return in a shuffled order; the next round must get them back in that order.
        std::rotate(taken.begin(), taken.begin() + cycle % taken.size(), taken.end());
        for (GameObject* o : taken) PoolsControll::Repool(o);
        if (cycle % 20 == 0) Step();
    }
    Step();
    EXPECT_EQ(ObjectCount(), warm);
    EXPECT_EQ(reg->FindPool(&coin)->lstPoolInActive.size(), 5u);
    EXPECT_EQ(reg->FindPool(&text)->lstPoolInActive.size(), 3u);
    // held went back in order and firstRound was copied before the rotation, so front-first
    // hand-out gives the coins in the same order.
    EXPECT_EQ(std::vector<GameObject*>(held.begin(), held.begin() + 5),
              std::vector<GameObject*>(firstRound.begin(), firstRound.begin() + 5));

    // Front first: returned b, a means the next two requests give b, then a.
    GameObject* a = PoolsControll::GetObjectPool(coin);
    GameObject* b = PoolsControll::GetObjectPool(coin);
    PoolsControll::Repool(b);
    PoolsControll::Repool(a);
    Pool* pool = reg->FindPool(&coin);
    // The other three coins are still ready, so b and a lie at indexes 3 and 4 behind them.
    EXPECT_EQ(pool->lstPoolInActive.back().get(), a);
    EXPECT_EQ(pool->lstPoolInActive[pool->lstPoolInActive.size() - 2].get(), b);
}

TEST_F(PoolsTest, WithoutRegistryRequestsGivePlainInstancesThatReturningDestroys) {
    GameObject* a = PoolsControll::GetObjectPool(coin);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(a->transform().position(), Vector3::zero());
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(
        Log::Contains("PoolsControll: no pool registry in the scene; 'coin' is created without a pool"));
    Ref<GameObject> ref = a;
    PoolsControll::Repool(a);
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(PoolsTest, RegistryGoneWithItsSceneFallsBackToPlainInstances) {
    PoolsControll* reg = MakeRegistry({&coin});
    Destroy(reg->gameObject());
    Step();
    // instance empties itself when the registry's object is destroyed, so the next request takes
    // the same path as in a scene that never had one.
    EXPECT_FALSE(PoolsControll::instance);
    GameObject* a = PoolsControll::GetObjectPool(coin);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST_F(PoolsTest, ReturningAnObjectNoPoolHandedOutDestroysIt) {
    PoolsControll* reg = MakeRegistry({&coin});
    GameObject* pooled = PoolsControll::GetObjectPool(coin);
    GameObject* stranger = GameObject::Create("stranger");
    // A plain instance of a pooled template is still a stranger to the pool.
    GameObject* plain = Instantiate(coin, Vector3::zero());
    Ref<GameObject> s = stranger, p = plain;
    // What counts is whether a pool has the object on its own lists. Neither of these is there, so
    // both are destroyed; null is just logged, and the coin still handed out is untouched.
    PoolsControll::Repool(stranger);
    PoolsControll::Repool(plain);
    PoolsControll::Repool(nullptr);
    Step();
    EXPECT_FALSE(s);
    EXPECT_FALSE(p);
    EXPECT_TRUE(reg->FindPool(&coin)->IsContain(pooled));
    EXPECT_TRUE(Log::Contains("PoolsControll: Repool was given no object"));
}

TEST_F(PoolsTest, MissingTemplateGivesNothingAndSaysSo) {
    MakeRegistry({});
    EXPECT_EQ(PoolsControll::GetObjectPool(nullptr), nullptr);
    EXPECT_TRUE(Log::Contains("PoolsControll: GetObjectPool was asked for a missing template"));
    Template empty{"empty", [] { return static_cast<GameObject*>(nullptr); }};
    // The builder returns null. The second request checks that the failed first one left no empty
    // entry to be handed out; the pool itself does exist, as the result of FindPool is
    // dereferenced below.
    EXPECT_EQ(PoolsControll::GetObjectPool(empty), nullptr);
    EXPECT_EQ(PoolsControll::GetObjectPool(empty), nullptr);
    EXPECT_EQ(PoolsControll::instance->FindPool(&empty)->lstPoolInActive.size(), 0u);
}

// A template listed twice ends the creation-time set-up at the second entry.
TEST_F(PoolsTest, DuplicateTemplateStopsSetUpAndLaterTemplatesPoolOnDemand) {
    PoolsControll* reg = MakeRegistry({&coin, &coin, &text});
    EXPECT_TRUE(Log::Contains("PoolsControll: template 'coin' already has a pool"));
    EXPECT_EQ(PoolsControll::instance.get(), reg);
    EXPECT_EQ(ChildNames(*reg->transform()), (std::vector<std::string>{"Pool_coin"}));
    EXPECT_EQ(reg->FindPool(&text), nullptr);
    ASSERT_NE(PoolsControll::GetObjectPool(text), nullptr);
    EXPECT_EQ(ChildNames(*reg->transform()), (std::vector<std::string>{"Pool_coin", "Pool_text"}));
    // CreatePool refuses a template that already has a pool, and the child count shows that it
    // leaves no stray holder behind.
    EXPECT_EQ(reg->CreatePool(&text), nullptr);
    EXPECT_EQ(reg->transform()->childCount(), 2);
}

TEST_F(PoolsTest, SecondReturnKeepsTheInstanceReadyOnce) {
    PoolsControll* reg = MakeRegistry({&coin});
    GameObject* a = PoolsControll::GetObjectPool(coin);
    PoolsControll::Repool(a);
    // Listing the instance twice would let two requests receive the same object. The Step gives a
    // wrongly ordered destruction time to take effect before the checks.
    PoolsControll::Repool(a);
    Step();
    Pool* pool = reg->FindPool(&coin);
    EXPECT_TRUE(Log::Contains("PoolsControll: 'coin' was handed back twice; it stays in its pool"));
    EXPECT_EQ(pool->lstPoolInActive.size(), 1u);
    EXPECT_EQ(PoolsControll::GetObjectPool(coin), a);
    EXPECT_TRUE(a->activeInHierarchy());
}

// The platform reporting lost visibility while the pool switches a hidden instance off re-enters
// Repool; the inner call completes the return and the outer one finds nothing left to do.
TEST_F(PoolsTest, HiddenInstanceReportingInvisibleWhileSwitchedOffReturnsOnce) {
    PoolsControll* reg = MakeRegistry({&coin});
    GameObject* a = PoolsControll::GetObjectPool(coin);
    auto* p = a->GetComponent<Poolable>();
    p->poolType = PoolType::hidden;
    p->reportInvisibleOnDisable = true;
    // Cleared so that the empty log proves the outer Repool didn't take the handed-back-twice
    // path.
    Log::Clear();
    PoolsControll::Repool(a);
    Step();
    Pool* pool = reg->FindPool(&coin);
    EXPECT_TRUE(Log::Lines().empty());
    EXPECT_EQ(pool->lstPoolInActive.size(), 1u);
    EXPECT_TRUE(pool->lstPoolActive.empty());
    EXPECT_TRUE(Alive(a));
    EXPECT_EQ(PoolsControll::GetObjectPool(coin), a);
}

TEST_F(PoolsTest, LeavingTheScreenReturnsOnlyHiddenPoolables) {
    struct Case {
        PoolType type;
        bool returned;
    };
    for (Case c : {Case{PoolType::hidden, true}, Case{PoolType::scripts, false}}) {
        // Each case needs a fresh world; otherwise the registry and coin of the case before would
        // still be there.
        World::Reset();
        PoolsControll* reg = MakeRegistry({&coin});
        GameObject* a = PoolsControll::GetObjectPool(coin);
        auto* p = a->GetComponent<Poolable>();
        p->poolType = c.type;
        p->OnBecameInvisible();
        Step();
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(reg->FindPool(&coin)->IsReady(a), c.returned);
        EXPECT_EQ(a->activeSelf(), !c.returned);
        EXPECT_TRUE(Alive(a));
    }
}

TEST_F(PoolsTest, RePoolIsCallableByNameFromAnimationEvents) {
    PoolsControll* reg = MakeRegistry({&coin});
    GameObject* a = PoolsControll::GetObjectPool(coin);
    // The method is found by its string name, spelled RePool with a capital P unlike the static
    // Repool, so the compiler won't notice if a rename breaks the match.
    EXPECT_TRUE(SendMessage(a, "RePool"));
    EXPECT_TRUE(reg->FindPool(&coin)->IsReady(a));
}

TEST_F(PoolsTest, InstancesDestroyedBehindThePoolsBackAreReplaced) {
    PoolsControll* reg = MakeRegistry({&coin});
    GameObject* a = PoolsControll::GetObjectPool(coin);
    GameObject* b = PoolsControll::GetObjectPool(coin);
    PoolsControll::Repool(a);
    Destroy(a);  // a ready one
    Destroy(b);  // a handed-out one
    Step();
    // The first destroyed instance left an empty entry on the ready list, the second one on the
    // active list. This request drops the ready entry, logs it and builds a new instance, whose
    // return then clears the active entry.
    GameObject* c = PoolsControll::GetObjectPool(coin);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_TRUE(Log::Contains("Pool_coin: a ready instance was destroyed outside its pool"));
    PoolsControll::Repool(c);
    Pool* pool = reg->FindPool(&coin);
    EXPECT_TRUE(pool->lstPoolActive.empty());  // the dead entry went with the return
    EXPECT_EQ(pool->lstPoolInActive.size(), 1u);

    // A pool holder destroyed from outside is replaced by a fresh pool on the next request.
    Destroy(pool->gameObject());
    Step();
    GameObject* d = PoolsControll::GetObjectPool(coin);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(reg->poolDiction.size(), 1u);
    EXPECT_EQ(d->transform().parent()->gameObject()->name, "Pool_coin");
}

}  // namespace
