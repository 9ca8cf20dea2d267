/*
 * Keeps one process-wide list of the shares made; Record appends to it and SharesThisRun returns a
 * copy.
 */
#include "platform/services/ShareSheet.h"

namespace platform::share {
namespace {
std::vector<Share>& Shares() {
    static std::vector<Share> s;
    return s;
}
}  // namespace

void Record(Share share) {
    Shares().push_back(std::move(share));
}

std::vector<Share> SharesThisRun() {
    return Shares();
}

void ResetForTests() {
    Shares().clear();
}

}  // namespace platform::share
