#pragma once
// The community actions of the services object: this app's store page for rating, a screenshot
// shared through the share sheet, and the maker's social pages. Game code reaches them through
// the bridge.
#include <string>

#include "engine/core/Component.h"

namespace Pellux::Services {

class CommunityController : public engine::Component {
  public:
    // The screenshot's name in the cache directory.
    static constexpr const char* kShareFileName = "shared img.png";
    static constexpr const char* kShareText = "GameName";

    void Awake() override;

    void RateGame();
    void ShareGame();
    // Waits for the end of the frame, writes the screen to the cache directory and shares it.
    engine::IEnumerator TakeSSAndShare();
    void OpenFacebookPellux();
    void OpenInstagramPellux();

    // This app's store page (every share carries it as its subject).
    const std::string& Url() const { return url; }

  private:
    std::string url;
    std::string urlOther;  // the store page on the other mobile platform; nothing opens it
    std::string facebookPage, instagramPage;
};

}  // namespace Pellux::Services
