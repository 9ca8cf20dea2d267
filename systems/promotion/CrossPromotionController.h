#pragma once
// The promotion of another app of the maker: the settings from the remote record (SetUrl), the two
// images downloaded through the engine's web requests, the addresses of the two videos, the six
// stored switches. Lives on the services object for the whole run.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/net/WebRequests.h"
#include "engine/render/Sprite.h"
#include "systems/services/MulticastAction.h"

namespace Pellux::CrossPromotion {

class CrossPromotionController : public engine::Component,
                                 public engine::Singleton<CrossPromotionController> {
  public:
    std::string AndroidAppPackage;
    std::string IOSAppID;  // kept; the other platform's store is not used here
    engine::SpriteRef appIcon;
    engine::SpriteRef appBanner;
    bool EnableCrossPromotion = false;
    int isReadyVideo = 0;
    // The largest place each picture is drawn in, in canvas units (scene settings): a downloaded
    // icon or banner is kept at most that size, in its proportions, whatever its file's size.
    int iconMaxWidth = 192, iconMaxHeight = 192;
    int bannerMaxWidth = 760, bannerMaxHeight = 190;

    // The six switches, kept in the preference store under their own names.
    static int EnableVideoOnStart();
    static void SetEnableVideoOnStart(int v);
    static int EnableVideoOnEndgame();
    static void SetEnableVideoOnEndgame(int v);
    static int EnableIconOnMenu();
    static void SetEnableIconOnMenu(int v);
    static int EnableIconOnEndgame();
    static void SetEnableIconOnEndgame(int v);
    static int EnableBannerOnSetting();
    static void SetEnableBannerOnSetting(int v);
    static int EnableBannerOnEndGame();
    static void SetEnableBannerOnEndGame(int v);

    void SetUrl(const std::string& icon, const std::string& banner, const std::string& video,
                const std::string& videoEnd, const std::string& android, const std::string& ios,
                int startVideo, int endVideo, int menuIcon, int endIcon, int settingBanner, int endgameBanner,
                int enable);
    const std::string& GetVideoURL() const { return videoURL; }
    const std::string& GetVideoURLEndGame() const { return videoURLEndgame; }

    // Downloads. A missing address calls nothing. An image that fails to download or is no
    // acceptable PNG or JPEG arrives as null, with one log line.
    void GetImage(const std::string& url, std::function<void(engine::SpriteRef)> callback, int maxWidth = 0,
                  int maxHeight = 0);
    void GetText(const std::string& url, std::function<void(const std::string&)> callback);
    // The video at the address, as a file in the download folder: at once when it is there,
    // else once downloaded whole. A failed download leaves no file and calls nothing.
    void GetVideo(const std::string& url, std::function<void(const std::string&)> callback);
    // Whether an app with that package id is installed; there is no package manager to ask here.
    bool CheckAppInstallation(const std::string& bundleId) const;
    // The stepped task behind every download: the finished request, good or bad, goes to the
    // callback.
    engine::IEnumerator loadFileFromURL(std::string url, engine::RequestKind kind,
                                        std::function<void(const engine::WebResponse&)> callback);
    // An image: its download, then its decode in a background job.
    engine::IEnumerator loadImageFromURL(std::string url, std::function<void(engine::SpriteRef)> callback,
                                         int maxWidth, int maxHeight);

    // Raised when a record that switches the promotion on has its images in (downloaded or
    // failed), so a scene that started before the record came can show it then.
    static inline Bridge::MulticastAction<> OnPromotionReady;

    // Which SetUrl the images on hand belong to (for tests and the dump).
    uint64_t generation() const { return generation_; }

    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "CrossPromotionController"; }

  private:
    std::string iconURL, bannerURL, videoURL, videoURLEndgame;
    void ImageDone(uint64_t generation);
    uint64_t generation_ = 0;
    int imagesPending_ = 0;
};

}  // namespace Pellux::CrossPromotion
