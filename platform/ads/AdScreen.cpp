/*
 * Keeps at most one full-screen ad and a list of banners, advances the ad's clock, takes pointer
 * input and draws everything with SDL. Open pauses the world; Watch and CloseNow end in Close,
 * which resumes it and then reports to the network layer. Tick pays a reward once the elapsed time
 * reaches the length fixed at opening, and CloseNow compares the same two values to tell watched
 * from skipped. Drawing and hit testing share the layout functions, and Draw records the screen
 * size that HandlePointer relies on. Textures are cached for one renderer at a time, fonts by size
 * and weight.
 */
#include "platform/ads/AdScreen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/ads/AdInventory.h"

namespace platform::ads {
namespace {
constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// An interstitial counts as watched after this long (the networks tell "finished" from "skipped").
constexpr double kInterstitialSeconds = 5;

// Colours are packed as 0xRRGGBBAA: 0x1e88e5ff is red 0x1e, green 0x88, blue 0xe5 at full opacity.
void SetColor(SDL_Renderer* r, unsigned rgba) {
    SDL_SetRenderDrawColor(r, (rgba >> 24) & 0xff, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff, rgba & 0xff);
}
void Fill(SDL_Renderer* r, Rect box, unsigned rgba) {
    SetColor(r, rgba);
    SDL_Rect rect{box.x, box.y, box.w, box.h};
    SDL_RenderFillRect(r, &rect);
}
// Each ring lies one pixel further in, so its width and height shrink by two and the outline never
// leaves the box.
void Outline(SDL_Renderer* r, Rect box, unsigned rgba, int thickness) {
    for (int i = 0; i < thickness; ++i) {
        SetColor(r, rgba);
        SDL_Rect rect{box.x + i, box.y + i, box.w - 2 * i, box.h - 2 * i};
        SDL_RenderDrawRect(r, &rect);
    }
}
// The largest rectangle of the texture's aspect that fits the box, centred.
Rect Fit(SDL_Texture* t, Rect box) {
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    // A failed query leaves the sizes at 0, which would divide by zero below.
    if (tw <= 0 || th <= 0) return box;
    // The smaller ratio wins so that neither side overflows: a 200 x 100 texture in a 100 x 100
    // box has ratios 0.5 and 1, and becomes 100 x 50, placed 25 pixels down.
    double s = std::min(static_cast<double>(box.w) / tw, static_cast<double>(box.h) / th);
    int w = static_cast<int>(tw * s), h = static_cast<int>(th * s);
    return {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
}
}  // namespace

AdScreen& AdScreen::Get() {
    static AdScreen* screen = new AdScreen();  // textures outlive nothing: the renderer owns them
    return *screen;
}

// ---- state -----------------------------------------------------------------------------------

bool AdScreen::Open(FullScreenAd ad) {
    if (fullScreen_) {
        engine::Log::Warning("AdScreen: " + ad.network + " " + std::string(FormatName(ad.format)) +
                             " not shown: " + ShowingDescription() + " is on screen");
        return false;
    }
    Showing s;
    // The length is read once, so a later change of the inventory's setting does not alter an ad
    // already on screen.
    s.length = ad.format == Format::Reward ? AdInventory::Get().rewardedSeconds() : kInterstitialSeconds;
    s.ad = std::move(ad);
    // Stored before the pause report goes out, so IsCoveringGame() already holds by then.
    fullScreen_ = std::move(s);
    engine::Log::Info("AdScreen: showing " + ShowingDescription());
    engine::World::Get().SetApplicationPause(true);
    return true;
}

void AdScreen::Close(bool watched) {
    if (!fullScreen_) return;
    // The ad is moved to a local and the slot emptied before anything is reported. onClosed can
    // therefore open the next ad at once, and the callback being run is not the one such an Open
    // would overwrite.
    Showing s = std::move(*fullScreen_);
    fullScreen_.reset();
    engine::Log::Info("AdScreen: closed " + s.ad.network + " " + std::string(FormatName(s.ad.format)) +
                      (watched ? " (watched)" : " (skipped)"));
    engine::World::Get().SetApplicationPause(false);
    if (s.ad.onClosed) s.ad.onClosed(watched);
}

void AdScreen::ShowBanner(const std::string& network) {
    // Removing an older entry first keeps each network in the list at most once and moves it to
    // the back, where the drawn banner is taken from: showing ADMOB with ADMOB, FAN listed leaves
    // FAN, ADMOB.
    HideBanner(network);
    banners_.push_back(network);
}

void AdScreen::HideBanner(const std::string& network) {
    banners_.erase(std::remove(banners_.begin(), banners_.end(), network), banners_.end());
}

bool AdScreen::IsBannerVisible(const std::string& network) const {
    return std::find(banners_.begin(), banners_.end(), network) != banners_.end();
}

void AdScreen::Tick(double realSeconds) {
    if (!fullScreen_ || realSeconds <= 0) return;
    Showing& s = *fullScreen_;
    s.elapsed += realSeconds;
    if (s.ad.format == Format::Reward && !s.rewardPaid && s.elapsed >= s.length) {
        // Set before the callback runs, so a Tick made from inside it cannot pay a second time.
        s.rewardPaid = true;
        engine::Log::Info("AdScreen: " + s.ad.network + " reward earned");
        if (s.ad.onRewardEarned) s.ad.onRewardEarned();
    }
}

bool AdScreen::Watch() {
    if (!fullScreen_) return false;
    // Runs the rest of the video in one step: at 4 of 15 seconds it adds 11. The extra nanosecond
    // covers rounding in the sum, and keeps the step above 0, which Tick would ignore, when the ad
    // has already reached its length.
    Tick(std::max(0.0, fullScreen_->length - fullScreen_->elapsed) + 1e-9);
    Close(true);
    return true;
}

bool AdScreen::CloseNow() {
    if (!fullScreen_) return false;
    // An interstitial closed at 4 of its 5 seconds reports skipped, at 5 or later watched.
    Close(fullScreen_->elapsed >= fullScreen_->length);
    return true;
}

std::string AdScreen::ShowingDescription() const {
    if (!fullScreen_) return "none";
    return fullScreen_->ad.network + " " + std::string(FormatName(fullScreen_->ad.format));
}

std::optional<std::string> AdScreen::VisibleBannerToken() const {
    if (banners_.empty()) return std::nullopt;
    return banners_.back();
}

double AdScreen::RewardSecondsLeft() const {
    if (!fullScreen_ || fullScreen_->ad.format != Format::Reward) return 0;
    return std::max(0.0, fullScreen_->length - fullScreen_->elapsed);
}

void AdScreen::Reset() {
    // Just the ads go: the world's pause state and the cached textures and fonts are left as they
    // are.
    fullScreen_.reset();
    banners_.clear();
}

// ---- input -----------------------------------------------------------------------------------

Rect AdScreen::BannerRect(int width, int height) {
    // 320 x 50 density-independent pixels on a phone 360 wide, never taller than a tenth of the screen.
    double scale = std::min(width / 360.0, height / 500.0);
    // On 1080 x 1920 the scale is min(3, 3.84) = 3, giving 960 x 150 at x 60. On 1920 x 1080 the
    // height decides: 2.16 gives 691 x 108, a tenth of the screen.
    int w = static_cast<int>(std::lround(320 * scale)), h = static_cast<int>(std::lround(50 * scale));
    return {(width - w) / 2, 0, w, h};
}

int AdScreen::BannerStripHeight(int width, int height) const {
    return banners_.empty() ? 0 : BannerRect(width, height).h;
}

Rect AdScreen::CloseButtonRect(int width, int height) {
    // On 1080 x 1920 this is a 120 pixel square, 40 pixels from the top and right edges. The floor
    // of 24 keeps it large enough to hit on small windows.
    int side = std::max(24, std::min(width, height) / 9);
    int margin = side / 3;
    return {width - side - margin, margin, side, side};
}

void AdScreen::SetScreenSize(int width, int height) {
    // An unusable size is ignored, so hit tests go on with the last good one.
    if (width <= 0 || height <= 0) return;
    lastWidth_ = width;
    lastHeight_ = height;
}

bool AdScreen::HandlePointer(int x, int y, bool down) {
    if (fullScreen_) {
        // The same function places the drawn button, so the hit area matches it. A release counts
        // only after a press on the button of this very ad: a finger already down when the ad
        // opened does not close it, nor does one that slides off before release.
        Rect close = CloseButtonRect(lastWidth_, lastHeight_);
        // A press and its release both on the close button close the ad.
        if (down)
            fullScreen_->pressedClose = close.Contains(x, y);
        else if (fullScreen_->pressedClose && close.Contains(x, y))
            CloseNow();
        else
            fullScreen_->pressedClose = false;
        return true;  // the ad covers everything
    }
    if (!banners_.empty() && BannerRect(lastWidth_, lastHeight_).Contains(x, y)) {
        // Press and release are both kept from the game, but only the release is logged, so one
        // tap gives one line.
        if (!down) engine::Log::Info("AdScreen: banner of " + banners_.back() + " tapped");
        return true;
    }
    return false;
}

// ---- drawing ---------------------------------------------------------------------------------

void AdScreen::ReleaseRendererResources() {
    // Entries can be null, for files that failed to load. Clearing them too means such a file is
    // tried again for the next renderer.
    for (auto& [name, tex] : creatives_)
        if (tex) SDL_DestroyTexture(tex);
    creatives_.clear();
    resourcesFor_ = nullptr;
}

SDL_Texture* AdScreen::Creative(SDL_Renderer* r, const std::string& file) {
    // A texture works only with the renderer that made it, so another renderer starts with an
    // empty cache.
    if (resourcesFor_ != r) {
        ReleaseRendererResources();
        resourcesFor_ = r;
    }
    auto it = creatives_.find(file);
    if (it != creatives_.end()) return it->second;
    auto path = AdInventory::Get().creativeDir() / file;
    SDL_Texture* tex = nullptr;
    if (SDL_Surface* s = IMG_Load(path.string().c_str())) {
        tex = SDL_CreateTextureFromSurface(r, s);
        SDL_FreeSurface(s);
    }
    // missingLogged_ survives a change of renderer, so each missing file is reported once.
    if (!tex && !missingLogged_[file]) {
        missingLogged_[file] = true;
        engine::Log::Error("AdScreen: creative " + path.string() + " could not be loaded (" + IMG_GetError() +
                           "); drawing a plain ad");
    }
    // A failure is cached as null as well, which saves reading the disk again on every frame; the
    // callers draw a plain ad for null.
    creatives_[file] = tex;
    return tex;
}

_TTF_Font* AdScreen::Font(int size, bool bold) {
    size = std::clamp(size, 8, 200);
    // One map holds both weights: bold 24 is stored under -24. The clamp above keeps the size from
    // being 0, where the two keys would coincide.
    int key = bold ? -size : size;
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // A failed TTF_Init is not cached and is tried again on the next call, while a font file that
    // fails to open is stored as null below and not retried.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (!fontFailedLogged_) engine::Log::Error(std::string("AdScreen: text is off: ") + TTF_GetError());
        fontFailedLogged_ = true;
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFont(bold ? kFontBold : kFontRegular, size);
    if (!f && !fontFailedLogged_) {
        fontFailedLogged_ = true;
        engine::Log::Error(std::string("AdScreen: font could not be opened: ") + TTF_GetError());
    }
    fonts_[key] = f;
    return f;
}

bool AdScreen::DrawText(SDL_Renderer* r, const std::string& text, int size, Rect box, unsigned rgba,
                        bool bold) {
    TTF_Font* f = Font(size, bold);
    if (!f || text.empty()) return false;
    SDL_Color c{static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16), static_cast<Uint8>(rgba >> 8),
                static_cast<Uint8>(rgba)};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), c);
    if (!s) return false;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (t) {
        // Long text shrinks to the box, but Fit would also blow up short text: 100 x 20 in a 400 x
        // 100 box becomes 400 x 80, and is put back to 100 x 20 in the centre.
        Rect dst = Fit(t, box);
        // Never enlarge text past its rendered size.
        if (dst.w > s->w) dst = {box.x + (box.w - s->w) / 2, box.y + (box.h - s->h) / 2, s->w, s->h};
        SDL_Rect d{dst.x, dst.y, dst.w, dst.h};
        SDL_RenderCopy(r, t, nullptr, &d);
        SDL_DestroyTexture(t);
    }
    SDL_FreeSurface(s);
    return true;
}

void AdScreen::Draw(SDL_Renderer* r, int width, int height) {
    if (!r || width <= 0 || height <= 0) return;
    SetScreenSize(width, height);
    // Without blending SDL would draw translucent fills, such as the 0x000000a0 tag, as opaque.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // A full-screen ad replaces the banner only while it is up; the banner list stays, so the
    // banner returns afterwards.
    if (fullScreen_)
        DrawFullScreen(r, width, height);
    else if (!banners_.empty())
        DrawBanner(r, width, height);
}

// Needs at least one banner, which Draw checks, because the tag reads banners_.back().
void AdScreen::DrawBanner(SDL_Renderer* r, int w, int h) {
    Rect box = BannerRect(w, h);
    Fill(r, box, 0xffffffff);
    if (SDL_Texture* t = Creative(r, "banner.png")) {
        SDL_Rect d{box.x, box.y, box.w, box.h};
        SDL_RenderCopy(r, t, nullptr, &d);
    } else {
        Fill(r, box, 0x1e88e5ff);
        DrawText(r, "Test Ad banner", box.h / 3, box, 0xffffffff);
    }
    // Which network serves it, in the corner, as test ads label themselves.
    Rect tag{box.x + box.w - box.h * 2, box.y, box.h * 2, box.h / 5};
    // On a 960 x 150 banner the tag is 300 x 30 in the top right corner, with text of size 24.
    Fill(r, tag, 0x000000a0);
    DrawText(r, banners_.back(), tag.h * 4 / 5, tag, 0xffffffff, false);
}

void AdScreen::DrawFullScreen(SDL_Renderer* r, int w, int h) {
    // Dereferenced unchecked: Draw calls this only while an ad is open.
    const Showing& s = *fullScreen_;
    const bool rewarded = s.ad.format == Format::Reward;
    Fill(r, {0, 0, w, h}, 0x101018ff);
    // The layout is counted in units: 3 for the top strip, 4 for the bottom and the rest for the
    // content. On 1080 x 1920 a unit is 45, so the content is 1605 high.
    int unit = std::max(8, std::min(w, h) / 24);
    Rect content{0, unit * 3, w, h - unit * 7};
    if (SDL_Texture* t = Creative(r, rewarded ? "rewarded.png" : "interstitial.png")) {
        Rect d = Fit(t, content);
        SDL_Rect dr{d.x, d.y, d.w, d.h};
        SDL_RenderCopy(r, t, nullptr, &dr);
    } else {
        Fill(r, content, rewarded ? 0x7b1fa2ff : 0x00897bff);
        DrawText(r, rewarded ? "Test Ad: rewarded video" : "Test Ad: interstitial", unit * 2, content,
                 0xffffffff);
    }
    // Top strip: who serves the ad.
    Fill(r, {0, 0, w, unit * 3}, 0x000000ff);
    // Two button widths are left free on the right, so a long network name shrinks instead of
    // running under the close button.
    DrawText(r, "Test Ad  ·  " + s.ad.network + "  ·  " + (rewarded ? "rewarded video" : "interstitial"),
             unit, {unit, 0, w - unit * 2 - CloseButtonRect(w, h).w * 2, unit * 3}, 0xffffffff);

    Rect close = CloseButtonRect(w, h);
    Fill(r, close, 0xffffffe0);
    Outline(r, close, 0x000000ff, std::max(1, close.w / 16));
    DrawText(r, "X", close.h * 2 / 3, close, 0x000000ff);

    Rect bottom{0, h - unit * 4, w, unit * 4};
    Fill(r, bottom, 0x000000ff);
    if (rewarded) {
        double left = std::max(0.0, s.length - s.elapsed);
        // Tick goes on counting after the end, so the share is clamped to keep the bar inside its
        // track; a length of 0 counts as done and avoids the division.
        double done = s.length > 0 ? std::clamp(s.elapsed / s.length, 0.0, 1.0) : 1.0;
        Rect bar{unit, bottom.y, w - unit * 2, std::max(2, unit / 3)};
        Fill(r, bar, 0x555555ff);
        Fill(r, {bar.x, bar.y, static_cast<int>(bar.w * done), bar.h}, 0xffc107ff);
        // Rounding up shows 1 for the last 0.2 seconds, so the countdown does not read 0 while
        // time is left.
        std::string text = s.rewardPaid ? "Reward earned - close the ad"
                                        : "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) +
                                              " s - closing now skips it";
        DrawText(r, text, unit, {0, bottom.y + bar.h, w, bottom.h - bar.h}, 0xffffffff);
    } else {
        DrawText(r, "Advertisement - tap X to return to the game", unit, bottom, 0xccccccff, false);
    }
}

}  // namespace platform::ads
