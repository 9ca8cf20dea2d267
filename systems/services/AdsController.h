#pragma once
// The ad mediator on the services object: per format an ordered list of network adapters, taken
// from the configuration (SetAdsData); the interstitial pacing; the automatic banner with its
// rotation over networks that fail to load; reloads when connectivity returns; native routing.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "systems/services/CallbackEvent.h"
#include "systems/services/NativeAdsModel.h"

namespace Pellux::AdsNetwork {
class AdsNetworkController;
class AdmobController;
class ApplovinController;
class FanController;
class VireoAdsController;
}  // namespace Pellux::AdsNetwork

namespace Pellux::Services {

class AdsController : public engine::Component, public engine::Singleton<AdsController> {
  public:
    using Adapter = engine::Ref<AdsNetwork::AdsNetworkController>;
    enum class AdType { Admob = 0, Applovin = 1, AudienceNetwork = 2, VireoAds = 3, Off = 4 };

    float timeShowAdsFinal = 0;  // scene setting
    float lastTimeShowAds = 0;   // game time
    bool isCheckCountNext = false;
    std::vector<Adapter> bannerAdsLit;
    std::vector<Adapter> intersitialAds;
    std::vector<Adapter> rewardedAds;
    std::string nativeAdsValue;
    static inline Adapter bannerAds;
    int index = 0;
    bool isLoadAdsFail = false;
    static inline float timeWaitShowBanner = 5;  // real seconds
    static inline bool isBannerShowed = false;
    bool isHideBanner = false;  // scene setting
    bool bannerisLoad = false;
    bool startShow = false;

    void Awake() override;
    void Update() override;

    // Stored in the preference store, so they outlive the run.
    static int OpenAdsOnAwake();
    static void SetOpenAdsOnAwake(int value);
    static float TimeShowAdDefault();
    static void SetTimeShowAdDefault(float value);
    static float TimeShowAdNext();
    static void SetTimeShowAdNext(float value);
    static float TimeShowAdReplay();
    static void SetTimeShowAdReplay(float value);
    static int RemoteAds();
    static void SetRemoteAds(int value);

    static bool SetBannerShowed() { return isBannerShowed; }
    static void SetBannerShowed(bool value) { isBannerShowed = value; }

    AdsNetwork::AdmobController* Admob() const;
    AdsNetwork::ApplovinController* appLovin() const;
    AdsNetwork::FanController* FacebookAudienceNetwork() const;
    AdsNetwork::VireoAdsController* VireoAds() const;

    void SetAdsData(const std::string& bannerValue, const std::string& interValue,
                    const std::string& rewardValue, const std::string& nativeValue, int _remoteAds,
                    float _timeIntersitialDefault, float _timeShowAdsNext, float _timeShowAdsReplay,
                    int openAdsOnAwake);
    AdType GetType(const std::string& input) const;

    bool ShowIntersitial(bool isNext, CallbackEvent onClosed);
    bool ShowRewarded(CallbackEvent onCompletedEvent, CallbackEvent onClosed);
    bool isCheckTimeShowInter();

    void CallShowBanner();
    void ShowBanner();
    void HideBanner();
    void LoadBanner();
    void BannerLoadFail();

    void LoadNative(engine::GameObject* registerIconObject, engine::GameObject* registerMainImgObject,
                    engine::GameObject* registerCallActionObject,
                    std::function<void(NativeAdsModel)> nativeDone, std::function<void()> nativeFail);

    // The statics back to their launch values (tests start each case as a fresh launch).
    static void ResetStatics();

  private:
    Adapter AdapterFor(AdType type) const;
    void FillList(const std::string& value, std::vector<Adapter>& list);
    bool TryShowInterstitial(const CallbackEvent& onClosed);
};

// Numbers as the log prints them: the shortest text that reads back as the same float.
std::string FloatText(float value);

}  // namespace Pellux::Services
