#pragma once
// The local ad inventory behind the four network layers. It decides, per network and format, how
// long a load takes, whether it fills, and whether showing the ad then fails; and it delivers the
// networks' events on the thread each network uses.
//
// Time is the engine's real-time clock (Time::realtimeSinceStartup), so a headless run on the fixed
// clock is repeatable: a load made with a latency of 0.8 s completes on the first frame 0.8 s later.
// Main-thread events run at the start of a frame (before Update). Worker events run on the
// inventory's own worker (a background job that lives as long as the inventory) as soon as the
// clock has reached them, and where background jobs share the main thread (the browser) they run
// with the main-thread events, as a browser's ad layer delivers all its events; the outcome of a load that
// completes at the start of a frame lands before that frame's Update. Events raised between frames
// (an ad closed while game frames stood still) race the next frame: callers that need them first
// (scripts, tests) call WaitForPendingEvents before stepping.
//
// Settings: SetMode/SetLatency for tests and scripts, or a JSON file (ads.json in the data dir,
// its form in AdSettings.h). Modes are "fill", "nofill" and "fail-show"; a mode applies to loads
// requested after it is set.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/BackgroundJob.h"
#include "engine/core/World.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/AdTypes.h"

namespace platform::ads {

class AdInventory : public engine::EngineSystem {
  public:
    static AdInventory& Get();
    ~AdInventory() override;

    static constexpr double kDefaultLatency = 0.8;
    static constexpr double kDefaultRewardedSeconds = 15;

    // ---- settings (main thread) ----
    // Paths::persistentDataPath()/"ads.json"; a missing file keeps the defaults.
    bool LoadSettings();
    bool LoadSettings(const std::filesystem::path& file);
    // False (with the reason in *error) when the document has a value it cannot use; then
    // nothing of it is applied.
    bool ApplySettings(const nlohmann::json& doc, std::string* error = nullptr);
    // The same from the text of a settings file.
    bool ApplySettingsText(std::string_view text, std::string* error = nullptr);
    // Every network fills every format after the default latency.
    void ResetSettings();

    void SetMode(std::string_view network, Format format, Mode mode);
    // The script form: `ads ADMOB inter nofill`. False and a log line for unknown words.
    bool SetMode(std::string_view network, std::string_view format, std::string_view mode);
    Mode GetMode(std::string_view network, Format format) const;
    void SetLatency(std::string_view network, Format format, double seconds);
    void SetLatencyAll(double seconds);
    double GetLatency(std::string_view network, Format format) const;
    // Length of a rewarded video.
    double rewardedSeconds() const { return rewardedSeconds_; }
    void SetRewardedSeconds(double seconds) { rewardedSeconds_ = seconds; }
    // Folder of the creative PNGs; Resources::Root()/"ads" unless set.
    std::filesystem::path creativeDir() const;
    void SetCreativeDir(const std::filesystem::path& dir) { creativeDir_ = dir; }

    // ---- loads and events ----
    enum class Thread { Main, Worker };
    struct Outcome {
        bool filled = false;
        bool failShow = false;  // the ad loaded, but showing it will fail
        std::string error;      // why it did not fill
    };
    // Counts the request and, after the latency, reports its outcome on the main thread (a layer
    // whose events come on another thread hands them on with Post). The mode is taken now;
    // reachability is judged when the load completes.
    void RequestLoad(std::string_view network, Format format, std::function<void(const Outcome&)> done);
    // Runs `fn` on the given thread once `delay` seconds of engine real time have passed.
    // Called from the main thread only.
    void Post(double delay, Thread where, std::function<void()> fn);
    // Layers that keep state of their own forget it when the world is reset (tests).
    void AddResetListener(std::function<void()> fn) { resetListeners_.push_back(std::move(fn)); }
    // Load requests made since the last reset, per network and format.
    int LoadRequests(std::string_view network, Format format) const;
    // Waits until the worker has run every event that is due by the clock. False on timeout.
    bool WaitForPendingEvents(std::chrono::milliseconds max = std::chrono::milliseconds(2000));

    // Runs due main-thread events; hands the clock to the worker.
    void OnInput() override;
    // Drops pending events, clears the screen and the counters, restores the default settings.
    void OnWorldReset() override;

  private:
    AdInventory();
    struct Key {
        std::string network;
        Format format;
        bool operator<(const Key& o) const {
            return network != o.network ? network < o.network : format < o.format;
        }
    };
    struct Setting {
        Mode mode = Mode::Fill;
        double latency = kDefaultLatency;
    };
    struct Job {
        double due;
        uint64_t seq;
        std::function<void()> fn;
    };
    Setting SettingFor(std::string_view network, Format format) const;
    void Apply(const AdSettings& settings);
    void PublishClock();
    void WorkerLoop();
    bool WorkerIdleLocked() const;

    std::map<Key, Setting> settings_;
    double defaultLatency_ = kDefaultLatency;
    double rewardedSeconds_ = kDefaultRewardedSeconds;
    std::filesystem::path creativeDir_;
    std::map<Key, int> requests_;
    std::vector<std::function<void()>> resetListeners_;

    uint64_t nextSeq_ = 1;
    std::vector<Job> mainJobs_;

    // The worker's share, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Job> workerJobs_;
    double publishedClock_ = 0;
    int workerRunning_ = 0;
    bool stop_ = false;
    engine::BackgroundJob worker_;  // invalid where worker events go with the main ones
};

}  // namespace platform::ads
