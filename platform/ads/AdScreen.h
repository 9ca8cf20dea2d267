#pragma once
// What the local ad networks put on the game's screen: the banner in its own strip at the top (the
// app lays the game out below it) and the full-screen interstitial or rewarded video. The app
// drives it:
//   every loop iteration  Tick(realSeconds)   (also while game frames do not run)
//   after the scene       Draw(renderer, w, h)
//   pointer events first  HandlePointer(x, y, down)   true when the ad took the input
// While IsCoveringGame() the app runs no game frames: game time stands still, as on a phone where
// the ad activity covers the game. Opening a full-screen ad sends the pause report
// (World::SetApplicationPause(true)), closing it the resume report.
//
// Main thread only.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace platform::ads {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

class AdScreen {
  public:
    static AdScreen& Get();

    // A full-screen ad as a network layer opens it.
    struct FullScreenAd {
        std::string network;  // token, e.g. "ADMOB"
        Format format = Format::Inter;
        std::function<void()> onRewardEarned;        // rewarded: the video reached its end
        std::function<void(bool watched)> onClosed;  // watched: seen to its end
    };
    // False (nothing opens) while another full-screen ad is on screen.
    bool Open(FullScreenAd ad);
    void ShowBanner(const std::string& network);
    void HideBanner(const std::string& network);
    bool IsBannerVisible(const std::string& network) const;

    // ---- the app ----
    bool IsCoveringGame() const { return fullScreen_.has_value(); }
    void Tick(double realSeconds);
    void Draw(SDL_Renderer* renderer, int width, int height);
    bool HandlePointer(int x, int y, bool down);
    // The output the ad is laid out on, for pointer hits before the next Draw (which sets it too).
    void SetScreenSize(int width, int height);

    // ---- scripts ----
    // The rewarded video on screen plays to its end (paying) and closes; an interstitial closes.
    bool Watch();
    // The full-screen ad closes now; a rewarded video that has not reached its end pays nothing.
    bool CloseNow();
    // "none", or the network token and the format: "ADMOB inter", "FAN reward".
    std::string ShowingDescription() const;
    // The network whose banner is on screen (the latest shown when several are).
    std::optional<std::string> VisibleBannerToken() const;

    // Seconds left of the rewarded video on screen (0 when none or when finished).
    double RewardSecondsLeft() const;
    // Layout for a screen of the given size (also used for pointer hits).
    static Rect BannerRect(int width, int height);
    // The strip at the top a visible banner takes for its own (the game is laid out below it);
    // 0 without a banner.
    int BannerStripHeight(int width, int height) const;
    static Rect CloseButtonRect(int width, int height);

    // Drops everything without any callback (world reset).
    void Reset();
    // The textures made for the renderer in use go, while it still lives: call it before that
    // renderer is destroyed (a resized window gets a new one, which may come back at the same
    // address and would be handed the dead textures).
    void ReleaseRendererResources();

  private:
    AdScreen() = default;
    struct Showing {
        FullScreenAd ad;
        double elapsed = 0;
        double length = 0;
        bool rewardPaid = false;
        bool pressedClose = false;
    };
    void Close(bool watched);
    void DrawBanner(SDL_Renderer* r, int w, int h);
    void DrawFullScreen(SDL_Renderer* r, int w, int h);
    SDL_Texture* Creative(SDL_Renderer* r, const std::string& file);
    // Draws text centred in the box; returns false when no font could be opened.
    bool DrawText(SDL_Renderer* r, const std::string& text, int size, Rect box, unsigned rgba,
                  bool bold = true);
    _TTF_Font* Font(int size, bool bold);

    std::optional<Showing> fullScreen_;
    std::vector<std::string> banners_;  // visible banners, oldest first
    int lastWidth_ = 1080, lastHeight_ = 1920;

    SDL_Renderer* resourcesFor_ = nullptr;
    std::map<std::string, SDL_Texture*> creatives_;
    std::map<std::string, bool> missingLogged_;
    std::map<int, _TTF_Font*> fonts_;
    bool fontFailedLogged_ = false;
};

}  // namespace platform::ads
