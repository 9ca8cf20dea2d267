/*
 * Keeps shares in a process-wide list and logs them; the file itself is neither opened nor
 * checked.
 */
#include "platform/services/ShareSheet.h"

#include "engine/core/Log.h"

namespace platform::share {
namespace {
std::vector<Share>& Shares() {
    static std::vector<Share> s;
    return s;
}
}  // namespace

void Show(const std::string& file, const std::string& subject, const std::string& text) {
    Shares().push_back({file, subject, text});
    engine::Log::Info("ShareSheet: file \"" + file + "\", subject \"" + subject + "\", text \"" + text +
                      "\" (this desktop has no share sheet; the file stays for the player)");
}

// Returns a copy, which later shares or a reset do not change.
std::vector<Share> SharesThisRun() {
    return Shares();
}

void ResetForTests() {
    Shares().clear();
}

}  // namespace platform::share
