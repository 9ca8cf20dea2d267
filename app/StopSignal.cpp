/*
 * Keeps the number of the latest stop signal in a flag that the handler writes and StopSignal()
 * reads.
 */
#include "app/StopSignal.h"

#include <csignal>

namespace pellux::app {
namespace {
volatile std::sig_atomic_t received = 0;
extern "C" void RecordStop(int sig) {
    received = sig;
}
}  // namespace

void InstallStopSignals() {
    std::signal(SIGTERM, RecordStop);
    std::signal(SIGINT, RecordStop);
}

int StopSignal() {
    return received;
}

}  // namespace pellux::app
