#pragma once
// The Vireo layer: initialise with a game id, then the network loads the ads of its placements by
// itself (and loads the next after each show, and tries again while a placement has no fill).
// Show results arrive on the main thread at the start of a frame.
//
// Placements and their formats: "video" (interstitial), "rewardedVideo" (rewarded) and "banner";
// SetPlacement adds or changes one.
#include <functional>
#include <string>

#include "platform/ads/AdTypes.h"

namespace platform::ads::vireo {

enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

enum class BannerPosition {
    TOP_LEFT,
    TOP_CENTER,
    TOP_RIGHT,
    BOTTOM_LEFT,
    BOTTOM_CENTER,
    BOTTOM_RIGHT,
    CENTER
};

class Advertisement {
  public:
    static constexpr double kRetrySeconds = 10;

    // Game ids are 7 digits.
    static void Initialize(const std::string& gameId, bool testMode);
    static bool isInitialized();
    static bool IsReady(const std::string& placementId);
    static void Show(const std::string& placementId, ShowOptions options = {});
    static void SetPlacement(const std::string& placementId, Format format);

    class Banner {
      public:
        static void SetPosition(BannerPosition position);
        static void Show(const std::string& placementId);
        static void Hide(bool destroy = false);
    };
};

}  // namespace platform::ads::vireo
