#pragma once
// The AppLovin layer: one static surface on the network's default zone. Events are text messages
// ("LOADEDINTER", "HIDDENREWARDED", ...) delivered on the main thread, at the start of a frame, to
// every component of the scene object named with SetUnityAdListener that receives them.
#include <string>

namespace platform::ads::applovin {

class IEventReceiver {
  public:
    virtual ~IEventReceiver() = default;
    virtual void onAppLovinEventReceived(const std::string& ev) = 0;
};

enum class HorizontalPosition { Left, Center, Right };
enum class VerticalPosition { Top, Center, Bottom };

class AppLovin {
  public:
    // 86 letters and digits. The key is never written to the log.
    static void SetSdkKey(const std::string& key);
    static void InitializeSdk();
    static bool IsInitialized();
    static void SetUnityAdListener(const std::string& gameObjectName);

    static void SetAdWidth(int width);
    static int AdWidth();
    // Loads the banner when it has none, and shows it once loaded.
    static void ShowAd(HorizontalPosition h, VerticalPosition v);
    static void HideAd();

    static void PreloadInterstitial();
    static bool HasPreloadedInterstitial();
    static void ShowInterstitial();

    static void LoadRewardedInterstitial();
    static bool IsIncentInterstitialReady();
    static void ShowRewardedInterstitial();

    // Sends a message to the listener as the network would (tests of the receiver).
    static void SendEvent(const std::string& ev);
};

}  // namespace platform::ads::applovin
