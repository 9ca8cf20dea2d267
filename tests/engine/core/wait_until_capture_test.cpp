// A condition that captures shared state by value, written inside the co_await: the state must live
// exactly as long as the last copy of the condition (AddressSanitizer catches an early free).
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "tests/support/WorldFixture.h"

namespace {
using namespace engine;

struct Waiter : Component {
    bool done = false;
    IEnumerator Wait(std::shared_ptr<bool> flag) {
        auto ready = [flag] { return *flag; };
        co_await WaitUntil(ready);
        done = true;
    }
};

class WaitUntilCapture : public testsupport::WorldTest {};

TEST_F(WaitUntilCapture, CapturedStateOutlivesTheWaitAndIsReleasedAfter) {
    auto flag = std::make_shared<bool>(false);
    std::weak_ptr<bool> watch = flag;
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Wait(flag));
    Step(2);
    EXPECT_FALSE(w->done);
    *flag = true;
    flag.reset();  // only the task holds it now
    Step(3);
    EXPECT_TRUE(w->done);
    EXPECT_TRUE(watch.expired()) << "the condition's copy was released with the task";
}

}  // namespace
