#pragma once
// The remote-configuration service: a parameter set fetched over plain HTTP from a configured
// address. The document is one JSON object of key to string value. HTTP 429 is "throttled" (until
// the reply's Retry-After, and no request is made until then); any other failure is "error".
// Fetched values wait until Activate. Asynchronous calls run as background jobs of the service (a
// worker thread each on a desktop) and call their continuation there; in the browser a fetch's
// continuation comes on the main thread when the answer is in. Destroying the service cancels
// what runs and waits for it.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/BackgroundJob.h"

namespace engine {
struct WebResponse;
}

namespace platform::remoteconfig {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};
enum class TaskStatus { Canceled, Faulted, Completed };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

const char* Name(DependencyStatus s);

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;  // no fetch yet
    std::chrono::system_clock::time_point throttledEndTime{};
    std::string lastFetchError;  // why the last fetch failed, when known ("HTTP 404", ...)
};

class RemoteConfigService {
  public:
    // An empty address: the dependency check reports UnavailableOther and nothing is fetched.
    explicit RemoteConfigService(std::string address);
    ~RemoteConfigService();
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> then);
    // Fetched values older than cacheExpiry are fetched again; zero fetches every time.
    void FetchAsync(std::chrono::seconds cacheExpiry, std::function<void(TaskStatus)> then);
    ConfigInfo Info() const;
    // Makes the last fetched values the active ones; false when there was nothing new.
    bool ActivateFetched();
    // The active value of a key; nullopt when the key has none.
    std::optional<std::string> GetStringValue(const std::string& key) const;
    // Calls running or waiting (for the developer's net-wait and dump).
    int Busy() const { return busy_.load(); }

  private:
    void Run(std::function<void()> job);
    void DoFetch(std::chrono::seconds cacheExpiry, std::function<void(TaskStatus)> then);
    void Failed(FetchFailureReason reason, std::string why, std::chrono::system_clock::time_point until,
                const std::function<void(TaskStatus)>& then);
    // The answer of a fetch, on the job's thread or (in the browser) on the main thread.
    void Fetched(const engine::WebResponse& r, const std::function<void(TaskStatus)>& then);

    const std::string address_;
    mutable std::mutex mutex_;
    ConfigInfo info_;
    std::optional<std::map<std::string, std::string>> fetched_;
    std::map<std::string, std::string> active_;
    std::optional<std::chrono::steady_clock::time_point> lastSuccess_;
    std::atomic<bool> cancel_{false};
    std::atomic<int> busy_{0};
    std::mutex jobsMutex_;
    std::vector<engine::BackgroundJob> jobs_;
    std::vector<uint64_t> requests_;  // fetches on their way in the browser (ids to cancel)
};

// Calls of every live service (the developer's net-wait waits for them too).
int BusyCalls();

}  // namespace platform::remoteconfig
