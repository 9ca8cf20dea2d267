// The play scene's panels move in each time they open, and always come to rest in their place.
#include "engine/core/GameObject.h"
#include "tests/support/GameFixture.h"

using namespace engine;

namespace {

class PanelMotionTest : public testsupport::GameFixture {
  protected:
    static Transform* Named(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? &o->transform() : nullptr;
    }
};

TEST_F(PanelMotionTest, ThePauseBaseSlidesUpIntoPlaceEvenWhenClosedHalfWay) {
    LoadGame();
    StartPlay();
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_TRUE(Click("Pausegame"));
        Transform* base = Named("Pause Base");
        ASSERT_NE(base, nullptr);
        Step(2);             // the first opening waits a moment to learn its place
        if (opening != 1) {  // the second starts from where the first was left, near its end
            EXPECT_LT(base->localPosition.y, -100.f) << "on its way up";
        }
        if (opening == 0) {
            ASSERT_TRUE(Click("Playgame"));  // closed before it arrived
            continue;
        }
        Step(20);
        EXPECT_EQ(base->localPosition, Vector3::zero());
        EXPECT_EQ(base->localScale, Vector3::one());
        ASSERT_TRUE(Click("Playgame"));
    }
}

}  // namespace
