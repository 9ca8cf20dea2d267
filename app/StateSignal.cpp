/*
 * Turns SIGUSR1 into a flag that TakeStateRequest reads and clears; signals that arrive before it
 * is read count as one request.
 */
#include "app/StateSignal.h"

#include <csignal>

namespace pellux::app {
namespace {
volatile std::sig_atomic_t requested = 0;
extern "C" void RecordStateRequest(int) {
    requested = 1;
}
}  // namespace

void InstallStateSignal() {
#ifdef SIGUSR1
    std::signal(SIGUSR1, RecordStateRequest);
#endif
}

bool TakeStateRequest() {
    if (!requested) return false;
    requested = 0;
    return true;
}

}  // namespace pellux::app
