#pragma once
// The community actions of the services object: this app's store page for rating, a screenshot
// shared through the share sheet, and the maker's social pages. Game code reaches them through
// the bridge.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "systems/services/CallbackEvent.h"

namespace Pellux::Services {

class CommunityController : public engine::Component {
  public:
    // The screenshot's name in the cache directory.
    static constexpr const char* kShareFileName = "shared img.png";
    static constexpr const char* kShareText = "Can you beat my score in Pellux? Merge the numbers with me:";

    void Awake() override;

    // Opens the store page; `onRated` runs only once the opener has said it opened (a page that
    // never opened was never rated).
    void RateGame(CallbackEvent onRated = {});
    void ShareGame();
    // Waits for the end of the frame, writes the picture (the play scene's board and score without
    // ads, else the screen) to the cache directory and shares it; `onShared` runs only when the
    // share was made.
    engine::IEnumerator TakeSSAndShare(CallbackEvent onShared = {});
    void OpenFacebookPellux();
    void OpenInstagramPellux();

    // The play scene's share picture (the board and the score, no ads) written as PNG, false on
    // failure; the play scene sets it while it is up. Without it a share carries the screen.
    static inline std::function<bool(const std::string& path)> sharePicture;

    // This app's store page (every share carries it as its subject).
    const std::string& Url() const { return url; }

  private:
    engine::IEnumerator AwaitRating(std::shared_ptr<std::atomic<int>> verdict, CallbackEvent onRated);
    std::string url;
    std::string urlOther;  // the store page on the other mobile platform; nothing opens it
    std::string facebookPage, instagramPage;
};

}  // namespace Pellux::Services
