#include "app/Program.h"

#include <SDL.h>

#include <cstdio>
#include <iostream>

#include "app/Autoplay.h"
#include "app/Host.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/core/World.h"

namespace pellux::app {
namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr int64_t kDefaultHeadlessFrames = 600;

int RunHeadless(Host& host) {
    int64_t frames = host.options().frames.value_or(kDefaultHeadlessFrames);
    if (!host.options().frames)
        std::fprintf(stderr, "pellux: headless run of %lld frames (%.1f s of game time)\n",
                     static_cast<long long>(frames), frames * kFrame);
    host.LoadFirstScene();
    for (int64_t i = 0; i < frames && !engine::World::Get().quitRequested(); ++i) host.Frame(kFrame);
    int status = 0;
    if (!host.options().screenshot.empty() && !host.Screenshot(host.options().screenshot)) status = 1;
    host.Quit();
    return status;
}

int RunWindowed(Host& host) {
    host.LoadFirstScene();
    uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t last = SDL_GetPerformanceCounter();
    int64_t frames = 0;
    const auto limit = host.options().frames;
    while (host.PumpEvents() && !engine::World::Get().quitRequested()) {
        uint64_t now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / static_cast<double>(freq);
        last = now;
        host.Frame(dt);
        if (limit && ++frames >= *limit) break;
        // Without vsync, keep to the target rate instead of spinning.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
        if (spent < kFrame - 0.002) SDL_Delay(static_cast<uint32_t>((kFrame - spent) * 1000) - 1);
    }
    int status = 0;
    if (!host.options().screenshot.empty() && !host.Screenshot(host.options().screenshot)) status = 1;
    host.Quit();
    return status;
}
}  // namespace

int RunProgram(int argc, char** argv) {
    Options opts;
    if (auto exit = ParseOptions(argc, argv, opts)) return *exit;
    Host host;
    if (!host.Start(opts)) return 1;
    int status = 0;
    if (!opts.script.empty()) {
        status = RunScriptFile(host, opts.script);
    } else if (opts.autoplay) {
        auto games = Autoplay(host, opts.games, std::cout);
        host.Quit();
        status = !games.empty() && games.back().finished ? 0 : 1;
    }
    else if (opts.headless) {
        status = RunHeadless(host);
    } else {
        status = RunWindowed(host);
    }
    host.Shutdown();
    return status;
}

}  // namespace pellux::app
