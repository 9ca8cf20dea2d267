#pragma once
// The bootstrap of the services object, the one object that carries the ad mediator, the network
// adapters and the community components for the whole run. It looks the device's country up,
// fetches the remote configuration record (or falls back to the one shipped as "jsonData"), and
// hands the chosen ad networks and timings to the mediator.
#include <atomic>
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "services/FileData.h"

namespace Pellux::Services {

class AdsController;
class CommunityController;
class FacebookController;

class ServiceController : public engine::Component {
  public:
    static inline engine::Ref<ServiceController> instance;

    std::string countryCode;
    FileData s3Data;
    std::string remoteConfigString = "mobile_ads_android";
    int levelAllowADS = 0;

    // How many records were applied this run, and where the last one came from ("local" or
    // "remote"; empty before the first).
    int appliedCount = 0;
    std::string appliedSource;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    AdsController* Advertisement() const;
    CommunityController* Communnity() const;
    FacebookController* Facebook() const;

    void LoadJsonLocal(const std::string& fileName);
    void SetUpAds(const FileData& model);

    // A run that starts anew (tests).
    static void ResetForTests();

  private:
    bool duplicate_ = false;
};

}  // namespace Pellux::Services
