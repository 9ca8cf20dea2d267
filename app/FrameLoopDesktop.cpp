#include <cerrno>
#include <cstdint>
#include <ctime>

#include "app/FrameLoop.h"
#include "app/FramePacer.h"
#include "app/Host.h"

namespace pellux::app {
namespace {
int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void SleepUntil(int64_t ns) {
    timespec t{static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR && !RunStopping()) {
    }
}

// The game's logic keeps a steady 60 Hz beat of fixed 1/60 s frames, whatever is drawn (no vsync
// to lean on when nothing new is presented); FramePacer says when they are due and lets a still
// picture wait for input or the game's next timer instead of waking every frame. In the background the loop
// only waits for the window to come back.
int RunWindowed(Host& host) {
    host.LoadFirstScene();
    int64_t frames = 0;
    const auto limit = host.options().frames;
    FramePacer pacer(NowNs());
    int64_t eventsSeen = host.eventsHandled();
    while (host.PumpEvents() && !RunStopping()) {
        if (host.asleep()) {
            host.WaitForEvents(250);
            pacer.Restart(NowNs());
            continue;
        }
        const bool input = host.eventsHandled() != eventsSeen;
        eventsSeen = host.eventsHandled();
        const int due = pacer.FramesDue(NowNs(), input, NextTimerNs(NowNs()));
        for (int i = 0; i < due; ++i) {
            const int64_t presented = host.framesPresented();
            host.Frame(kFrameSeconds, i + 1 == due);
            pacer.FrameRan(host.framesPresented() > presented);
            if (limit && ++frames >= *limit) break;
        }
        if (limit && frames >= *limit) break;
        const int64_t wake = pacer.NextWakeNs(NextTimerNs(NowNs()));
        if (pacer.still()) {
            const int64_t ms = (wake - NowNs() + 999999) / 1000000;
            if (ms > 0) host.WaitForEvents(static_cast<int>(ms));
        } else if (wake > NowNs()) {
            SleepUntil(wake);
        }
    }
    int status = 0;
    if (!host.options().screenshot.empty() && !host.Screenshot(host.options().screenshot)) status = 1;
    host.Quit();
    return status;
}
}  // namespace

int RunWindowedGame(const Options& opts) {
    Host host;
    if (!StartHost(host, opts)) return 1;
    return EndRun(host, RunWindowed(host));
}

}  // namespace pellux::app
