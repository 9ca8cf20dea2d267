#pragma once
// The services object with the mediator and the four adapters, on the local ad networks, stepped
// on the engine clock. Worker-thread ad events raised between frames (closing an ad) are waited
// for before each frame, so a case sees them at the next frame tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/ads/AdInventory.h"
#include "platform/ads/AdScreen.h"
#include "systems/services/AdmobController.h"
#include "systems/services/AdsController.h"
#include "systems/services/ApplovinController.h"
#include "systems/services/FanController.h"
#include "systems/services/VireoAdsController.h"
#include "tests/support/WorldFixture.h"

namespace testsupport {

using Pellux::Services::AdsController;
using Pellux::Services::CallbackEvent;
using platform::ads::AdInventory;
using platform::ads::AdScreen;
using platform::ads::Format;
using platform::ads::Mode;

class AdsTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::PlayerPrefs::OpenInMemory();
        AdsController::ResetStatics();
        AdInventory::Get().SetCreativeDir(PELLUX_TEST_ASSETS_DIR "/ads");
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::PlayerPrefs::OpenInMemory();
        AdsController::ResetStatics();
    }

    // Modes must be set before Build when they concern the adapters' first loads.
    void Build(bool hideBanner = false) {
        services = engine::GameObject::Create("Services");
        ads = services->AddComponent<AdsController>();
        ads->isHideBanner = hideBanner;
        admob = services->AddComponent<Pellux::AdsNetwork::AdmobController>();
        applovin = services->AddComponent<Pellux::AdsNetwork::ApplovinController>();
        fan = services->AddComponent<Pellux::AdsNetwork::FanController>();
        vireo = services->AddComponent<Pellux::AdsNetwork::VireoAdsController>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(AdInventory::Get().WaitForPendingEvents()) << "the ad worker did not deliver in time";
            Step(1);
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    // A listener that counts its calls.
    struct Counter {
        int calls = 0;
        CallbackEvent Event() {
            return CallbackEvent([this] { ++calls; });
        }
    };

    static int Requests(std::string_view network, Format f) {
        return AdInventory::Get().LoadRequests(network, f);
    }
    static std::string Showing() { return AdScreen::Get().ShowingDescription(); }
    static void SetMode(std::string_view network, Format f, Mode m) {
        AdInventory::Get().SetMode(network, f, m);
    }

    engine::GameObject* services = nullptr;
    AdsController* ads = nullptr;
    Pellux::AdsNetwork::AdmobController* admob = nullptr;
    Pellux::AdsNetwork::ApplovinController* applovin = nullptr;
    Pellux::AdsNetwork::FanController* fan = nullptr;
    Pellux::AdsNetwork::VireoAdsController* vireo = nullptr;
};

}  // namespace testsupport
