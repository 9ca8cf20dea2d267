#pragma once
// SIGTERM and SIGINT (a service manager, `timeout`, a logout, a terminal's Ctrl-C) end every kind of
// run as a closed window does: each loop sees the request between frames and quits, so the board is
// saved. The handler only records the signal.
namespace pellux::app {

void InstallStopSignals();
// The signal that asked the run to stop, or 0.
int StopSignal();

}  // namespace pellux::app
