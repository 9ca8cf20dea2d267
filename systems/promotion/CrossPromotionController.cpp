/*
 * Holds the cross-promotion settings and fetches their pictures, texts and videos. SetUrl takes a
 * new configuration, stores its switches, requests the icon and banner, and raises
 * OnPromotionReady once both are settled, if promotion is enabled. Downloads run as coroutines
 * through loadFileFromURL, which waits for one reply and hands it on; GetImage adds decoding and
 * GetVideo adds a file kept on disk. A generation number ties picture replies to the configuration
 * that asked for them.
 */
#include "systems/promotion/CrossPromotionController.h"

#include <filesystem>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/net/MediaCache.h"
#include "engine/os/DownloadCache.h"
#include "engine/render/RemoteImage.h"
#include "systems/prefs/PrefKeys.h"

namespace Pellux::CrossPromotion {

// This switch and the five after it live in the preference store rather than in members, so a
// value set by SetUrl can be read back before the next configuration arrives.
int CrossPromotionController::EnableVideoOnStart() {
    return prefkeys::kEnableVideoOnStart.Get();
}
void CrossPromotionController::SetEnableVideoOnStart(int v) {
    prefkeys::kEnableVideoOnStart.Set(v);
}
int CrossPromotionController::EnableVideoOnEndgame() {
    return prefkeys::kEnableVideoOnEndgame.Get();
}
void CrossPromotionController::SetEnableVideoOnEndgame(int v) {
    prefkeys::kEnableVideoOnEndgame.Set(v);
}
int CrossPromotionController::EnableIconOnMenu() {
    return prefkeys::kEnableIconOnMenu.Get();
}
void CrossPromotionController::SetEnableIconOnMenu(int v) {
    prefkeys::kEnableIconOnMenu.Set(v);
}
int CrossPromotionController::EnableIconOnEndgame() {
    return prefkeys::kEnableIconOnEndgame.Get();
}
void CrossPromotionController::SetEnableIconOnEndgame(int v) {
    prefkeys::kEnableIconOnEndgame.Set(v);
}
int CrossPromotionController::EnableBannerOnSetting() {
    return prefkeys::kEnableBannerOnSetting.Get();
}
void CrossPromotionController::SetEnableBannerOnSetting(int v) {
    prefkeys::kEnableBannerOnSetting.Set(v);
}
int CrossPromotionController::EnableBannerOnEndGame() {
    return prefkeys::kEnableBannerOnEndGame.Get();
}
void CrossPromotionController::SetEnableBannerOnEndGame(int v) {
    prefkeys::kEnableBannerOnEndGame.Set(v);
}

void CrossPromotionController::Awake() {
    // Only the holder of the instance is kept across scene loads.
    if (!ClaimInstance()) return;
    engine::DontDestroyOnLoad(gameObject());
}

void CrossPromotionController::OnDestroy() {
    ReleaseInstance();
}

// Replaces the whole configuration. It may be called again while pictures of the previous one are
// still loading.
void CrossPromotionController::SetUrl(const std::string& icon, const std::string& banner,
                                      const std::string& video, const std::string& videoEnd,
                                      const std::string& android, const std::string& ios, int startVideo,
                                      int endVideo, int menuIcon, int endIcon, int settingBanner,
                                      int endgameBanner, int enable) {
    iconURL = icon;
    bannerURL = banner;
    videoURL = video;
    videoURLEndgame = videoEnd;
    AndroidAppPackage = android;
    IOSAppID = ios;
    SetEnableVideoOnStart(startVideo);
    SetEnableVideoOnEndgame(endVideo);
    SetEnableIconOnMenu(menuIcon);
    SetEnableIconOnEndgame(endIcon);
    SetEnableBannerOnSetting(settingBanner);
    SetEnableBannerOnEndGame(endgameBanner);

    // The newest record wins: a download started for an older one is dropped when it lands, and
    // an image the new record does not name is gone.
    const uint64_t mine = ++generation_;
    // Only a dropped address clears its picture at once. One that is still named keeps the old
    // sprite until the new reply lands.
    if (iconURL.empty()) appIcon = nullptr;
    if (bannerURL.empty()) appBanner = nullptr;
    // Set before the final ImageDone, which may raise the event at once and reads this flag. Any
    // value other than 1 disables promotion.
    EnableCrossPromotion = enable == 1;
    // With both requests started the count goes 1, 2, 3; the closing ImageDone takes it to 2 and
    // the two replies to 0. With no addresses that closing call alone takes 1 to 0.
    imagesPending_ = 1;  // held until both requests are out, so a quick one cannot finish the count
    engine::Ref<CrossPromotionController> self(this);
    // Each picture lands in its own member, unless a newer configuration came meanwhile.
    auto load = [&](const std::string& url, engine::SpriteRef CrossPromotionController::*into, int maxW,
                    int maxH) {
        if (url.empty()) return;
        ++imagesPending_;
        // A failed picture calls back too, with a null sprite, so it still counts as settled.
        GetImage(
            url,
            [self, mine, into](engine::SpriteRef s) {
                // Checks the component first, as it may be destroyed before the reply comes, then
                // the generation, so an old picture never overwrites a newer one.
                if (!self || self->generation_ != mine) return;
                self.get()->*into = std::move(s);
                self->ImageDone(mine);
            },
            maxW, maxH);
    };
    load(iconURL, &CrossPromotionController::appIcon, iconMaxWidth, iconMaxHeight);
    load(bannerURL, &CrossPromotionController::appBanner, bannerMaxWidth, bannerMaxHeight);
    ImageDone(mine);
}

void CrossPromotionController::ImageDone(uint64_t generation) {
    // The generation is compared first so that a stale call returns without lowering the newer
    // configuration's count.
    if (generation != generation_ || --imagesPending_ > 0) return;
    if (EnableCrossPromotion) OnPromotionReady.Invoke();
}

// The address and callback are taken by value because they must last across the wait. The callback
// runs for failed replies as well, so it has to check ok itself where that matters.
engine::IEnumerator CrossPromotionController::loadFileFromURL(
    std::string url, engine::RequestKind kind, std::function<void(const engine::WebResponse&)> callback) {
    if (url.empty()) co_return;
    // The reply lands here even if this task is stopped first; the request is then cancelled.
    // Pictures and videos come through the media cache (once a launch, revalidated on the next);
    // text is always fetched fresh.
    struct Pending {
        bool done = false, media = false;
        engine::WebResponse response;
        uint64_t id = 0;
        // Runs when the coroutine's state is released. A landed reply or a zero id leaves nothing
        // to cancel; otherwise the request is cancelled with the service that issued the id.
        ~Pending() {
            if (done || !id) return;
            if (media)
                engine::MediaCache::Cancel(id);
            else
                engine::WebRequests::Cancel(id);
        }
    };
    auto pending = std::make_shared<Pending>();
    // The reply handler holds only a weak reference. A strong one would keep Pending alive after
    // the task is stopped, and its destructor could not cancel the request.
    std::weak_ptr<Pending> weak = pending;
    auto landed = [weak](const engine::WebResponse& r) {
        if (auto p = weak.lock()) {
            p->response = r;
            p->done = true;
        }
    };
    // Recorded before the request goes out, because it selects both the service asked here and the
    // one asked to cancel.
    pending->media = kind != engine::RequestKind::Json;
    pending->id = pending->media ? engine::MediaCache::Get(url, kind, landed)
                                 : engine::WebRequests::Get(url, kind, landed);
    auto finished = [pending] { return pending->done; };  // named: see engine::WaitUntil
    co_await engine::WaitUntil(finished);
    if (callback) callback(pending->response);
}

void CrossPromotionController::GetImage(const std::string& url,
                                        std::function<void(engine::SpriteRef)> callback, int maxWidth,
                                        int maxHeight) {
    // The coroutine would run on this object, so an inactive one starts nothing and the callback
    // is not called.
    if (url.empty() || !gameObject()->activeInHierarchy()) return;
    StartCoroutine(loadImageFromURL(url, std::move(callback), maxWidth, maxHeight));
}

engine::IEnumerator CrossPromotionController::loadImageFromURL(
    std::string url, std::function<void(engine::SpriteRef)> callback, int maxWidth, int maxHeight) {
    engine::WebResponse reply;
    // Capturing reply by reference works because this coroutine, which owns it, stays suspended
    // until the inner one has finished.
    co_await loadFileFromURL(url, engine::RequestKind::Image,
                             [&reply](const engine::WebResponse& r) { reply = r; });
    engine::SpriteRef sprite;
    // Starts with the request's own error, so the warning below has a text even when decoding is
    // never reached.
    std::string error = reply.error;
    if (reply.ok) {
        // Decoded in the background: a picture that takes long to decode never holds the frames.
        auto decoding =
            std::make_shared<engine::RemoteImage::Decoding>(url, std::move(reply.body), maxWidth, maxHeight);
        // In lockstep the task does not yield here but goes straight on to Take.
        if (!engine::RemoteImage::lockstep()) {
            auto ready = [decoding] { return decoding->Ready(); };
            co_await engine::WaitUntil(ready);
        }
        sprite = decoding->Take(error);
    }
    if (!sprite)
        engine::Log::Warning("CrossPromotion: no image from " + engine::PrintableText(url) + ": " +
                             engine::PrintableText(error));
    if (callback) callback(sprite);
}

void CrossPromotionController::GetText(const std::string& url,
                                       std::function<void(const std::string&)> callback) {
    if (url.empty() || !gameObject()->activeInHierarchy()) return;
    // The body is passed on whether or not the reply was ok, so the callback must judge the text
    // itself.
    StartCoroutine(loadFileFromURL(url, engine::RequestKind::Json,
                                   [callback = std::move(callback)](const engine::WebResponse& r) {
                                       if (callback) callback(r.body);
                                   }));
}

// Delivers a local file path, not the bytes. The callback runs before this returns if the file is
// already there, later after a download, and not at all if the download or the write fails.
void CrossPromotionController::GetVideo(const std::string& url,
                                        std::function<void(const std::string&)> callback) {
    if (url.empty()) return;
    const std::filesystem::path path = engine::DownloadCache::PathFor(url);
    std::error_code ec;
    // Comes before the active check, since a file on disk needs no coroutine. The error code form
    // does not throw; a failed lookup counts as no file and leads to a download.
    if (std::filesystem::is_regular_file(path, ec)) {
        if (callback) callback(path.string());
        return;
    }
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(loadFileFromURL(url, engine::RequestKind::Video,
                                   [url, path, callback = std::move(callback)](const engine::WebResponse& r) {
                                       std::string error = r.error;
                                       // Write is tried only for a good reply, and it receives
                                       // error so that the warning can cover a failed write as
                                       // well as a failed request.
                                       if (!r.ok || !engine::DownloadCache::Write(path, r.body, error)) {
                                           engine::Log::Warning("CrossPromotion: no video from " +
                                                                engine::PrintableText(url) + ": " +
                                                                engine::PrintableText(error));
                                           return;
                                       }
                                       if (callback) callback(path.string());
                                   }));
}

// Answers false for every id, so callers treat each promoted app as not installed.
bool CrossPromotionController::CheckAppInstallation(const std::string& bundleId) const {
    engine::Log::Info("CrossPromotion: no package manager on this platform to find " +
                      engine::PrintableText(bundleId));
    return false;
}

}  // namespace Pellux::CrossPromotion
