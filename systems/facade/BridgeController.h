#pragma once
// The one door through which game code asks for ads, native-ad panel actions, rating, sharing,
// social pages and analytics. The operations log their line and forward to the services object;
// they are static so that a caller works the same whether or not the services are up (a play
// scene built on its own in a test): without them an interstitial closes at once, a rewarded
// video answers false, and a page or share is only logged.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "systems/services/CallbackEvent.h"
#include "systems/services/NativeAdEvents.h"

namespace Pellux::Bridge {

using Services::CallbackEvent;

// ACTION_SHOW_NATIVE, ACTION_HIDE_NATIVE and ACTION_LOAD_NATIVE come from NativeAdEvents: the
// native ad panel subscribes to them (and takes itself off when it goes).
class BridgeController : public engine::Component,
                         public engine::Singleton<BridgeController>,
                         public NativeAdEvents {
  public:
    void Awake() override;
    void OnDestroy() override;

    // Kept in the preference store ("IsRewardRateGame", "IsFreeContinue"); true when the int is 1.
    static bool IsRewardRateGame();
    static void SetIsRewardRateGame(bool value);
    static bool IsFreeContinue();
    static void SetIsFreeContinue(bool value);

    static void ShowBannerAd();
    static void HideBannerAD();
    static bool ShowIntersitialAd(bool isNext, CallbackEvent onClosed = {});
    static bool ShowRewardedAd(CallbackEvent onRewarded, CallbackEvent onClosed = {});
    static void ShowNative();
    static void HideNative();
    static void LoadNative(int id);
    static void RateGame(CallbackEvent onRateRewarded = {});
    static void ShareGame(CallbackEvent onShareRewarded = {});
    static void ShowFacebook(CallbackEvent onOpenFBRewarded = {});
    static void ShowInstagram(CallbackEvent onInstaRewarded = {});
    static void ShowTwitter(CallbackEvent onTwitterRewarded = {});
    static void PublishHighScore(int score);
    static void ShowLeaderBoard();
    static void Moregames();
    static void LogLevelComplete(int index);

    // No bridge, no subscribers (tests start each case as a fresh launch).
    static void ResetForTests();
};

}  // namespace Pellux::Bridge
