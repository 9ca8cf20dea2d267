/*
 * Gives each case a fresh world, cleared process-wide service state and an empty data folder, then
 * builds the loading scene's objects when asked. A case chooses its addresses and ad modes after
 * SetUp and before BuildServices, which fills the pointers inherited from AdsTest from the objects
 * it built. Those pointers hold until the world is reset, and BuildServices must then run again.
 * TearDown ends the world before it resets the state that the services use.
 */
#pragma once
// The services objects as the loading scene builds them, on the local ad networks, with the data
// directory in a fresh temporary folder and every address handed to the URL opener recorded.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/os/Paths.h"
#include "engine/os/UrlOpener.h"
#include "engine/render/Resources.h"
#include "game/RunState.h"
#include "platform/services/Analytics.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/SocialNetwork.h"
#include "scenes/ServicesObject.h"
#include "systems/facade/BridgeController.h"
#include "systems/facade/ServiceController.h"
#include "systems/promotion/CommunityController.h"
#include "systems/services/ServicesSettings.h"
#include "tests/systems/services/AdsFixture.h"

namespace testsupport {

class ServicesTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        ResetServices();
        engine::Resources::SetRoot(PELLUX_TEST_ASSETS_DIR);
        // The process id and the case's name keep test processes that run at the same time out of
        // each other's folder.
        dataDir = std::filesystem::temp_directory_path() /
                  ("pellux-services-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        engine::Paths::SetDataDir(dataDir);
        engine::UrlOpener::SetHandlerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        AdsTest::TearDown();
        ResetServices();
        engine::UrlOpener::SetHandlerForTests({});
        engine::Paths::Reset();
        std::filesystem::remove_all(dataDir);
    }
    static void ResetServices() {
        RunState::NewRun();
        // No network is the starting point, so a case that wants a server must set its addresses
        // after this call, and again after each later ResetServices.
        Pellux::Services::ServicesSettings::UseNoNetwork();
        platform::analytics::ResetForTests();
        platform::share::ResetForTests();
        platform::social::ResetForTests();
        engine::UrlOpener::ClearOpened();
    }

    // The loading scene's services objects, and the handles the cases use.
    void BuildServices() {
        pellux::scenes::BuildServicesObjects();
        bootstrap = Pellux::Services::ServiceController::instance;
        // A fatal assertion here leaves only this function, but it keeps the lookups below from
        // going through a null pointer.
        ASSERT_NE(bootstrap, nullptr);
        ads = bootstrap->Advertisement();
        community = bootstrap->Communnity();
        admob = bootstrap->gameObject()->GetComponentInChildren<Pellux::AdsNetwork::AdmobController>(true);
        applovin =
            bootstrap->gameObject()->GetComponentInChildren<Pellux::AdsNetwork::ApplovinController>(true);
        fan = bootstrap->gameObject()->GetComponentInChildren<Pellux::AdsNetwork::FanController>(true);
        vireo = bootstrap->gameObject()->GetComponentInChildren<Pellux::AdsNetwork::VireoAdsController>(true);
    }

    std::filesystem::path dataDir;
    std::vector<std::string> opened;
    Pellux::Services::ServiceController* bootstrap = nullptr;
    Pellux::Services::CommunityController* community = nullptr;
};

}  // namespace testsupport
