/*
 * Obtains a configuration record and hands its ad ids, timings and cross-promotion settings to
 * their controllers. Awake starts two independent tasks, a country lookup and a remote fetch. The
 * fetch callbacks run on a worker thread and touch only the shared Exchange; Update picks the
 * result up from there and applies it. If the fetch fails, the record stored by an earlier launch
 * is used, then the shipped one. Each record goes through Apply, which uses the country known at
 * that moment, so a lookup that ends later does not change a choice already made.
 */
#include "systems/facade/ServiceController.h"

#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Time.h"
#include "engine/render/Resources.h"
#include "platform/services/Analytics.h"
#include "systems/promotion/CommunityController.h"
#include "systems/promotion/CrossPromotionController.h"
#include "systems/promotion/FacebookController.h"
#include "systems/services/AdsController.h"
#include "systems/services/RecordCheck.h"
#include "systems/services/ServicesSettings.h"
#include "systems/services/StoredRecord.h"

namespace Pellux::Services {
namespace {
// Formats in UTC with gmtime_r, which fills the caller's own tm and so suits the worker thread
// this is called from. The text takes 23 characters, which fits the buffer with its terminator.
std::string TimeText(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}
}  // namespace

ServiceController::~ServiceController() {
    remote_.reset();
    // The pending request's callback holds this, so it must not be delivered once the object is
    // gone. The id is 0 when no reply is awaited.
    if (geolocationRequest_) engine::WebRequests::Cancel(geolocationRequest_);
    ReleaseInstance();
}

void ServiceController::Awake() {
    // A copy brought in by a later load: off at once, so none of its other components wakes up
    // and sends anything, and gone at the end of the frame.
    duplicate_ = instance && !IsInstance();
    // duplicate_ has to be worked out before this call, while instance still tells who held the
    // claim on arrival.
    if (!ClaimInstance(engine::SingletonCopy::SwitchOffDestroy)) return;
    engine::DontDestroyOnLoad(gameObject());
    // Set before the fetch starts, because GetDataOn reads the key on the worker thread without
    // taking the lock.
    exchange_->key = remoteConfigString;
    StartCoroutine(GeolocationTask());
    remote_ = std::make_unique<Service>(ServicesSettings::Get().remoteConfigUrl);
    std::shared_ptr<Exchange> ex = exchange_;
    Service* service = remote_.get();
    // The callback captures the shared Exchange and the service, not this, so its results have a
    // place to go that does not depend on the component's lifetime.
    remote_->CheckAndFixDependenciesAsync([ex, service](DependencyStatus status) {
        ex->dependencyStatus = status;
        if (status == DependencyStatus::Available) {
            platform::analytics::LogEvent(platform::analytics::kEventAppOpen);
            FetchDataAsyncOn(ex, service);
        } else {
            engine::Log::Error(std::string("Could not resolve all remote configuration dependencies: ") +
                               platform::remoteconfig::Name(status));
        }
    });
}

void ServiceController::Start() {
    // A copy must not get further: it would overwrite the time scale that the running game has
    // set.
    if (duplicate_) return;
    engine::Time::targetFrameRate = 60;
    engine::Time::timeScale = 1;
}

void ServiceController::Update() {
    // exchange(false) reads and clears the flag in one step, so each request is served once and
    // one raised just afterwards waits for the next frame. The fallback is handled first: if both
    // flags are up in the same frame, the remote record is applied last and stays in force.
    if (exchange_->fallbackRequested.exchange(false)) LoadFallbackForRemote();
    if (exchange_->isloadDataComplete.exchange(false)) {
        engine::Log::Info("thanh cong roi");
        std::string text;
        {
            // The lock covers only the hand-over. Applying, logging and saving happen after it is
            // released, so the worker never waits for them.
            std::lock_guard lock(exchange_->mutex);
            s3Data = exchange_->record;
            text = std::move(exchange_->recordText);
        }
        Apply(s3Data, "remote", text);
        // From here on LoadFallbackForRemote does nothing, so a later failed fetch cannot replace
        // this record with an older one.
        remoteApplied_ = true;
        std::string error;
        // The raw text is stored, to be read back by LoadFallbackForRemote in a launch whose fetch
        // fails. A failed save costs only that: the record stays in force for this run.
        if (!StoredRecord::Save(text, error))
            engine::Log::Warning("ServiceController: the remote record is not kept for a later launch: " +
                                 error);
    }
}

void ServiceController::OnDestroy() {
    ReleaseInstance();
}

void ServiceController::ResetForTests() {
    instance = nullptr;
}

// Searched for on each call instead of being cached, so the result can be null; BridgeController
// checks for that.
AdsController* ServiceController::Advertisement() const {
    return gameObject()->GetComponentInChildren<AdsController>(true);
}
CommunityController* ServiceController::Communnity() const {
    return gameObject()->GetComponentInChildren<CommunityController>(true);
}
FacebookController* ServiceController::Facebook() const {
    return gameObject()->GetComponentInChildren<FacebookController>(true);
}

// Counts the country lookup as one and adds what the remote service reports: a running lookup with
// Busy() at 2 gives 3. There is no remote service before Awake, nor on a duplicate.
int ServiceController::RequestsInFlight() const {
    return (geolocationRunning_ ? 1 : 0) + (remote_ ? remote_->Busy() : 0);
}

// ---- geolocation -----------------------------------------------------------------------------

void ServiceController::LoadNetWordLocal() {
    StartCoroutine(GeolocationTask());
}

engine::IEnumerator ServiceController::GeolocationTask() {
    const std::string url = ServicesSettings::Get().geolocationUrl;
    if (url.empty()) {
        // Fails as a request would, in a later frame: the mediator and the adapters on this object
        // wake and start after this task's first step.
        co_await engine::NextFrame();
        engine::Log::Info(
            "Could not download config file no geolocation address is set (a headless run "
            "fetches nothing without --services-url)");
        LoadLocalFallback();
        co_return;
    }
    // The reply is handled where it is delivered, at the start of a frame: a remote record that
    // waits for the same frame's tick then already sees the country.
    auto handled = std::make_shared<bool>(false);
    geolocationRunning_ = true;
    // The callback does the work and the coroutine only waits for it. The handled flag is shared
    // between the two, so it stays valid whichever of them goes first.
    geolocationRequest_ = engine::WebRequests::Get(url, engine::RequestKind::Json,
                                                   [this, handled](const engine::WebResponse& r) {
                                                       // Both are reset before the reply is handled, so the
                                                       // request no longer counts as in flight and the
                                                       // destructor has nothing left to cancel.
                                                       geolocationRunning_ = false;
                                                       geolocationRequest_ = 0;
                                                       OnGeolocationReply(r);
                                                       *handled = true;
                                                   });
    auto replied = [handled] { return *handled; };
    co_await engine::WaitUntil(replied);
}

// A failed request or an unreadable body leads to the shipped record. A good reply applies no
// record by itself; it only leaves the country for the next one.
void ServiceController::OnGeolocationReply(const engine::WebResponse& r) {
    if (!r.ok) {
        engine::Log::Info("Could not download config file " + engine::PrintableText(r.error));
        LoadLocalFallback();
        return;
    }
    if (!r.contentEncoding.empty())
        engine::Log::Warning("ServiceController: the country lookup arrived " +
                             engine::PrintableText(r.contentEncoding, 60) +
                             "-encoded although identity was asked; it was decoded");
    // The body comes from outside, so it goes through PrintableText before it reaches the log.
    engine::Log::Info(engine::PrintableText(r.body));
    NetworkInfo info;
    try {
        info = ParseNetworkInfo(r.body);
    } catch (const std::exception& e) {
        engine::Log::Info(engine::PrintableText(e.what()));
        LoadLocalFallback();
        return;
    }
    // Read by SetUpAds when it looks for a matching country entry.
    countryCode = info.countryCode;
    engine::Log::Info("load file s3");
}

void ServiceController::LoadLocalFallback() {
    // A source of any kind means that a record is in force. A late lookup failure must not put the
    // shipped record over a remote or stored one.
    if (!appliedSource.empty()) {
        engine::Log::Info("ServiceController: a " + appliedSource +
                          " record is in force; the shipped one is not applied over it");
        return;
    }
    LoadJsonLocal("jsonData");
}

void ServiceController::LoadFallbackForRemote() {
    // "local" is left out on purpose of this test: a stored record still replaces a shipped one
    // that a failed country lookup applied earlier.
    if (remoteApplied_ || appliedSource == "stored") return;
    std::string why;
    std::string text;
    if (auto stored = StoredRecord::Load(why, &text)) {
        engine::Log::Info(
            "ServiceController: the remote record could not be had; the last one applied on this device "
            "is applied");
        s3Data = std::move(*stored);
        // The text goes along for the problem check in Apply. It is not saved again, since it has
        // just been read from the store.
        Apply(s3Data, "stored", text);
        return;
    }
    if (!why.empty()) engine::Log::Warning("ServiceController: the stored record is not used: " + why);
    // Applying the shipped record a second time would only raise appliedCount and repeat its log
    // lines.
    if (appliedSource == "local") {
        engine::Log::Info(
            "ServiceController: the remote record could not be had and none is stored; the shipped one "
            "stays in force");
        return;
    }
    engine::Log::Info(
        "ServiceController: the remote record could not be had and none is stored; the shipped one is "
        "applied");
    LoadJsonLocal("jsonData");
}

// ---- local record ----------------------------------------------------------------------------

void ServiceController::LoadJsonLocal(const std::string& fileName) {
    // A missing or unreadable file leaves s3Data and appliedSource as they were, so a record
    // already in force stays so.
    auto text = engine::Resources::LoadText(fileName);
    if (!text) {
        engine::Log::Error("The local record \"" + fileName + "\" is missing; no ads are configured from it");
        return;
    }
    try {
        // If the parser throws, the assignment never happens and the earlier record is kept whole.
        s3Data = ParseFileData(*text);
    } catch (const std::exception& e) {
        engine::Log::Error(engine::PrintableText(e.what()));
        return;
    }
    Apply(s3Data, "local", *text);
}

void ServiceController::Apply(const FileData& model, const std::string& source, const std::string& text) {
    // Comes first because it writes lastChoice_, which the log line below prints.
    SetUpAds(model);
    appliedSource = source;
    engine::Log::Info("ServiceController: applied the " + source + " record; " + lastChoice_);
    // A few lines, then a count: a record from outside can hold any number of faults.
    constexpr size_t kProblemLines = 5;
    // The check only reports: the record has already been applied, and its problems do not undo
    // that.
    const std::vector<std::string> problems = CheckRecordText(text).problems;
    for (size_t i = 0; i < problems.size() && i < kProblemLines; ++i)
        engine::Log::Warning("ServiceController: the " + source +
                             " record: " + engine::PrintableText(problems[i]));
    // With 8 problems, five are printed and this line says 3 more; with exactly five there is no
    // such line.
    if (problems.size() > kProblemLines)
        engine::Log::Warning("ServiceController: the " + source +
                             " record: " + std::to_string(problems.size() - kProblemLines) +
                             " more problems (pellux --check-record FILE lists them all)");
}

// ---- remote exchange (worker thread) ---------------------------------------------------------

void ServiceController::FetchDataAsync() {
    // Before Awake has made the service the pointer is null, and FetchDataAsyncOn then returns at
    // once.
    FetchDataAsyncOn(exchange_, remote_.get());
}
void ServiceController::FetchComplete(TaskStatus task) {
    FetchCompleteOn(exchange_, remote_.get(), task);
}
void ServiceController::GetData() {
    GetDataOn(exchange_, remote_.get());
}

// Takes all it needs as arguments and uses no member, because its continuation runs on the worker
// thread.
void ServiceController::FetchDataAsyncOn(const std::shared_ptr<Exchange>& ex, Service* service) {
    if (!service) return;
    engine::Log::Info("Fetching data...");
    service->FetchAsync(std::chrono::seconds(0),
                        [ex, service](TaskStatus task) { FetchCompleteOn(ex, service, task); });
}

// The task status picks the first log line, while the service's own last fetch status decides what
// happens next.
void ServiceController::FetchCompleteOn(const std::shared_ptr<Exchange>& ex, Service* service,
                                        TaskStatus task) {
    if (!service) return;
    if (task == TaskStatus::Canceled)
        engine::Log::Info("Fetch canceled.");
    else if (task == TaskStatus::Faulted)
        engine::Log::Info("Fetch encountered an error.");
    else
        engine::Log::Info("Fetch completed successfully!");
    using platform::remoteconfig::FetchFailureReason;
    using platform::remoteconfig::LastFetchStatus;
    auto info = service->Info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success:
            // Activated before GetDataOn reads the value, so that the read sees what was just
            // fetched.
            service->ActivateFetched();
            GetDataOn(ex, service);
            break;
        case LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                engine::Log::Info("Fetch throttled until " + TimeText(info.throttledEndTime));
            else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                // The reason once, when the service knows it.
                engine::Log::Info(info.lastFetchError.empty()
                                      ? std::string("Fetch failed for unknown reason")
                                      : "Fetch failed: " + engine::PrintableText(info.lastFetchError, 400));
            // Reached for every failure reason, also one that logged nothing above. A cancelled
            // fetch asks for no fallback.
            if (task != TaskStatus::Canceled) ex->fallbackRequested = true;
            break;
        case LastFetchStatus::Pending:
            engine::Log::Info("Latest Fetch call still pending.");
            break;
    }
}

// Ends by raising exactly one flag: isloadDataComplete for a record that parsed, fallbackRequested
// for a value that is unset or does not parse.
void ServiceController::GetDataOn(const std::shared_ptr<Exchange>& ex, Service* service) {
    if (!service) return;
    auto value = service->GetStringValue(ex->key);
    if (!value) {
        engine::Log::Info("The remote value \"" + engine::PrintableText(ex->key) + "\" is not set");
        ex->fallbackRequested = true;
        return;
    }
    engine::Log::Info(engine::PrintableText(*value));
    try {
        // Parsed before the lock is taken, so a throw leaves the Exchange's earlier record
        // untouched and Update is not held up by the parsing.
        FileData record = ParseFileData(*value);
        std::lock_guard lock(ex->mutex);
        // The record and its text change under one lock, so Update always takes a pair that
        // belongs together.
        ex->record = std::move(record);
        ex->recordText = *value;
    } catch (const std::exception& e) {
        engine::Log::Info(engine::PrintableText(e.what()));
        ex->fallbackRequested = true;
        return;
    }
    // Raised only after both are in place: Update looks at the flag first and then takes the
    // record.
    ex->isloadDataComplete = true;
}

// ---- applying a record -----------------------------------------------------------------------

void ServiceController::SetUpAds(const FileData& model) {
    // Both pointers lead into model.countries and are used only within this call.
    const Country* match = nullptr;
    const Country* global = nullptr;
    for (const Country& c : model.countries) {
        // The first entry for a code wins and later duplicates are ignored. Without the test for
        // an empty countryCode, an entry with an empty code would match while the country is still
        // unknown.
        if (!match && !countryCode.empty() && c.code == countryCode) match = &c;
        if (!global && c.code == "global") global = &c;
    }
    const Country* chosen = match ? match : global;
    // Falls back field by field, not entry by entry. If the country's entry has banner "a" and no
    // inter, and the global one has inter "b", the result is banner "a" and inter "b". With no
    // global entry the missing field stays empty.
    auto pick = [&](std::string Country::*member) -> std::string {
        if (chosen && !(chosen->*member).empty()) return chosen->*member;
        return global ? global->*member : std::string();
    };
    // Only the four ad ids depend on the country; the timings and the other values are the
    // record's own.
    if (AdsController* ads = AdsController::instance)
        ads->SetAdsData(pick(&Country::banner), pick(&Country::inter), pick(&Country::reward),
                        pick(&Country::native), model.remoteAds,
                        static_cast<float>(model.timeIntersitialDefault),
                        static_cast<float>(model.timeIntersitialNext),
                        static_cast<float>(model.timeIntersitialReplay), model.firstTime);
    else
        engine::Log::Warning(
            "ServiceController: no AdsController, so the ad part of the record goes nowhere");
    // Cross-promotion is optional: without its controller this part is skipped and, unlike the
    // ads, not warned about.
    if (auto* promo = CrossPromotion::CrossPromotionController::instance.get())
        promo->SetUrl(model.iconUrl, model.bannerUrl, model.videoUrl, model.videoUrlEndGame, model.androidApp,
                      model.iosApp, model.startShowVideo, model.endgameShowVideo, model.menuShowIcon,
                      model.endgameShowIcon, model.settingShowBanner, model.endgameShowBanner,
                      model.enableCrossPromotion);
    levelAllowADS = model.LevelAllowADS;
    ++appliedCount;
    std::string entry = !chosen ? std::string("no country entry")
                                : "country entry \"" + engine::PrintableText(chosen->code, 40) + "\"";
    // Tells why the global entry was used: for a country FR without an entry of its own, the text
    // is country entry "global" (none for "FR").
    if (!match && chosen)
        entry += countryCode.empty() ? " (no country known yet)"
                                     : " (none for \"" + engine::PrintableText(countryCode, 40) + "\")";
    // Built with the same pick as the call above, so the log shows the ids after the fallback to
    // the global entry.
    lastChoice_ = entry + "; banner \"" + engine::PrintableText(pick(&Country::banner), 200) +
                  "\", inter \"" + engine::PrintableText(pick(&Country::inter), 200) + "\", reward \"" +
                  engine::PrintableText(pick(&Country::reward), 200) + "\", native \"" +
                  engine::PrintableText(pick(&Country::native), 40) + "\"";
}

}  // namespace Pellux::Services
