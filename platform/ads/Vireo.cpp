/*
 * Runs the placements of one ad network as small state machines: Idle, Loading, Ready and, once
 * shown, Idle again. Initialize starts a load for each known placement, Load asks AdInventory for
 * a fill, and the full-screen Show spends the fill and loads again when the ad closes or fails to
 * open. All of this shares one State, whose generation number is captured by delayed callbacks so
 * that those from before an inventory reset do nothing. Loads are ignored until Initialize has
 * accepted a game id.
 */
#include "platform/ads/Vireo.h"

#include <cctype>
#include <map>

#include "engine/core/Log.h"
#include "platform/ads/AdInventory.h"
#include "platform/ads/AdScreen.h"

namespace platform::ads::vireo {
namespace {
const std::string kToken(kVireo);

struct Placement {
    Format format = Format::Inter;
    enum class Status { Idle, Loading, Ready } status = Status::Idle;
    // Comes with the fill: the placement counts as Ready, but showing it fails.
    bool failShow = false;
};

struct State {
    bool initialized = false;
    bool showing = false;
    std::map<std::string, Placement> placements;
    // Id of the banner last shown, empty when none; Hide needs it because it is not told a
    // placement.
    std::string bannerShown;
    uint64_t generation = 0;
};

std::map<std::string, Placement> DefaultPlacements() {
    return {{"video", {Format::Inter}}, {"rewardedVideo", {Format::Reward}}, {"banner", {Format::Banner}}};
}

// The state is created on first use and never deleted, so the raw pointer held by the reset
// listener stays valid.
State& S() {
    static State* state = [] {
        auto* s = new State();
        s->placements = DefaultPlacements();
        AdInventory::Get().AddResetListener([s] {
            // The number must outlive the assignment below: starting again from 0 could let an old
            // callback match. If it was 3, callbacks carrying 3 now meet 4 and return.
            uint64_t gen = s->generation + 1;
            *s = State();
            s->placements = DefaultPlacements();
            s->generation = gen;
        });
        return s;
    }();
    return *state;
}

void Load(const std::string& id) {
    State& s = S();
    auto it = s.placements.find(id);
    // Only an Idle placement may start a load, so repeated calls cannot put two requests in flight
    // for it.
    if (!s.initialized || it == s.placements.end() || it->second.status != Placement::Status::Idle) return;
    // Set before the request, so an answer given during the call would not be overwritten.
    it->second.status = Placement::Status::Loading;
    AdInventory::Get().RequestLoad(
        kToken, it->second.format, [id, gen = s.generation](const AdInventory::Outcome& out) {
            State& st = S();
            if (gen != st.generation) return;
            // Looked up again by id, because an iterator from the time of the request need not
            // have survived.
            auto p = st.placements.find(id);
            if (p == st.placements.end()) return;
            if (out.filled) {
                p->second.status = Placement::Status::Ready;
                p->second.failShow = out.failShow;
                return;
            }
            p->second.status = Placement::Status::Idle;
            // No fill: back to Idle first, or the retry ten seconds later would be turned away by
            // Load.
            AdInventory::Get().Post(Advertisement::kRetrySeconds, AdInventory::Thread::Main, [id, gen] {
                if (gen == S().generation) Load(id);
            });
        });
}

// Posts the result instead of calling back directly, so the caller's code does not run inside Show
// or the close handler. A reset in between drops the result.
void Report(const ShowOptions& options, ShowResult result) {
    if (!options.resultCallback) return;
    AdInventory::Get().Post(0, AdInventory::Thread::Main,
                            [cb = options.resultCallback, result, gen = S().generation] {
                                if (gen == S().generation) cb(result);
                            });
}
}  // namespace

// Accepts "1234567" but not "123456" or "12345a7"; a rejected id leaves the state untouched, so a
// later call can still succeed. A second valid call changes nothing.
void Advertisement::Initialize(const std::string& gameId, bool testMode) {
    bool ok = gameId.size() == 7;
    for (char c : gameId) ok = ok && std::isdigit(static_cast<unsigned char>(c));
    if (!ok) {
        engine::Log::Error("Vireo: the game id \"" + gameId + "\" is not 7 digits; the network stays off");
        return;
    }
    if (S().initialized) return;
    // Must come before the loads below, which Load would otherwise refuse.
    S().initialized = true;
    engine::Log::Info(std::string("Vireo: initialised") + (testMode ? " in test mode" : ""));
    // The ids are copied so that no iteration over the live map is under way while loads start.
    std::vector<std::string> ids;
    for (auto& [id, p] : S().placements) ids.push_back(id);
    for (auto& id : ids) Load(id);
}

bool Advertisement::isInitialized() {
    return S().initialized;
}

bool Advertisement::IsReady(const std::string& placementId) {
    auto it = S().placements.find(placementId);
    return S().initialized && it != S().placements.end() && it->second.status == Placement::Status::Ready;
}

// A new id gets an Idle entry. Before Initialize the load is ignored, and Initialize picks the
// entry up later.
void Advertisement::SetPlacement(const std::string& placementId, Format format) {
    S().placements[placementId].format = format;
    Load(placementId);
}

void Advertisement::Show(const std::string& placementId, ShowOptions options) {
    State& s = S();
    auto it = s.placements.find(placementId);
    // IsReady comes first because it is false for an unknown id, which keeps the format tests from
    // reading the end iterator.
    if (!IsReady(placementId) || s.showing || it->second.format == Format::Banner ||
        it->second.format == Format::Native) {
        engine::Log::Warning("Vireo: placement \"" + placementId + "\" is not ready to show");
        Report(options, ShowResult::Failed);
        return;
    }
    Placement& p = it->second;
    // The fill is spent by the attempt, whether or not the ad opens.
    p.status = Placement::Status::Idle;
    const bool failShow = p.failShow;
    // Runs when the ad closes: frees the screen for the next Show, reports Finished if watched or
    // Skipped if not, and only then loads the next ad.
    auto closed = [placementId, options, gen = s.generation](bool watched) {
        if (gen != S().generation) return;
        S().showing = false;
        Report(options, watched ? ShowResult::Finished : ShowResult::Skipped);
        Load(placementId);
    };
    AdScreen::FullScreenAd ad{kToken, p.format, {}, closed};
    // With failShow set, the ad screen is not asked at all. Either failure leaves showing false
    // and requests a new fill.
    if (failShow || !AdScreen::Get().Open(ad)) {
        engine::Log::Warning("Vireo: placement \"" + placementId + "\" failed to show");
        Report(options, ShowResult::Failed);
        Load(placementId);
        return;
    }
    s.showing = true;
}

void Advertisement::Banner::SetPosition(BannerPosition position) {
    // The ad screen has one banner slot, at the top centre.
    if (position != BannerPosition::TOP_CENTER)
        engine::Log::Warning("Vireo: banners are drawn at the top centre of the screen");
}

void Advertisement::Banner::Show(const std::string& placementId) {
    auto it = S().placements.find(placementId);
    if (!IsReady(placementId) || it->second.format != Format::Banner) {
        engine::Log::Warning("Vireo: banner placement \"" + placementId + "\" is not ready");
        return;
    }
    if (it->second.failShow) {
        engine::Log::Warning("Vireo: the banner failed to show");
        return;
    }
    S().bannerShown = placementId;
    AdScreen::Get().ShowBanner(kToken);
}

// A plain hide keeps the fill and the id, so the banner can be shown again without loading;
// destroy gives the fill up and requests another.
void Advertisement::Banner::Hide(bool destroy) {
    AdScreen::Get().HideBanner(kToken);
    State& s = S();
    if (destroy && !s.bannerShown.empty()) {
        auto it = s.placements.find(s.bannerShown);
        // Load accepts only Idle placements, so the status has to change first.
        if (it != s.placements.end()) it->second.status = Placement::Status::Idle;
        Load(s.bannerShown);
    }
    // Cleared last, since Load above receives a reference to this very string.
    if (destroy) s.bannerShown.clear();
}

}  // namespace platform::ads::vireo
