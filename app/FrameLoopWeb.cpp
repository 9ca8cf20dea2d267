// The page's loop: the browser's animation frames run the game's fixed 1/60 s logic frames as
// FramePacer says, and return to the browser after each (nothing may block its thread). The saved
// game comes in from the browser's storage before the host starts. Also what the page asks of the
// game: whether the play scene is on screen, its dumps, and clicks for its tests (window.pellux).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "app/CanvasPixels.h"
#include "app/FrameLoop.h"
#include "app/FramePacer.h"
#include "app/Host.h"
#include "app/TestSurface.h"
#include "engine/core/BackgroundJob.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/AssetPacks.h"
#include "engine/net/WebRequests.h"
#include "engine/os/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/storage/StoreFiles.h"

namespace pellux::app {
namespace {

struct Page {
    Options opts;
    Host* host = nullptr;  // made once the saved game is in; lives as long as the page
    std::optional<FramePacer> pacer;
    int64_t eventsSeen = 0;
    // Frames the renderer had drawn when the play scene came: one more is the play scene on screen.
    std::optional<int64_t> renderedBeforePlay;
    bool playFrameDrawn = false;
    std::string dump;      // what the last dump handed to the page points into
    bool resting = false;  // the loop waits on a timer instead of the animation frames
};

Page& P() {
    static auto* page = new Page();
    return *page;
}

int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// clang-format off
// A hidden or closed tab gets no animation frames, so the page's own events take the game to the
// background at once (the board is saved, the sound stops) instead of at a next frame that may
// never come.
EM_JS(void, WatchPageLifecycle, (), {
    const tell = function(hidden) { Module["_pellux_page_hidden"](hidden ? 1 : 0); };
    document.addEventListener("visibilitychange", function() {
        tell(document.visibilityState === "hidden");
    });
    addEventListener("pagehide", function() { tell(true); });
    addEventListener("pageshow", function(e) { if (e.persisted) tell(false); });
});

// Input reaches SDL through the page's own events; any of them ends the loop's rest at once (SDL
// queues the event, the next animation frame runs the game with it).
EM_JS(void, WatchInput, (), {
    const wake = function() { Module["_pellux_wake"](); };
    for (const type of ["pointerdown", "pointerup", "pointermove", "mousedown", "mouseup", "mousemove",
                        "touchstart", "touchmove", "touchend", "touchcancel", "keydown", "keyup", "wheel"]) {
        addEventListener(type, wake, { capture: true, passive: true });
    }
});

// SDL's audio context: suspended while the page is hidden; it resumes only after the player's
// first touch or click, which SDL (and the page) wait for.
EM_JS(void, SuspendSound, (int suspend), {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (!ctx) return;
    if (suspend) ctx.suspend(); else if (ctx.state === "suspended") ctx.resume();
});

// A named moment of the start in the page's performance timeline (the web benchmark reads them:
// where the time to the first play frame goes).
EM_JS(void, MarkStart, (const char* name), { performance.mark("pellux:" + UTF8ToString(name)); });
// clang-format on

// A still picture (FramePacer) has the browser call the loop on a timer at the pacer's next wake
// rather than at every animation frame (60 a second that only found nothing to do), as the
// desktop's loop sleeps. Work that shares the main thread (queued jobs, requests and asset
// packages in flight, which finish only as frames run) keeps the animation frames.
void RestOrRun(Page& p) {
    const bool idle = engine::BackgroundJob::Unfinished() == 0 && engine::WebRequests::InFlight() == 0 &&
                      engine::AssetPacks::InFlight() == 0;
    if (p.pacer->still() && idle) {
        const int64_t ms = (p.pacer->NextWakeNs(NextTimerNs(NowNs())) - NowNs() + 999999) / 1000000;
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, static_cast<int>(std::max<int64_t>(ms, 1)));
        p.resting = true;
    } else if (p.resting) {
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
        p.resting = false;
    }
}

// From outside the loop (input, the page coming back, a resize): the resting loop runs at the
// next animation frame; its pending timer call is dropped with the paused loop.
void WakeUp() {
    Page& p = P();
    if (!p.resting) return;
    p.resting = false;
    emscripten_pause_main_loop();
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    emscripten_resume_main_loop();
}

// The canvas fills its place on the page (the page's style); its pixels follow that place and the
// screen's density, and the window (the game's output) is those pixels.
CanvasPixels MeasureCanvas() {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    return CanvasPixelsFor(w, h, emscripten_get_device_pixel_ratio());
}

// A resize, a rotation or a zoom (which changes the density) lays the canvas out anew.
EM_BOOL OnPageResized(int, const EmscriptenUiEvent*, void*) {
    if (Host* host = P().host) {
        const CanvasPixels px = MeasureCanvas();
        host->ResizeWindow(px.width, px.height);
        WakeUp();
    }
    return EM_FALSE;
}

void Tick() {
    Page& p = P();
    if (!p.host) {
        if (!engine::StoreFiles::Ready()) return;
        MarkStart("store");
        p.host = new Host();
        if (!StartHost(*p.host, p.opts)) {
            engine::Log::Error("pellux: the game cannot start in this page (see the lines above)");
            emscripten_cancel_main_loop();
            return;
        }
        // A tab stays in play while another window has the keyboard: only hiding it is the
        // background (SDL would take the window's blur for a minimised desktop window).
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 0, nullptr);
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 0, nullptr);
        MarkStart("host");
        p.host->LoadFirstScene();
        MarkStart("loading-scene");
        p.pacer.emplace(NowNs());
        p.eventsSeen = p.host->eventsHandled();
    }
    Host& host = *p.host;
    host.PumpEvents();  // a page is not closed from inside: pagehide says when it goes
    if (host.asleep()) {
        // A hidden page gets no animation frames: nothing runs until it shows again.
        p.pacer->Restart(NowNs());
        if (p.resting) emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
        p.resting = false;
        return;
    }
    const bool input = host.eventsHandled() != p.eventsSeen;
    p.eventsSeen = host.eventsHandled();
    auto& renderer = engine::Renderer::Get();
    const int due = p.pacer->FramesDue(NowNs(), input, NextTimerNs(NowNs()));
    for (int i = 0; i < due; ++i) {
        // Frames caught up back to back are not drawn, so the play scene's first one may come later.
        if (!p.renderedBeforePlay && engine::SceneManager::GetActiveScene().buildIndex == 1) {
            p.renderedBeforePlay = renderer.framesRendered();
            MarkStart("play-scene");
        }
        const int64_t presented = host.framesPresented();
        host.Frame(kFrameSeconds, i + 1 == due);
        p.pacer->FrameRan(host.framesPresented() > presented);
        if (!p.playFrameDrawn && p.renderedBeforePlay && renderer.framesRendered() > *p.renderedBeforePlay) {
            p.playFrameDrawn = true;
            MarkStart("first-play-frame");
        }
    }
    RestOrRun(p);
}

}  // namespace

int RunWindowedGame(const Options& opts) {
    MarkStart("main");
    Page& p = P();
    p.opts = opts;
    const CanvasPixels px = MeasureCanvas();
    p.opts.width = px.width;
    p.opts.height = px.height;
    p.opts.sizeGiven = true;
    engine::Paths::SetAppName("pellux");
    if (!opts.dataDir.empty()) engine::Paths::SetDataDir(opts.dataDir);
    engine::StoreFiles::Prepare(engine::Paths::persistentDataPath());
    WatchPageLifecycle();
    WatchInput();
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnPageResized);
    // 0: the browser's own frame rate (requestAnimationFrame); main returns and the page goes on.
    emscripten_set_main_loop(Tick, 0, 0);
    return 0;
}

}  // namespace pellux::app

using pellux::app::P;

extern "C" {

EMSCRIPTEN_KEEPALIVE void pellux_page_hidden(int hidden) {
    auto& p = P();
    if (!p.host) return;
    if (hidden) {
        p.host->EnterBackground();
        pellux::app::SuspendSound(1);
    } else {
        p.host->LeaveBackground();
        pellux::app::SuspendSound(0);
        if (p.pacer) p.pacer->Restart(pellux::app::NowNs());
        pellux::app::WakeUp();
    }
}

// Any input of the page: the loop leaves its rest.
EMSCRIPTEN_KEEPALIVE void pellux_wake(void) {
    pellux::app::WakeUp();
}

// 1 once a frame of the play scene is on screen.
EMSCRIPTEN_KEEPALIVE int pellux_ready(void) {
    return P().playFrameDrawn ? 1 : 0;
}

// The script's `dump` and `dump-prefs` lines; the text stays valid until the next call. "null"
// while the game has not started.
EMSCRIPTEN_KEEPALIVE const char* pellux_dump(void) {
    auto& p = P();
    p.dump = p.host ? pellux::app::DumpText() : "null";
    return p.dump.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* pellux_dump_prefs(void) {
    auto& p = P();
    p.dump = p.host ? pellux::app::DumpPrefsText() : "null";
    return p.dump.c_str();
}

// Presses the button bound to `handler` (and `arg` when `hasArg`) in the next frame, as the
// script's `click`; 0 when none is active and interactable.
EMSCRIPTEN_KEEPALIVE int pellux_click(const char* handler, int arg, int hasArg) {
    if (!P().host || !handler) return 0;
    pellux::app::WakeUp();
    return pellux::app::ClickBound(handler, hasArg ? &arg : nullptr) ? 1 : 0;
}

}  // extern "C"
