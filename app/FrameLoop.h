#pragma once
// A windowed run from start to end, and what the other runs share with it. The loop is the
// platform's: the desktop's own, sleeping between the frames FramePacer asks for
// (FrameLoopDesktop.cpp), or the browser's animation frames, which the page must return to after
// each one (FrameLoopWeb.cpp). Either runs the game's fixed 1/60 s logic frames.
#include <cstdint>

#include "app/Options.h"

namespace pellux::app {

class Host;

inline constexpr double kFrameSeconds = 1.0 / 60.0;

// Brings the host up for a run (Host::Start, the stop signals, drawing); false when the program
// cannot run at all.
bool StartHost(Host& host, const Options& opts);
// A stop signal came or the game asked to quit.
bool RunStopping();
// When the game's next timer (a task waiting seconds, a delayed call or destroy) is due, on the
// clock `nowNs` is read from; -1 when none waits. FramePacer wakes a still picture for it.
int64_t NextTimerNs(int64_t nowNs);
// Ends a run: says a stop signal that ended it, shuts the host down, returns `status`.
int EndRun(Host& host, int status);

// The windowed run. On a desktop it returns the exit status when the player leaves; in the browser
// it returns 0 at once and the game goes on in the page's animation frames (the saved game is
// read from the browser's storage first).
int RunWindowedGame(const Options& opts);

}  // namespace pellux::app
