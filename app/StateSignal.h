#pragma once
// SIGUSR1 asks a running game where it is: the next frame writes the game's state (the script's
// `dump` JSON) to the log as one "pellux: state {...}" line. A developer can ask a stuck window
// what it is showing; the real-window tests wait on it for what they need, not for fixed times.
// The handler only records the request.
namespace pellux::app {

void InstallStateSignal();
// True once per request: the caller writes the state line.
bool TakeStateRequest();

}  // namespace pellux::app
