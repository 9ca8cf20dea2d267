/*
 * Fetches a set of string parameters over HTTP in background jobs and serves them by key.
 * FetchAsync marks the fetch pending, DoFetch decides in a job whether a request is due, Fetched
 * parses the answer into fetched_, and ActivateFetched turns that into the set GetStringValue
 * reads. mutex_ guards the status and both value sets, jobsMutex_ the jobs and request ids. The
 * two are not held together, and neither is held while a continuation is called, so a continuation
 * may call back into the service.
 */
#include "platform/services/RemoteConfig.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/net/WebRequests.h"
#include "platform/services/RemoteDocument.h"

namespace platform::remoteconfig {
namespace {
// Sum of busy_ over the live services: a change to a busy_ is matched here, and a destructor takes
// back what its service still has outstanding.
std::atomic<int> busyAll{0};

// Retry-After in seconds; an HTTP date or nothing counts as a minute.
std::chrono::seconds RetryAfter(const std::string& text) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // Requiring that strtol stopped at the end of the text rejects a date. "120" gives 120 s,
    // "200000" is cut to a day (86400 s), and "-5" falls through to 60 s.
    if (!text.empty() && end && *end == 0 && v >= 0) return std::chrono::seconds(std::min(v, 24L * 3600));
    return std::chrono::seconds(60);
}
}  // namespace

int BusyCalls() {
    return busyAll.load();
}

const char* Name(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

RemoteConfigService::RemoteConfigService(std::string address) : address_(std::move(address)) {}

RemoteConfigService::~RemoteConfigService() {
    std::vector<engine::BackgroundJob> jobs;
    std::vector<uint64_t> requests;
    {
        // Under the lock, so no continuation starts a job after the ones waited for here.
        std::lock_guard lock(jobsMutex_);
        cancel_ = true;
        jobs.swap(jobs_);
        requests.swap(requests_);
    }
    // Cancelled and waited for outside jobsMutex_: a job still running may need that lock in Run
    // or DoFetch, and waiting for it with the lock held would deadlock.
    for (uint64_t id : requests) engine::WebRequests::Cancel(id);
    jobs.clear();
    // Calls that never ran (jobs still queued in the browser) or whose answer will not come.
    busyAll.fetch_sub(busy_.exchange(0));
}

void RemoteConfigService::Run(std::function<void()> job) {
    std::lock_guard lock(jobsMutex_);
    // Once destruction has begun the job is dropped and its continuation is not called.
    if (cancel_) return;
    // Jobs that have ended go (not the one calling, which is still running).
    std::erase_if(jobs_, [](const engine::BackgroundJob& j) { return j.Done(); });
    // Counted before the job exists, so its own decrement cannot come first and Busy covers the
    // time it spends queued.
    busy_.fetch_add(1);
    busyAll.fetch_add(1);
    // A continuation may start the next call from this service's own job; jobs are waited for
    // only by the destructor, on the thread that owns the service.
    jobs_.emplace_back([this, job = std::move(job)] {
        // A job that starts after cancellation skips its work but still gives back its count.
        if (!cancel_) job();
        busy_.fetch_sub(1);
        busyAll.fetch_sub(1);
    });
}

// Looks only at the address and makes no request; an address for which CheckUrl returns any text
// counts as invalid.
void RemoteConfigService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> then) {
    Run([this, then = std::move(then)] {
        DependencyStatus s = DependencyStatus::Available;
        if (address_.empty())
            s = DependencyStatus::UnavailableOther;
        else if (!engine::WebRequests::CheckUrl(address_).empty())
            s = DependencyStatus::UnavailableInvalid;
        if (then) then(s);
    });
}

void RemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiry, std::function<void(TaskStatus)> then) {
    {
        std::lock_guard lock(mutex_);
        // Set before the job is queued, so the result the job writes comes later and is not
        // overwritten by Pending.
        info_.lastFetchStatus = LastFetchStatus::Pending;
    }
    Run([this, cacheExpiry, then = std::move(then)] { DoFetch(cacheExpiry, then); });
}

void RemoteConfigService::Failed(FetchFailureReason reason, std::string why,
                                 std::chrono::system_clock::time_point until,
                                 const std::function<void(TaskStatus)>& then) {
    {
        std::lock_guard lock(mutex_);
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = reason;
        info_.lastFetchError = std::move(why);
        // Other failures leave the end time as it was, so a plain error does not lift a throttle.
        if (reason == FetchFailureReason::Throttled) info_.throttledEndTime = until;
    }
    // mutex_ is not recursive: with it still held, a continuation that calls Info would deadlock.
    if (then) then(TaskStatus::Faulted);
}

void RemoteConfigService::DoFetch(std::chrono::seconds cacheExpiry, std::function<void(TaskStatus)> then) {
    auto fail = [&](FetchFailureReason reason, std::string why,
                    std::chrono::system_clock::time_point until = {}) {
        Failed(reason, std::move(why), until, then);
    };
    bool throttled = false, fresh = false;
    std::chrono::system_clock::time_point until;
    {
        std::lock_guard lock(mutex_);
        // The zero time point of a service that was never throttled lies in the past, so it blocks
        // nothing.
        until = info_.throttledEndTime;
        throttled = until > std::chrono::system_clock::now();
        // With a cacheExpiry of 3600 s and a success 600 s ago the values are fresh; with no
        // success yet they are not. The steady clock keeps changes of the system time out of this.
        fresh = lastSuccess_ && cacheExpiry.count() > 0 &&
                std::chrono::steady_clock::now() - *lastSuccess_ < cacheExpiry;
        // Replaces the Pending set by FetchAsync, as no answer will come to do it.
        if (fresh) info_.lastFetchStatus = LastFetchStatus::Success;
    }
    if (throttled) {
        // The same end time is handed back because Failed stores it; the default argument would
        // store the zero time and lift the throttle.
        fail(FetchFailureReason::Throttled, "throttled", until);
        return;
    }
    if (fresh) {
        if (then) then(TaskStatus::Completed);
        return;
    }
    if (address_.empty()) {
        fail(FetchFailureReason::Error, "no address is set");
        return;
    }
    // Counted as busy until the answer is in, also where it comes after this job ends.
    busy_.fetch_add(1);
    busyAll.fetch_add(1);
    // The count drops after Fetched returns, so the continuation called there is still covered by
    // it.
    auto answered = [this, then](const engine::WebResponse& r) {
        Fetched(r, then);
        busy_.fetch_sub(1);
        busyAll.fetch_sub(1);
    };
    const uint64_t id =
        engine::WebRequests::FetchFromJob(address_, engine::RequestKind::Json, &cancel_, std::move(answered));
    // A nonzero id is kept so the destructor can cancel the request.
    if (id != 0) {
        std::lock_guard lock(jobsMutex_);
        requests_.push_back(id);
    }
}

void RemoteConfigService::Fetched(const engine::WebResponse& r, const std::function<void(TaskStatus)>& then) {
    auto fail = [&](FetchFailureReason reason, std::string why,
                    std::chrono::system_clock::time_point until = {}) {
        Failed(reason, std::move(why), until, then);
    };
    if (cancel_) {
        if (then) then(TaskStatus::Canceled);
        return;
    }
    // The reason of a failure goes to the caller, which says it once.
    if (r.status == 429) {
        // The wait runs from the moment the answer is handled: a Retry-After of "120" makes
        // DoFetch refuse requests for the next 120 s.
        fail(FetchFailureReason::Throttled, r.error,
             std::chrono::system_clock::now() + RetryAfter(r.retryAfter));
        return;
    }
    if (!r.ok) {
        fail(FetchFailureReason::Error, r.error);
        return;
    }
    if (!r.contentEncoding.empty())
        engine::Log::Warning("RemoteConfig: the document arrived " +
                             engine::PrintableText(r.contentEncoding, 60) +
                             "-encoded although identity was asked; it was decoded");
    std::vector<std::string> skipped;
    // Parsed into a local without the lock, so a bad document leaves the earlier fetched and
    // active values as they were.
    auto values = ParseRemoteDocument(r.body, &skipped);
    if (!values) {
        fail(FetchFailureReason::Error, "the document is not one JSON object");
        return;
    }
    // One line however many: a document of 50000 such keys made 50000 lines.
    if (skipped.size() == 1)
        engine::Log::Warning("RemoteConfig: the value of \"" + engine::PrintableText(skipped[0], 200) +
                             "\" is not a string; it is left out");
    else if (!skipped.empty())
        engine::Log::Warning("RemoteConfig: the values of " + std::to_string(skipped.size()) +
                             " keys are not strings; they are left out (" + engine::PrintableList(skipped) +
                             ")");
    {
        std::lock_guard lock(mutex_);
        // Replaces a set that was fetched earlier but not activated; the two are not merged.
        fetched_ = std::move(*values);
        lastSuccess_ = std::chrono::steady_clock::now();
        info_.lastFetchStatus = LastFetchStatus::Success;
        info_.lastFetchError.clear();
    }
    if (then) then(TaskStatus::Completed);
}

ConfigInfo RemoteConfigService::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

bool RemoteConfigService::ActivateFetched() {
    std::lock_guard lock(mutex_);
    if (!fetched_) return false;
    // The active set is replaced whole, so a key missing from the new document has no value
    // afterwards. Clearing fetched_ makes a second call return false until another fetch succeeds.
    active_ = *fetched_;
    fetched_.reset();
    return true;
}

std::optional<std::string> RemoteConfigService::GetStringValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = active_.find(key);
    if (it == active_.end()) return std::nullopt;
    return it->second;
}

}  // namespace platform::remoteconfig
