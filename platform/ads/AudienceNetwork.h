#pragma once
// The Audience Network layer: banner view, interstitial and rewarded video objects. Each must be
// registered with a scene object; the SDK then calls back on the main thread (at the start of a
// frame) while that object lives. Objects are held in shared_ptr (make_shared) so that a pending
// callback never reaches one that is gone.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "platform/ads/AdTypes.h"

namespace engine {
class GameObject;
}

namespace platform::ads::fan {

struct AdSize {
    int height = 50;
    static const AdSize BANNER_HEIGHT_50;
};

enum class AdPosition { TOP, BOTTOM, CUSTOM };

// What the three objects share: placement id, registration, callback delivery.
class AdObject : public std::enable_shared_from_this<AdObject> {
  public:
    explicit AdObject(std::string placementId) : placementId_(std::move(placementId)) {}
    virtual ~AdObject() = default;
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;
    // Callbacks are delivered only while this object lives.
    void Register(engine::GameObject* obj);
    const std::string& placementId() const { return placementId_; }
    bool IsValid() const { return !disposed_; }
    virtual void Dispose();

  protected:
    // Runs `fn` on the main thread at the next frame, if this object is still registered and alive.
    void Callback(std::function<void()> fn);
    // The load every object runs: the placement check, the inventory's answer, then the object's
    // didLoad or didFail member on the main thread (read then, so one set after LoadAd is heard).
    template <class T>
    void LoadAs(Format format, std::function<void()> T::*didLoad,
                std::function<void(const std::string&)> T::*didFail);
    // Opens the loaded full-screen ad; its close (and a rewarded one's completion) reach didClose
    // (didComplete) on the main thread. One that cannot open closes at once, logged as `what`.
    template <class T>
    bool ShowFullScreen(Format format, const char* what, std::function<void()> T::*didClose,
                        std::function<void()> T::*didComplete);

    std::string placementId_;
    engine::Ref<engine::GameObject> registered_;
    bool everRegistered_ = false;
    bool disposed_ = false;
    bool loaded_ = false, failShow_ = false;
};

class AdView : public AdObject {
  public:
    AdView(std::string placementId, AdSize size) : AdObject(std::move(placementId)), size_(size) {}
    ~AdView() override;
    std::function<void()> AdViewDidLoad;
    std::function<void(const std::string&)> AdViewDidFailWithError;
    void LoadAd();
    // False when nothing has loaded (or showing fails).
    bool Show(AdPosition position);
    void Dispose() override;
    bool IsShowing() const { return showing_; }

  private:
    AdSize size_;
    bool showing_ = false;
};

class InterstitialAd : public AdObject {
  public:
    using AdObject::AdObject;
    std::function<void()> InterstitialAdDidLoad;
    std::function<void()> InterstitialAdDidClose;
    std::function<void(const std::string&)> InterstitialAdDidFailWithError;
    void LoadAd();
    bool IsLoaded() const { return loaded_; }
    bool Show();
};

class RewardedVideoAd : public AdObject {
  public:
    using AdObject::AdObject;
    std::function<void()> RewardedVideoAdDidLoad;
    std::function<void()> RewardedVideoAdDidClose;
    std::function<void()> RewardedVideoAdComplete;
    std::function<void(const std::string&)> RewardedVideoAdDidFailWithError;
    void LoadAd();
    bool IsLoaded() const { return loaded_; }
    bool Show();
};

}  // namespace platform::ads::fan
