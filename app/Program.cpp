#include "app/Program.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/FrameLoop.h"
#include "app/GameProbe.h"
#include "app/Host.h"
#include "app/Options.h"
#include "app/RecordCheckCommand.h"
#include "app/ScriptRunner.h"
#include "app/StateSignal.h"
#include "app/StopSignal.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/os/HeapArenas.h"
#include "engine/render/Renderer.h"

namespace pellux::app {
namespace {
constexpr int64_t kDefaultHeadlessFrames = 600;

int RunHeadless(Host& host) {
    int64_t frames = host.options().frames.value_or(kDefaultHeadlessFrames);
    if (!host.options().frames)
        std::fprintf(stderr, "pellux: headless run of %lld frames (%.1f s of game time)\n",
                     static_cast<long long>(frames), frames * kFrameSeconds);
    host.LoadFirstScene();
    for (int64_t i = 0; i < frames && !RunStopping(); ++i) host.Frame(kFrameSeconds);
    int status = 0;
    if (!host.options().screenshot.empty() && !host.Screenshot(host.options().screenshot)) status = 1;
    host.Quit();
    return status;
}

// Cold-start benchmark: frames are drawn as in a window until one shows the play scene. The
// moment is printed on CLOCK_MONOTONIC, which the launcher shares, so the figure leaves out the
// shutdown.
int RunToFirstPlayFrame(Host& host) {
    constexpr int64_t kLimit = 60 * 60;
    host.SetDrawing(true);
    host.LoadFirstScene();
    auto& renderer = engine::Renderer::Get();
    for (int64_t i = 1; i <= kLimit && !RunStopping(); ++i) {
        bool play = engine::SceneManager::GetActiveScene().buildIndex == 1;
        int64_t drawn = renderer.framesRendered();
        host.Frame(kFrameSeconds);
        if (play && renderer.framesRendered() > drawn) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first play frame: frame %lld monotonic_ns=%lld\n", static_cast<long long>(i),
                        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            host.Quit();
            return 0;
        }
    }
    engine::Log::Error("pellux: no frame of the play scene was drawn within " + std::to_string(kLimit) +
                       " frames");
    host.Quit();
    return 1;
}

}  // namespace

int64_t NextTimerNs(int64_t nowNs) {
    const double s = engine::World::Get().SecondsToNextTimer();
    return s < 0 ? -1 : nowNs + static_cast<int64_t>(s * 1e9);
}

bool RunStopping() {
    return StopSignal() != 0 || engine::World::Get().quitRequested();
}

bool StartHost(Host& host, const Options& opts) {
    if (!host.Start(opts)) return false;
    // SDL puts handlers of its own in place of the default ones; ours go back over them.
    InstallStopSignals();
    if (opts.draw) host.SetDrawing(true);
    return true;
}

int EndRun(Host& host, int status) {
    if (int sig = StopSignal())
        engine::Log::Info("pellux: stopped by signal " + std::to_string(sig) +
                          "; the run ended as a closed window");
    host.Shutdown();
    return status;
}

int RunProgram(int argc, char** argv) {
    engine::LimitHeapArenas();
    Options opts;
    if (auto exit = ParseOptions(argc, argv, opts)) return *exit;
    if (!opts.checkRecord.empty()) return CheckRecordFile(opts.checkRecord, std::cout, std::cerr);
    InstallStopSignals();
    InstallStateSignal();
    // The plain board needs no window, store or services.
    if (opts.model) return AutoplayModel(opts.games, opts.seed.value_or(1), std::cout) ? 0 : 1;
    if (!opts.exitAfterFirstPlayFrame && opts.script.empty() && !opts.autoplay && !opts.headless)
        return RunWindowedGame(opts);
    Host host;
    if (!StartHost(host, opts)) return 1;
    int status = 0;
    if (opts.exitAfterFirstPlayFrame) {
        status = RunToFirstPlayFrame(host);
    } else if (!opts.script.empty()) {
        status = RunScriptFile(host, opts.script);
    } else if (opts.autoplay) {
        // --frames makes a fixed-length run: stopping there mid-game is what was asked for.
        AutoplayLimits limits;
        if (opts.frames) limits.maxTotalFrames = *opts.frames;
        // A run killed at a dumped frame can be played again to that frame from its seed.
        if (opts.dumpFrames)
            limits.afterFrame = [] { std::cout << probe::GameState().dump() << '\n' << std::flush; };
        auto games = Autoplay(host, opts.games, std::cout, limits);
        host.Quit();
        const bool ended = StopSignal() || (!games.empty() && (games.back().finished || opts.frames));
        status = ended ? 0 : 1;
    } else {
        status = RunHeadless(host);
    }
    return EndRun(host, status);
}

}  // namespace pellux::app
