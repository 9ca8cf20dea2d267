/*
 * Builds the JSON lines that scripts print and turns a click on a named handler into a queued
 * pointer click. The three dumps all end in DumpLine, so they share one format.
 */
#include "app/TestSurface.h"

#include <nlohmann/json.hpp>

#include "app/GameProbe.h"
#include "app/PromoProbe.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerDispatch.h"
#include "platform/ads/AdScreen.h"

namespace pellux::app {
namespace {
// Dumps carry whatever the store holds; bytes that are not UTF-8 come out as U+FFFD, not as a throw.
std::string DumpLine(const nlohmann::ordered_json& j) {
    // An indent of -1 puts everything on one line, and false leaves valid non-ASCII text
    // unescaped.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
}  // namespace

std::string DumpText() {
    auto state = probe::GameState();
    auto& screen = platform::ads::AdScreen::Get();
    state["ad"] = screen.ShowingDescription();
    if (auto banner = screen.VisibleBannerToken())
        state["banner"] = *banner;
    else
        state["banner"] = nullptr;
    state["native"] = probe::NativeState();
    state["services"]["promo"] = probe::PromoState();
    return DumpLine(state);
}

std::optional<std::string> DumpObjectText(const std::string& name) {
    auto state = probe::ObjectState(name);
    if (state.is_null()) return std::nullopt;
    return DumpLine(state);
}

std::string DumpPrefsText() {
    return DumpLine(engine::PlayerPrefs::Dump());
}

bool ClickBound(const std::string& handler, const int* arg) {
    auto found = engine::Button::FindBound(handler, arg);
    if (found.empty()) return false;
    // When several buttons match, the first one found is clicked. The click is only queued, so
    // true does not mean that the handler has run.
    engine::PointerDispatch::Get().QueueClick(found.front());
    return true;
}

}  // namespace pellux::app
