#pragma once
// The AdMob layer: the surface the AdMob adapter calls, served by the local ad inventory.
// Its events are raised on the inventory's worker thread, never on the main thread, so listeners
// must only store what they receive. Listeners are removed by the object's destructor (or with
// the id Add returned), after which none of them runs.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
}

namespace platform::ads::admob {

// Listeners are added and removed on the main thread and run on the SDK's thread.
template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;
    int Add(Listener fn) {
        std::lock_guard lock(mutex_);
        listeners_.emplace_back(next_, std::move(fn));
        return next_++;
    }
    void Remove(int id) {
        std::lock_guard lock(mutex_);
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        listeners_.clear();
    }
    void Raise(Args... args) {
        std::lock_guard lock(mutex_);
        for (auto& l : listeners_) l.second(args...);
    }

  private:
    std::mutex mutex_;
    std::vector<std::pair<int, Listener>> listeners_;
    int next_ = 1;
};

struct AdRequest {
    class Builder {
      public:
        AdRequest Build() const { return AdRequest{}; }
    };
};

struct AdSize {
    int width = 320;
    int height = 50;
    static const AdSize Banner;
};

enum class AdPosition { Top, Bottom };

struct AdFailedToLoadEventArgs {
    std::string Message;
};

struct Reward {
    std::string Type;
    double Amount = 0;
};

class MobileAds {
  public:
    // App ids look like ca-app-pub-0123456789012345~0123456789.
    static void Initialize(const std::string& appId);
    static void SetiOSAppPauseOnBackground(bool pause);
    static bool IsInitialized();
};

class BannerView {
  public:
    BannerView(const std::string& adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    Event<>& OnAdLoaded();
    Event<AdFailedToLoadEventArgs>& OnAdFailedToLoad();

    // A banner appears on screen when it has loaded, unless it was hidden.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    bool IsShowing() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

class InterstitialAd {
  public:
    explicit InterstitialAd(const std::string& adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    Event<>& OnAdLoaded();
    Event<AdFailedToLoadEventArgs>& OnAdFailedToLoad();
    Event<>& OnAdOpening();
    Event<>& OnAdClosed();

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();
    void Destroy();

    struct State;

  private:
    std::shared_ptr<State> state_;
};

// The SDK's single rewarded-video object.
class RewardBasedVideoAd {
  public:
    static RewardBasedVideoAd& Instance();

    Event<>& OnAdLoaded();
    Event<AdFailedToLoadEventArgs>& OnAdFailedToLoad();
    Event<>& OnAdOpening();
    Event<Reward>& OnAdRewarded();
    Event<>& OnAdClosed();

    void LoadAd(const AdRequest& request, const std::string& adUnitId);
    bool IsLoaded() const;
    void Show();

    struct State;

  private:
    RewardBasedVideoAd();
    std::shared_ptr<State> state_;
};

// A native ad's assets. Images are sprites that the game's panel can draw.
class UnifiedNativeAd {
  public:
    std::string GetHeadlineText() const { return headline; }
    std::string GetBodyText() const { return body; }
    std::string GetAdvertiserText() const { return advertiser; }
    std::string GetCallToActionText() const { return callToAction; }
    std::string GetPrice() const { return price; }
    std::string GetStore() const { return store; }
    double GetStarRating() const { return starRating; }
    std::vector<engine::SpriteRef> GetImageTextures() const { return images; }
    engine::SpriteRef GetIconTexture() const { return icon; }
    engine::SpriteRef GetAdChoicesLogoTexture() const { return adChoices; }

    // Taps on the registered objects count as clicks on the ad. False when the ad cannot take them.
    bool RegisterIconImageGameObject(engine::GameObject* obj);
    bool RegisterCallToActionGameObject(engine::GameObject* obj);
    engine::GameObject* registeredIcon() const { return icon_.get(); }
    engine::GameObject* registeredCallToAction() const { return callToAction_.get(); }
    // A tap on a registered part.
    void PerformClick();

    std::string headline, body, advertiser, callToAction, price, store;
    double starRating = 0;
    std::vector<engine::SpriteRef> images;
    engine::SpriteRef icon, adChoices;
    bool failShow = false;

  private:
    engine::Ref<engine::GameObject> icon_, callToAction_;
};

enum class NativeAdType { Unified };

class AdLoader {
  public:
    class Builder {
      public:
        explicit Builder(std::string adUnitId) : unitId_(std::move(adUnitId)) {}
        Builder& ForUnifiedNativeAd() {
            unified_ = true;
            return *this;
        }
        std::shared_ptr<AdLoader> Build() const;

      private:
        std::string unitId_;
        bool unified_ = false;
    };
    ~AdLoader();

    Event<std::shared_ptr<UnifiedNativeAd>>& OnUnifiedNativeAdLoaded();
    Event<AdFailedToLoadEventArgs>& OnAdFailedToLoad();
    void LoadAd(const AdRequest& request);

    struct State;
    AdLoader(std::string unitId, bool unified);

  private:
    std::shared_ptr<State> state_;
};

}  // namespace platform::ads::admob
