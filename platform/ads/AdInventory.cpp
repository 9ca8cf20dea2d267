/*
 * Simulates ad loads and delivers their events against the engine clock. Settings kept per network
 * and format decide each load's delay and result; a pair without an entry falls back to a default.
 * A load becomes a delayed main-thread job whose callback may post further jobs, to the main queue
 * or to the worker's. Each frame OnInput publishes the clock, runs the due main jobs and then
 * waits briefly for work they handed to the worker. The worker reads only that published clock, so
 * it and its queue share one mutex, while the main queue and the settings stay unlocked on the
 * main thread.
 */
#include "platform/ads/AdInventory.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "engine/os/Paths.h"
#include "engine/render/Resources.h"
#include "platform/ads/AdScreen.h"

namespace platform::ads {
namespace {
// Float clock values land a hair short of their sum; a load due "now" must run now.
constexpr double kClockSlack = 1e-6;

// Read by SetLatencyAll only. A network left out here still follows the default latency until it
// gets an entry of its own.
const std::string_view kNetworks[] = {kAdMob, kAppLovin, kAudienceNetwork, kVireo};
}  // namespace

AdInventory& AdInventory::Get() {
    // Never destroyed: the worker may still be asked to stop from a static destructor elsewhere.
    static AdInventory* inventory = [] {
        auto* inv = new AdInventory();
        engine::World::Get().AddSystem(inv);
        return inv;
    }();
    return *inventory;
}

AdInventory::AdInventory() {
    // Started in the constructor body, when the mutex, condition variable and queues the loop uses
    // already exist. If no job is started, worker_ stays invalid and Post puts worker events in
    // the main queue.
    if (engine::BackgroundJob::RunsBeside()) worker_ = engine::BackgroundJob([this] { WorkerLoop(); });
}

AdInventory::~AdInventory() {
    {
        // Set under the mutex so that the change cannot slip between the loop's test of stop_ and
        // its wait, which would lose the wake-up.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    cv_.notify_all();
    worker_ = engine::BackgroundJob();
}

// ---- settings --------------------------------------------------------------------------------

bool AdInventory::LoadSettings() {
    return LoadSettings(engine::Paths::persistentDataPath() / "ads.json");
}

bool AdInventory::LoadSettings(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as missing,
    // and a missing file is a success.
    if (!std::filesystem::exists(file, ec)) {
        engine::Log::Info("AdInventory: no " + file.string() + "; every network fills every format");
        return true;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::string error;
    if (!ApplySettingsText(text, &error)) {
        engine::Log::Error("AdInventory: " + file.string() + ": " + error + "; keeping the defaults");
        return false;
    }
    engine::Log::Info("AdInventory: settings read from " + file.string());
    return true;
}

bool AdInventory::ApplySettingsText(std::string_view text, std::string* error) {
    auto settings = AdSettings::FromText(text, error);
    if (settings) Apply(*settings);
    return settings.has_value();
}

bool AdInventory::ApplySettings(const nlohmann::json& doc, std::string* error) {
    auto settings = AdSettings::FromJson(doc, error);
    if (settings) Apply(*settings);
    return settings.has_value();
}

void AdInventory::Apply(const AdSettings& settings) {
    // The general latency must come first, because SetLatencyAll overwrites the listed networks'
    // entries. With a general 2 s and one entry of 0.5 s, that pair ends at 0.5 and the others at
    // 2. Values the settings leave out keep what they had before.
    if (settings.latency) SetLatencyAll(*settings.latency);
    if (settings.rewardedSeconds) rewardedSeconds_ = *settings.rewardedSeconds;
    for (const AdSettings::Entry& e : settings.entries) {
        if (e.latency) SetLatency(e.network, e.format, *e.latency);
        if (e.mode) SetMode(e.network, e.format, *e.mode);
    }
}

void AdInventory::ResetSettings() {
    settings_.clear();
    defaultLatency_ = kDefaultLatency;
    rewardedSeconds_ = kDefaultRewardedSeconds;
}

void AdInventory::SetMode(std::string_view network, Format format, Mode mode) {
    // Starts from the current setting so that a latency chosen earlier survives a change of mode.
    Setting s = SettingFor(network, format);
    s.mode = mode;
    settings_[{std::string(network), format}] = s;
}

bool AdInventory::SetMode(std::string_view network, std::string_view format, std::string_view mode) {
    auto f = ParseFormat(format);
    auto m = ParseMode(mode);
    if (!IsNetworkToken(network) || !f || !m) {
        engine::Log::Error("AdInventory: cannot set \"" + std::string(network) + " " + std::string(format) +
                           " " + std::string(mode) +
                           "\" (networks ADMOB, APPLOVIN, FAN, VIREO; formats banner, inter, reward, native; "
                           "modes fill, nofill, fail-show)");
        return false;
    }
    SetMode(network, *f, *m);
    return true;
}

Mode AdInventory::GetMode(std::string_view network, Format format) const {
    return SettingFor(network, format).mode;
}

void AdInventory::SetLatency(std::string_view network, Format format, double seconds) {
    Setting s = SettingFor(network, format);
    s.latency = std::max(0.0, seconds);
    settings_[{std::string(network), format}] = s;
}

void AdInventory::SetLatencyAll(double seconds) {
    defaultLatency_ = std::max(0.0, seconds);
    for (auto network : kNetworks)
        for (Format f : {Format::Banner, Format::Inter, Format::Reward, Format::Native})
            SetLatency(network, f, defaultLatency_);
}

double AdInventory::GetLatency(std::string_view network, Format format) const {
    return SettingFor(network, format).latency;
}

AdInventory::Setting AdInventory::SettingFor(std::string_view network, Format format) const {
    auto it = settings_.find({std::string(network), format});
    if (it != settings_.end()) return it->second;
    return Setting{Mode::Fill, defaultLatency_};
}

std::filesystem::path AdInventory::creativeDir() const {
    return creativeDir_.empty() ? engine::Resources::Root() / "ads" : creativeDir_;
}

// ---- loads and events ------------------------------------------------------------------------

void AdInventory::RequestLoad(std::string_view network, Format format,
                              std::function<void(const Outcome&)> done) {
    ++requests_[{std::string(network), format}];
    const Setting s = SettingFor(network, format);
    Post(s.latency, Thread::Main, [mode = s.mode, done = std::move(done)] {
        Outcome out;
        // Being offline wins over the mode: a NoFill load then reports the network error.
        if (!engine::Network::IsReachable()) {
            out.error = "Network Error";
        } else if (mode == Mode::NoFill) {
            out.error = "No fill";
        } else {
            out.filled = true;
            // FailShow still counts as a fill; the failure is left for the moment of showing.
            out.failShow = mode == Mode::FailShow;
        }
        done(out);
    });
}

void AdInventory::Post(double delay, Thread where, std::function<void()> fn) {
    const double due = engine::Time::realtimeSinceStartup + std::max(0.0, delay);
    // The main queue and nextSeq_ have no lock, which is why posting belongs to the main thread.
    if (where == Thread::Main || !worker_.valid()) {
        mainJobs_.push_back({due, nextSeq_++, std::move(fn)});
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Lets a job without delay run at once instead of at the next frame's publish: posted at
        // 5.0 s it is due at 5.0, and the worker's clock is now at least 5.0.
        publishedClock_ = std::max(publishedClock_, engine::Time::realtimeSinceStartup);
        workerJobs_.push_back({due, nextSeq_++, std::move(fn)});
    }
    cv_.notify_all();
}

int AdInventory::LoadRequests(std::string_view network, Format format) const {
    auto it = requests_.find({std::string(network), format});
    return it == requests_.end() ? 0 : it->second;
}

bool AdInventory::WorkerIdleLocked() const {
    if (workerRunning_ > 0) return false;
    for (const Job& j : workerJobs_)
        if (j.due <= publishedClock_ + kClockSlack) return false;
    return true;
}

bool AdInventory::WaitForPendingEvents(std::chrono::milliseconds max) {
    // Comes before the lock below, since PublishClock takes the same non-recursive mutex.
    PublishClock();
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, max, [this] { return WorkerIdleLocked(); });
}

void AdInventory::PublishClock() {
    {
        std::lock_guard lock(mutex_);
        publishedClock_ = engine::Time::realtimeSinceStartup;
    }
    cv_.notify_all();
}

void AdInventory::OnInput() {
    PublishClock();
    if (mainJobs_.empty()) return;
    std::size_t workerPosts;
    {
        std::lock_guard lock(mutex_);
        workerPosts = workerJobs_.size();
    }
    const double now = engine::Time::realtimeSinceStartup + kClockSlack;
    // Jobs posted from here on get this number or a higher one and are skipped below, so an event
    // that keeps posting zero-delay events cannot hold the frame in this loop.
    const uint64_t postedBefore = nextSeq_;
    // Events that a delivered event posts wait for the next frame.
    for (;;) {
        // Picks the earliest due job, ties going to the one posted first: due 5.2 (seq 7), 5.0
        // (seq 9) and 5.0 (seq 8) run as 8, 9, 7.
        auto best = mainJobs_.end();
        for (auto it = mainJobs_.begin(); it != mainJobs_.end(); ++it) {
            if (it->due > now || it->seq >= postedBefore) continue;
            if (best == mainJobs_.end() || it->due < best->due ||
                (it->due == best->due && it->seq < best->seq))
                best = it;
        }
        if (best == mainJobs_.end()) break;
        // Taken out and erased before the call, because fn may post to mainJobs_ and so invalidate
        // the iterator.
        std::function<void()> fn = std::move(best->fn);
        mainJobs_.erase(best);
        try {
            fn();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("AdInventory: an ad event failed: ") + e.what());
        }
    }
    // A load that completed here hands its events to the worker; let them land before this frame's
    // Update so that a run on the fixed clock repeats to the frame. They still run on the worker.
    bool handedOver;
    {
        std::lock_guard lock(mutex_);
        handedOver = workerJobs_.size() > workerPosts;
    }
    // The wait is capped, so a slow worker event delays the frame by about 100 ms at most and then
    // finishes beside it.
    if (handedOver) WaitForPendingEvents(std::chrono::milliseconds(100));
}

void AdInventory::WorkerLoop() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        auto best = workerJobs_.end();
        for (auto it = workerJobs_.begin(); it != workerJobs_.end(); ++it) {
            if (it->due > publishedClock_ + kClockSlack) continue;
            if (best == workerJobs_.end() || it->due < best->due ||
                (it->due == best->due && it->seq < best->seq))
                best = it;
        }
        if (best == workerJobs_.end()) {
            // Every wake-up scans the queue again, so a spurious one, or one meant for a waiter in
            // WaitForPendingEvents, does no harm.
            cv_.wait(lock);
            continue;
        }
        std::function<void()> fn = std::move(best->fn);
        workerJobs_.erase(best);
        // Counted before the lock is released: the job has left the queue, and without the count a
        // waiter would take the worker for idle while fn still runs.
        ++workerRunning_;
        // fn runs unlocked so that the main thread can post and publish meanwhile.
        lock.unlock();
        try {
            fn();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("AdInventory: an ad event failed: ") + e.what());
        }
        lock.lock();
        --workerRunning_;
        // Wakes WaitForPendingEvents, whose condition may hold now that this job is done.
        cv_.notify_all();
    }
}

void AdInventory::OnWorldReset() {
    mainJobs_.clear();
    {
        std::lock_guard lock(mutex_);
        // Emptied before the wait below, which publishes the clock again; otherwise old events
        // that are due would still run.
        workerJobs_.clear();
        publishedClock_ = 0;
    }
    // A worker event already running finishes against objects that guard their own lifetime.
    WaitForPendingEvents(std::chrono::milliseconds(500));
    requests_.clear();
    ResetSettings();
    creativeDir_.clear();
    AdScreen::Get().Reset();
    // Listeners run last, when the inventory is back at its defaults, and stay registered for
    // later resets.
    for (auto& fn : resetListeners_) fn();
}

}  // namespace platform::ads
