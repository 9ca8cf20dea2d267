// The promotion in the play scene, with the whole-run controller's images already in.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/os/UrlOpener.h"
#include "engine/render/Resources.h"
#include "systems/promotion/CrossPromotionController.h"
#include "systems/promotion/controll_QCCheo.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using Pellux::CrossPromotion::CrossPromotionController;

namespace {

class PromotionSceneTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        controll_QCCheo::clgtx = false;
        promo = GameObject::Create("Services")->AddComponent<CrossPromotionController>();
        promo->appIcon = Resources::LoadSprite("promo/promo_icon");
        promo->appBanner = Resources::LoadSprite("promo/promo_banner");
        promo->EnableCrossPromotion = true;
        UrlOpener::SetHandlerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        UrlOpener::SetHandlerForTests({});
        controll_QCCheo::clgtx = false;
        GameFixture::TearDown();
    }
    CrossPromotionController* promo = nullptr;
    std::vector<std::string> opened;
};

TEST_F(PromotionSceneTest, EveryLoadShowsTheImagesAgainButTheStartVideoOnlyOnce) {
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        LoadGame();
        controll_QCCheo* q = controll_QCCheo::instance.get();
        ASSERT_NE(q, nullptr) << "the new scene's copy takes over";
        Wait(0.9);
        EXPECT_FALSE(q->showQuill[0]->gameObject()->activeSelf()) << "a second after the start";
        Wait(0.2);
        Image* icon = q->showQuill[0];
        EXPECT_TRUE(icon->gameObject()->activeInHierarchy());
        EXPECT_EQ(icon->sprite, promo->appIcon);
        EXPECT_EQ(icon->transform()->sizeDelta.x, 192.f) << "the picture's own size";
        EXPECT_TRUE(q->showQuill[1]->gameObject()->activeSelf());
        EXPECT_EQ(q->showQuill[1]->sprite, promo->appBanner);
        EXPECT_EQ(q->showvideo->activeSelf(), load == 0);
        EXPECT_TRUE(q->showvideoEnd->activeSelf());
        EXPECT_TRUE(controll_QCCheo::clgtx);
    }
}

TEST_F(PromotionSceneTest, TheIconOpensThePromotedAppsStorePage) {
    LoadGame();
    Wait(1.1);
    for (const char* package : {"com.example.app&x=1", ""}) {
        promo->AndroidAppPackage = package;
        ASSERT_TRUE(Click("ClickPromotion"));
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.example.app%26x%3D1",
                                                "market://details?id="}));
    EXPECT_EQ(Log::CountOf("link dau"), 2u);
}

TEST_F(PromotionSceneTest, SwitchedOffNothingShows) {
    promo->EnableCrossPromotion = false;
    LoadGame();
    controll_QCCheo::instance->showiconBanner();
    Wait(2);
    EXPECT_FALSE(controll_QCCheo::instance->showQuill[0]->gameObject()->activeSelf());
    EXPECT_FALSE(controll_QCCheo::clgtx);
    EXPECT_FALSE(Click("ClickPromotion"));
}

}  // namespace
