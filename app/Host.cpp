#include "app/Host.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/GameProbe.h"
#include "app/ServicesSetup.h"
#include "app/StateSignal.h"
#include "app/WindowPlacement.h"
#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/net/WebRequests.h"
#include "engine/os/LocalClock.h"
#include "engine/os/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/GlProbe.h"
#include "engine/render/RemoteImage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Resources.h"
#include "engine/render/WindowRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/video/VideoPlayer.h"
#include "game/controll_game.h"
#include "platform/ads/AdInventory.h"
#include "platform/ads/AdScreen.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

namespace pellux::app {

namespace {
// In the browser the page sizes the canvas (its pixels are the window's: the CSS size times the
// screen's density, see FrameLoopWeb.cpp): SDL's own high-density and resizing rules would keep
// the window at the CSS size and draw a corner of a denser canvas.
#ifdef __EMSCRIPTEN__
constexpr Uint32 kWindowFlags = 0;
#else
constexpr Uint32 kWindowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
}  // namespace
namespace {
engine::Renderer& R() {
    return engine::Renderer::Get();
}

std::filesystem::path AssetsDir() {
    if (const char* env = std::getenv("PELLUX_ASSETS"); env && *env) return env;
    return PELLUX_ASSETS_DIR;
}

}  // namespace

Host::~Host() {
    Shutdown();
}

bool Host::Start(const Options& opts) {
    opts_ = opts;
    if (!opts.logFile.empty() && !engine::Log::SetFile(opts.logFile)) {
        SDL_Log("pellux: cannot write the log file %s", opts.logFile.c_str());
        return false;
    }
    engine::Log::SetEcho(opts.verbose || (!opts.headless && opts.logFile.empty()));
    if (opts.headless) {
        // No display and no sound device needed.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // Before SDL or any thread starts: the probe forks.
    if (!opts.headless && !SDL_getenv("SDL_RENDER_DRIVER")) engine::GlProbe::Start();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        engine::Log::Error(std::string("pellux: SDL could not start: ") + SDL_GetError());
        return false;
    }
    sdlUp_ = true;

    controll_game::developerKeys = opts.developer;
    engine::Paths::SetAppName("pellux");
    if (!opts.dataDir.empty()) engine::Paths::SetDataDir(opts.dataDir);
    if (!opts.now.empty()) engine::LocalClock::SetStart(engine::DateTime::ParseIso(opts.now));
    engine::PlayerPrefs::Open(engine::PlayerPrefs::DefaultFile());
    // Said where a player starting the game from a terminal sees it, whatever the log settings.
    if (engine::PlayerPrefs::IsReadOnly())
        std::fprintf(stderr, "pellux: %s cannot be written (see the log); NOTHING WILL BE SAVED this run\n",
                     engine::PlayerPrefs::DefaultFile().c_str());
    engine::Resources::SetRoot(AssetsDir());
    ApplyServicesOptions(opts);
    engine::Camera::SetReferenceResolution(static_cast<int>(scenes::kCanvasWidth),
                                           static_cast<int>(scenes::kCanvasHeight));
    engine::Random::InitState(
        opts.seed.value_or(static_cast<uint32_t>(opts.headless ? 1 : SDL_GetTicks64() ^ 0x9e3779b9u)));

    // The stepped clock of headless runs shows the same video frames every time.
    engine::VideoPlayer::SetLockstep(opts.headless);
    engine::RemoteImage::SetLockstep(opts.headless);
    if (opts.headless) {
        if (!engine::Renderer::CreateOffscreen(opts.width, opts.height)) {
            engine::Log::Error("pellux: no offscreen renderer; running without pictures");
        }
        drawEveryFrame_ = false;
    } else {
        // As the player left it, unless the command line asks for a size.
        WindowPlacement at{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts.width, opts.height, false};
        if (!opts.sizeGiven)
            if (auto stored = WindowPlacement::Stored()) at = *stored;
        window_ = SDL_CreateWindow("Pellux", at.x, at.y, at.w, at.h, kWindowFlags);
        if (!window_) {
            engine::Log::Error(std::string("pellux: cannot open a window: ") + SDL_GetError());
            return false;
        }
        if (at.fullscreen) WindowPlacement::ToggleFullscreen(window_);
        if (!CreateWindowRenderer()) return false;
    }
    platform::ads::AdInventory::Get().LoadSettings();
    engine::InstallSystems(&R());
    scenes::RegisterScenes();
    started_ = true;
    return true;
}

bool Host::CreateWindowRenderer() {
    engine::WindowRendererChoice choice =
        engine::CreateWindowRenderer(window_, engine::GlProbe::Answer(5000));
    engine::Log::Info("pellux: drawing with the " + choice.name + " renderer (" + choice.reason + ")");
    if (choice.software) return R().InitWindowSurface(window_);
    sdlRenderer_ = choice.renderer;
    if (!sdlRenderer_) {
        engine::Log::Error(std::string("pellux: cannot draw in the window: ") + SDL_GetError());
        return false;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    return R().Init(sdlRenderer_, w, h);
}

void Host::LoadFirstScene() {
    engine::SceneManager::LoadScene(0);
}

void Host::Frame(double seconds, bool draw) {
    auto& ads = platform::ads::AdScreen::Get();
    // Ad events from other threads land before the frame, so headless runs repeat exactly.
    if (opts_.headless) platform::ads::AdInventory::Get().WaitForPendingEvents();
    ads.Tick(seconds);
    ReserveBannerStrip();
    R().renderEnabled = drawEveryFrame_ && draw;
    // A full-screen ad covers the game: its frames stand still, as on a phone, and the ad's own
    // countdown is drawn over the last one.
    bool sceneChanged = false;
    if (!ads.IsCoveringGame()) {
        engine::World::Get().Frame(seconds);
        sceneChanged = R().frameChanged();
    } else {
        // Downloads go on under the ad; their completions wait for the game's next frame.
        engine::WebRequests::Advance();
    }
    if (TakeStateRequest()) engine::Log::Info("pellux: state " + probe::GameState().dump());
    const int64_t presentedBefore = framesPresented_;
    if (drawEveryFrame_ && draw) Present(sceneChanged);
    if (!opts_.frameTimes.empty())
        frameTimes_.push_back({SDL_GetPerformanceCounter(), framesPresented_ > presentedBefore});
    // The sound device opens once the play scene has had its first frame: opening it held that
    // frame back (60-80 ms in a browser, which keeps the sound off until the first touch anyway).
    // The clips loaded and the music started meanwhile sound from then on.
    if (!audioOpened_ && engine::SceneManager::GetActiveScene().buildIndex == 1) {
        audioOpened_ = true;
        engine::Audio::Init();
    }
}

// What the ad overlay shows, as far as its pixels go; a covering ad counts down every frame.
static std::string AdsOnScreen() {
    auto& ads = platform::ads::AdScreen::Get();
    if (ads.IsCoveringGame()) return "covering";
    return ads.VisibleBannerToken().value_or("");
}

void Host::Present(bool sceneChanged) {
    auto& ads = platform::ads::AdScreen::Get();
    const std::string shown = AdsOnScreen();
    const bool covering = ads.IsCoveringGame();
    // A banner that came or went during the frame moves the scene now, under the new overlay.
    const bool relaid = ReserveBannerStrip();
    if (!sceneChanged && !covering && shown == adsShown_ && !exposed_ && !relaid) return;  // nothing new
    if (!covering && ((shown != adsShown_ && R().drawsInPlace()) || relaid)) {
        // The overlay was painted into the frame itself: the scene goes under it again.
        R().Invalidate();
        R().OnRender();
    }
    // What an ad covers or the window lost is presented whole; else only what the scene drew again.
    const bool whole = exposed_ || covering || shown != adsShown_ || relaid;
    adsShown_ = shown;
    exposed_ = false;
    R().Compose();
    // Drawn in place, a banner the scene did not draw over is still in the pixels: drawing it
    // again each frame cost as much as the flying blocks.
    const platform::ads::Rect b = platform::ads::AdScreen::BannerRect(R().width(), R().height());
    if (whole || !R().drawsInPlace() || R().lastFrameDrewOver({b.x, b.y, b.w, b.h}))
        ads.Draw(R().sdl(), R().width(), R().height());
    R().Present(whole);
    ++framesPresented_;
}

bool Host::ReserveBannerStrip() {
    float w = 0, h = 0;
    engine::Camera::ScreenSize(w, h);
    auto& ads = platform::ads::AdScreen::Get();
    // Taps hit the banner where it is laid out now, also in runs that present nothing.
    ads.SetScreenSize(static_cast<int>(w), static_cast<int>(h));
    const auto inset = static_cast<float>(ads.BannerStripHeight(static_cast<int>(w), static_cast<int>(h)));
    if (inset == engine::Camera::topInset()) return false;
    engine::Camera::SetTopInset(inset);
    return true;
}

// One line per frame: milliseconds since the frame before, and 1 when it presented a new picture.
void Host::WriteFrameTimes() {
    if (opts_.frameTimes.empty()) return;
    std::ofstream out(opts_.frameTimes);
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    for (size_t i = 1; i < frameTimes_.size(); ++i)
        out << (static_cast<double>(frameTimes_[i].at - frameTimes_[i - 1].at) * 1000.0 / freq) << ' '
            << frameTimes_[i].presented << '\n';
    if (!out) engine::Log::Error("pellux: could not write the frame times to " + opts_.frameTimes);
}

void Host::WaitForEvents(int timeoutMs) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeoutMs)) HandleEvent(e);
    PumpEvents();
}

bool Host::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    return !quit_;
}

void Host::HandleEvent(const SDL_Event& e) {
    ++eventsHandled_;
    auto& input = engine::Input::Get();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // A desktop window going away is a phone app going to the background: no
                // frames run until it is back.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    EnterBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    LeaveBackground();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    exposed_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int w = 0, h = 0;
                    if (sdlRenderer_)
                        SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
                    else
                        SDL_GetWindowSizeInPixels(window_, &w, &h);
                    ResizeOutput(w, h);
                    break;
                }
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN: {
            // Full screen is the window's business: F11, or Alt+Enter (which is then no Enter).
            const SDL_Keycode sym = e.key.keysym.sym;
            const bool altEnter =
                (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
            if (sym == SDLK_F11 || altEnter) {
                if (!e.key.repeat) WindowPlacement::ToggleFullscreen(window_);
                break;
            }
            // A full-screen ad takes Escape as its X (a video left early pays nothing, as there).
            if ((sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) &&
                platform::ads::AdScreen::Get().IsCoveringGame()) {
                if (!e.key.repeat) platform::ads::AdScreen::Get().CloseNow();
                break;
            }
            input.HandleSdlEvent(e);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) break;
            // The ad on screen takes the input first; it works in output pixels.
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            int x = ww > 0 ? e.button.x * R().width() / ww : e.button.x;
            int y = wh > 0 ? e.button.y * R().height() / wh : e.button.y;
            if (platform::ads::AdScreen::Get().HandlePointer(x, y, e.type == SDL_MOUSEBUTTONDOWN)) break;
            input.HandleSdlEvent(e);
            break;
        }
        default:
            input.HandleSdlEvent(e);
            break;
    }
}

void Host::EnterBackground() {
    asleep_ = true;
    engine::Audio::SetAsleep(true);
    auto& world = engine::World::Get();
    if (!world.applicationPaused()) world.SetApplicationPause(true);
}

void Host::LeaveBackground() {
    asleep_ = false;
    engine::Audio::SetAsleep(false);
    exposed_ = true;
    auto& world = engine::World::Get();
    // A full-screen ad still covering the game sends the resume when it closes.
    if (world.applicationPaused() && !platform::ads::AdScreen::Get().IsCoveringGame())
        world.SetApplicationPause(false);
}

void Host::ResizeOutput(int width, int height) {
    if (width <= 0 || height <= 0 || (width == R().width() && height == R().height())) return;
    // A software output gets a new renderer: the ad's textures go with the old one first.
    if (R().drawsInPlace()) platform::ads::AdScreen::Get().ReleaseRendererResources();
    R().Resize(width, height);
    ReserveBannerStrip();
    exposed_ = true;
}

void Host::ResizeWindow(int width, int height) {
    if (!window_ || width <= 0 || height <= 0) return;
    // SDL says SIZE_CHANGED, which resizes the output as a desktop window's resize does.
    SDL_SetWindowSize(window_, width, height);
}

void Host::Quit() {
    WriteFrameTimes();
    WindowPlacement::Store(window_);
    auto& world = engine::World::Get();
    if (!world.applicationPaused()) world.SetApplicationPause(true);
    world.NotifyQuit();
}

bool Host::Screenshot(const std::string& path) {
    bool was = R().renderEnabled;
    R().renderEnabled = true;
    ReserveBannerStrip();
    R().Invalidate();
    R().OnRender();
    R().Compose();
    platform::ads::AdScreen::Get().Draw(R().sdl(), R().width(), R().height());
    R().renderEnabled = was;
    exposed_ = true;  // the overlay was drawn again: what the window shows is to be presented anew
    if (!R().SaveScreenshot(path)) {
        engine::Log::Error("pellux: could not write the screenshot " + path);
        return false;
    }
    return true;
}

void Host::Shutdown() {
    if (!started_) {
        if (sdlUp_) SDL_Quit();
        sdlUp_ = false;
        return;
    }
    started_ = false;
    R().renderEnabled = true;
    engine::World::Reset();
    platform::ads::AdScreen::Get().Reset();
    engine::Camera::SetTopInset(0);
    engine::UninstallSystems();
    R().Shutdown();
    engine::Audio::Shutdown();
    engine::PlayerPrefs::Close();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    sdlRenderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
    sdlUp_ = false;
}

}  // namespace pellux::app
