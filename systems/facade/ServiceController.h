#pragma once
// The bootstrap of the services object, the one object that carries the ad mediator, the network
// adapters and the community components for the whole run. It looks the device's country up,
// fetches the remote configuration record, and hands the chosen ad networks and timings to the
// mediator. When the remote record cannot be had it falls back to the last remote record applied on
// this device (StoredRecord), else to the one shipped as "jsonData".
//
// The remote exchange finishes on the service's worker thread. It only fills the shared exchange
// state below and raises its flag; the frame tick applies the record on the main thread. The
// controller's destruction stops and waits for the worker, so no completion outlives it.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/net/WebRequests.h"
#include "platform/services/RemoteConfig.h"
#include "systems/services/FileData.h"

namespace Pellux::Services {

class AdsController;
class CommunityController;
class FacebookController;

class ServiceController : public engine::Component, public engine::Singleton<ServiceController> {
  public:
    using DependencyStatus = platform::remoteconfig::DependencyStatus;
    using TaskStatus = platform::remoteconfig::TaskStatus;

    std::string countryCode;
    FileData s3Data;  // main thread's copy of the record last read
    std::string remoteConfigString = "mobile_ads_android";
    int levelAllowADS = 0;

    // How many records were applied this run, and where the last one came from ("local",
    // "stored" or "remote"; empty before the first).
    int appliedCount = 0;
    std::string appliedSource;

    ~ServiceController() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    AdsController* Advertisement() const;
    CommunityController* Communnity() const;
    FacebookController* Facebook() const;

    void LoadJsonLocal(const std::string& fileName);
    void LoadNetWordLocal();
    void SetUpAds(const FileData& model);

    void FetchDataAsync();
    void FetchComplete(TaskStatus task);
    void GetData();

    DependencyStatus dependencyStatus() const { return exchange_->dependencyStatus.load(); }
    bool isloadDataComplete() const { return exchange_->isloadDataComplete.load(); }
    // Requests of the bootstrap still running (geolocation and the remote exchange).
    int RequestsInFlight() const;

    // A run that starts anew (tests).
    static void ResetForTests();

  private:
    struct Exchange {
        std::atomic<DependencyStatus> dependencyStatus{DependencyStatus::UnavailableOther};
        std::atomic<bool> isloadDataComplete{false};
        // The remote record cannot be had this run: the stored one, else the shipped one.
        std::atomic<bool> fallbackRequested{false};
        std::mutex mutex;
        FileData record;         // guarded by mutex
        std::string recordText;  // guarded by mutex; kept once the record is applied
        std::string key;
    };
    using Service = platform::remoteconfig::RemoteConfigService;

    engine::IEnumerator GeolocationTask();
    void OnGeolocationReply(const engine::WebResponse& reply);
    // The shipped record, unless a remote or stored one is already in force.
    void LoadLocalFallback();
    // After a failed remote exchange: the stored record, else the shipped one (once a run).
    void LoadFallbackForRemote();
    // SetUpAds, then one line saying what was applied from where, and a warning for each problem
    // the record checker finds in its text.
    void Apply(const FileData& model, const std::string& source, const std::string& text);
    static void FetchDataAsyncOn(const std::shared_ptr<Exchange>& ex, Service* service);
    static void FetchCompleteOn(const std::shared_ptr<Exchange>& ex, Service* service, TaskStatus task);
    static void GetDataOn(const std::shared_ptr<Exchange>& ex, Service* service);

    std::shared_ptr<Exchange> exchange_ = std::make_shared<Exchange>();
    // Its destruction cancels the worker and waits for it, so no completion outlives this.
    std::unique_ptr<Service> remote_;
    engine::WebRequests::Id geolocationRequest_ = 0;
    bool geolocationRunning_ = false;
    bool remoteApplied_ = false;
    std::string lastChoice_;  // SetUpAds: the entry chosen and the four lists, for the log
    bool duplicate_ = false;
};

}  // namespace Pellux::Services
