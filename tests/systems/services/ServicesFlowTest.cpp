// The bootstrap against a loopback server the test starts: the country lookup and the remote
// exchange in either order, and each fault a real network brings ending in the bootstrap's own
// failure path with nothing lost.
#include "tests/support/LoopbackServer.h"  // first: httplib must see no macro of the others

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/net/WebRequests.h"
#include "platform/services/RemoteConfig.h"
#include "systems/services/StoredRecord.h"
#include "tests/support/CaseName.h"
#include "tests/systems/services/ServicesFixture.h"

namespace testsupport {
namespace {

using engine::RequestKind;
using engine::WebRequests;
using Pellux::Services::ServicesSettings;

// What one address answers; the test may change it or hold the reply back.
struct Route {
    // Guards the plain fields, which the test thread writes while the server's threads read them.
    // released and hits are atomic because they are used outside the lock.
    std::mutex mutex;
    int status = 200;
    std::string body;
    std::string retryAfter;
    std::string redirect;
    // Read once when a request arrives, so clearing it later does not free a request that is
    // already waiting; setting released does. Once released is true, later requests pass as well.
    bool hold = false;
    std::atomic<bool> released{false};
    std::atomic<int> hits{0};

    // Replaces the status and body only: a retryAfter, redirect or hold set earlier stays in
    // force.
    void Set(int s, std::string b) {
        std::lock_guard lock(mutex);
        status = s;
        body = std::move(b);
    }
    void Serve(LoopbackServer& server, const httplib::Request&, httplib::Response& res) {
        // Counted before any waiting, so a test can tell that a request has arrived while its
        // reply is still held back.
        ++hits;
        bool wait;
        {
            std::lock_guard lock(mutex);
            // The flag is copied and the lock dropped before the wait. Waiting under the lock
            // would block Set, and with it the test that is to release the reply.
            wait = hold;
        }
        if (wait)
            while (!released && !server.WaitReleased(std::chrono::milliseconds(5))) {
            }
        // Locked again after the wait, so the reply is made from the values at the time of release
        // and not from those at arrival.
        std::lock_guard lock(mutex);
        if (!redirect.empty()) {
            res.set_redirect(redirect);
            return;
        }
        res.status = status;
        if (!retryAfter.empty()) res.set_header("Retry-After", retryAfter);
        res.set_content(body, "application/json");
    }
};

// The record travels as a string inside the document and is therefore encoded twice: the value
// starts "{\"remoteAds\": 1 and has to be parsed a second time by the reader.
std::string RemoteDocument(const std::string& record) {
    return nlohmann::json{{"mobile_ads_android", record}}.dump();
}

// The values are chosen so that a test can tell which record is in force: the default interval is
// 30 here and 45 in the shipped record, and the banner is APPLOVIN for VN but ADMOB for the global
// entry.
const char* kRecord = R"({"remoteAds": 1, "timeIntersitialDefault": 30, "timeIntersitialNext": 10,
  "timeIntersitialReplay": 15, "firstTime": 1, "countries": [
    {"code": "global", "banner": "ADMOB", "inter": "ADMOB", "reward": "ADMOB", "native": "ADMOB"},
    {"code": "VN", "banner": "APPLOVIN", "inter": "FAN-ADMOB", "reward": "VIREO", "native": "ADMOB"}]})";
// Also used as a log prefix, since the lookup's body is logged as it arrived.
const char* kVietnam = R"({"countryCode": "VN", "country": "Vietnam", "lat": 21.02, "status": "success"})";

class ServicesFlowTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Set before any request is made, so that replies which hang or are too large end quickly.
        // TearDown puts a default set of limits back for the tests that follow.
        WebRequests::SetLimitsForTests(RequestKind::Json, {500, 1500, 1, 256 * 1024});
        serverPtr = std::make_unique<LoopbackServer>();
        geoPtr = std::make_unique<Route>();
        remotePtr = std::make_unique<Route>();
        auto& http = server().http();
        // The handlers run on the server's threads and reach the routes through this fixture, so
        // the routes must exist for as long as the server does.
        http.Get("/geolocation.json",
                 [this](const auto& req, auto& res) { geo().Serve(server(), req, res); });
        http.Get("/remote-config.json",
                 [this](const auto& req, auto& res) { remote().Serve(server(), req, res); });
        http.Get("/loop", [](const auto&, auto& res) { res.set_redirect("/loop"); });
        geo().Set(200, kVietnam);
        remote().Set(200, RemoteDocument(kRecord));
        server().Start();
        // Has to follow ServicesTest::SetUp, which selects no network.
        ServicesSettings::UseBase(server().Base());
    }
    void TearDown() override {
        ServicesTest::TearDown();  // the services go first: their requests end with them
        // The server is ended by hand while the routes still exist. Left to the destructor,
        // members go in reverse order of declaration and both routes would be gone before the
        // server whose handlers use them.
        serverPtr.reset();
        WebRequests::SetLimitsForTests(RequestKind::Json, {});
    }

    // Frames, with real time for the requests between them, until `done` holds (at most 5 s).
    bool SettleUntil(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end) {
            // Requests need real time and their results are taken up in frames, so the loop gives
            // a little of each. Frames alone could run through before a reply arrives.
            WebRequests::WaitIdle(0.005);
            Frames(1);
        }
        // Asked once more, so a condition that the last frame fulfilled counts even when the time
        // has run out.
        return done();
    }
    // Real time until no request is in flight, then the frames that deliver and apply.
    void Settle() {
        // One round is not enough, as a reply delivered in the frames can lead to further work.
        // Each round has its own limit of 5 s, and reaching it is no failure here: the
        // expectations that follow have to notice.
        for (int round = 0; round < 3; ++round) {
            auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            // Remote-config calls are counted apart from the web requests, and both have to reach
            // zero before the frames are stepped.
            while (WebRequests::InFlight() + platform::remoteconfig::BusyCalls() > 0 &&
                   std::chrono::steady_clock::now() < end)
                WebRequests::WaitIdle(0.02);
            Frames(2);
        }
    }
    std::vector<std::string> Tokens(const std::vector<AdsController::Adapter>& list) {
        std::vector<std::string> out;
        // Compared by pointer with the adapters that BuildServices found; whatever matches none of
        // the first three is written as VIREO.
        for (const auto& a : list)
            out.push_back(a.get() == admob      ? "ADMOB"
                          : a.get() == applovin ? "APPLOVIN"
                          : a.get() == fan      ? "FAN"
                                                : "VIREO");
        return out;
    }
    // Where each line first appears in the log (npos when it does not).
    static size_t At(const std::string& prefix) {
        // npos is the largest size_t. A list of positions that is sorted and does not end in npos
        // therefore has every line found as well as in order, which is how the order checks use
        // it.
        auto lines = engine::Log::Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0) return i;
        return std::string::npos;
    }

    LoopbackServer& server() { return *serverPtr; }
    Route& geo() { return *geoPtr; }
    Route& remote() { return *remotePtr; }

    std::unique_ptr<LoopbackServer> serverPtr;
    std::unique_ptr<Route> geoPtr, remotePtr;
};

TEST_F(ServicesFlowTest, CountryFirstThenTheRemoteRecordForIt) {
    {
        std::lock_guard lock(remote().mutex);
        // Holding the remote reply settles which side answers first, so the case does not depend
        // on the machine's speed.
        remote().hold = true;
    }
    BuildServices();
    EXPECT_TRUE(SettleUntil([&] { return bootstrap->countryCode == "VN"; }));  // the fetch waits
    remote().released = true;
    Settle();
    EXPECT_EQ(bootstrap->appliedCount, 1);
    EXPECT_EQ(bootstrap->appliedSource, "remote");
    EXPECT_EQ(Tokens(ads->bannerAdsLit), std::vector<std::string>{"APPLOVIN"});
    EXPECT_EQ(Tokens(ads->intersitialAds), (std::vector<std::string>{"FAN", "ADMOB"}));
    EXPECT_EQ(AdsController::TimeShowAdDefault(), 30);
    // Both flows run at once; each keeps its own order, and the record waited for the country.
    for (std::vector<size_t> order :
         {std::vector<size_t>{At(kVietnam), At("load file s3"), At("thanh cong roi")},
          std::vector<size_t>{At("Fetching data..."), At("Fetch completed successfully!"),
                              At("{\"remoteAds\""), At("thanh cong roi"),
                              At("Banner all Networks :APPLOVIN")}})
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()) && order.back() != std::string::npos)
            << ::testing::PrintToString(order);
    EXPECT_EQ(At("Could not download config file"), std::string::npos);
    EXPECT_EQ(platform::analytics::EventsThisRun(), std::vector<std::string>{"app_open"});
}

TEST_F(ServicesFlowTest, RemoteBeforeTheCountryUsesGlobalAndIsNotAppliedAgain) {
    {
        std::lock_guard lock(geo().mutex);
        geo().hold = true;
    }
    BuildServices();
    // Ends as soon as the remote record is applied. Settle would not do here, as it would wait for
    // the lookup that is being held.
    SettleUntil([&] { return bootstrap->appliedCount > 0; });
    ASSERT_EQ(bootstrap->appliedCount, 1);
    EXPECT_EQ(Tokens(ads->bannerAdsLit), std::vector<std::string>{"ADMOB"}) << "no country yet: global only";
    geo().released = true;
    Settle();
    EXPECT_EQ(bootstrap->countryCode, "VN");
    EXPECT_EQ(bootstrap->appliedCount, 1) << "the country only affects a later application";
    EXPECT_EQ(Tokens(ads->bannerAdsLit), std::vector<std::string>{"ADMOB"});
}

TEST_F(ServicesFlowTest, FailedLookupAppliesTheShippedRecordThenTheRemoteOneReplacesIt) {
    {
        std::lock_guard lock(remote().mutex);
        remote().hold = true;
    }
    // Only the lookup's address changes. The closed port refuses it at once, while the remote
    // address still leads to the held route.
    ServicesSettings::UseAddresses("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/geo",
                                   server().Url("/remote-config.json"));
    BuildServices();
    EXPECT_TRUE(SettleUntil([&] { return bootstrap->appliedCount == 1; }));
    EXPECT_NE(At("Could not download config file could not connect"), std::string::npos);
    EXPECT_EQ(bootstrap->appliedCount, 1);
    EXPECT_EQ(bootstrap->appliedSource, "local");
    EXPECT_EQ(AdsController::TimeShowAdDefault(), 45) << "the shipped record's interval";
    // Released only after the shipped record is in force, so the remote record has to arrive as a
    // second application that replaces it.
    remote().released = true;
    Settle();
    EXPECT_EQ(bootstrap->appliedCount, 2);
    EXPECT_EQ(bootstrap->appliedSource, "remote");
    EXPECT_EQ(AdsController::TimeShowAdDefault(), 30);
}

TEST_F(ServicesFlowTest, LateLookupFailureKeepsTheRemoteRecordInForce) {
    {
        std::lock_guard lock(geo().mutex);
        geo().hold = true;
        // The status is read when the reply is released, so the lookup hangs first and then fails
        // with 500, after the remote record has been applied.
        geo().status = 500;
    }
    BuildServices();
    SettleUntil([&] { return bootstrap->appliedCount > 0; });
    ASSERT_EQ(bootstrap->appliedSource, "remote");
    geo().released = true;
    Settle();
    EXPECT_NE(At("Could not download config file HTTP 500"), std::string::npos);
    EXPECT_EQ(bootstrap->appliedCount, 1) << "the shipped record is not applied over the remote one";
    EXPECT_EQ(bootstrap->appliedSource, "remote");
    EXPECT_EQ(AdsController::TimeShowAdDefault(), 30);
    EXPECT_NE(At("ServiceController: a remote record is in force"), std::string::npos);
}

// Where a lookup fault's request goes: the geolocation route, or an address of the case's own.
enum class LookupAt { Route, ClosedPort, RedirectLoop, CutShortServer };
// A fault lies either in the route's reply, made by setUp, or in the address, chosen by at; setUp
// is null in the second case. logged is the start of the line that must appear.
struct LookupFault {
    std::string name;
    std::function<void(Route&)> setUp;
    LookupAt at;
    std::string logged;
};
// GoogleTest finds this by its name and prints the case's name with it, where it would otherwise
// print the parameter's bytes.
void PrintTo(const LookupFault& c, std::ostream* os) {
    *os << c.name;
}
class LookupFaultTest : public ServicesFlowTest, public ::testing::WithParamInterface<LookupFault> {};

TEST_P(LookupFaultTest, FallsBackToTheShippedRecord) {
    // The header promises 200 bytes, but the body stops after a few and the connection closes, so
    // the client can tell that the reply is incomplete.
    RawServer cutShort(
        "HTTP/1.1 200 OK\r\nContent-Length: 200\r\nConnection: close\r\n\r\n{\"countryCode\": \"V");
    const LookupFault& c = GetParam();
    // An empty result leaves the addresses from SetUp in place. A result that starts with a slash
    // is a path on the test's own server, and the others are whole addresses.
    const std::string url = c.at == LookupAt::ClosedPort
                                ? "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/g"
                            : c.at == LookupAt::RedirectLoop   ? "/loop"
                            : c.at == LookupAt::CutShortServer ? cutShort.Url("/g")
                                                               : "";
    SCOPED_TRACE(c.name);
    remote().Set(404, "");  // only the lookup can apply a record here
    if (c.setUp) c.setUp(geo());
    if (!url.empty())
        ServicesSettings::UseAddresses(url[0] == '/' ? server().Url(url) : url,
                                       server().Url("/remote-config.json"));
    BuildServices();
    Settle();
    EXPECT_NE(At(c.logged), std::string::npos) << c.logged;
    // The remote fetch fails too, with its 404, and still the shipped record is applied just once.
    EXPECT_EQ(bootstrap->appliedCount, 1);
    EXPECT_EQ(bootstrap->appliedSource, "local");
    // Nothing is taken from a reply that is refused, even when a country code can be seen in it,
    // as in the malformed case.
    EXPECT_EQ(bootstrap->countryCode, "");
    EXPECT_FALSE(ads->intersitialAds.empty()) << "the shipped record configures the ads";
}

// Two groups can be told apart by the line they log. When no usable reply arrives it starts "Could
// not download config file"; when the reply arrives but its text cannot be used, it starts
// "NetworkInfo:". Both end in the same fallback.
INSTANTIATE_TEST_SUITE_P(
    Services, LookupFaultTest,
    ::testing::ValuesIn(std::vector<LookupFault>{
        {"refused", nullptr, LookupAt::ClosedPort, "Could not download config file could not connect"},
        {"hangs",
         [](Route& r) {
             std::lock_guard lock(r.mutex);
             r.hold = true;
         },
         LookupAt::Route, "Could not download config file timed out"},
        {"10 MB", [](Route& r) { r.Set(200, std::string(10 * 1024 * 1024, ' ')); }, LookupAt::Route,
         "Could not download config file the reply is larger than"},
        {"malformed", [](Route& r) { r.Set(200, "{\"countryCode\": \"VN\""); }, LookupAt::Route,
         "NetworkInfo: the text is not valid"},
        {"wrong type", [](Route& r) { r.Set(200, "{\"countryCode\": 84}"); }, LookupAt::Route,
         "NetworkInfo: \"countryCode\" is not a string"},
        {"not an object", [](Route& r) { r.Set(200, "[\"VN\"]"); }, LookupAt::Route,
         "NetworkInfo: the JSON is not an object"},
        {"to file:",
         [](Route& r) {
             std::lock_guard lock(r.mutex);
             r.redirect = "file:///etc/passwd";
         },
         LookupAt::Route, "Could not download config file redirect refused"},
        {"loop", nullptr, LookupAt::RedirectLoop, "Could not download config file more than 5 redirects"},
        {"404", [](Route& r) { r.Set(404, ""); }, LookupAt::Route, "Could not download config file HTTP 404"},
        {"cut short", nullptr, LookupAt::CutShortServer,
         "Could not download config file the reply was cut short"},
    }),
    NameOfCase());

struct RemoteFault {
    std::string name;
    std::function<void(Route&)> setUp;
    // Each of these must start some line of the log; their order is not checked.
    std::vector<std::string> logged;
};
void PrintTo(const RemoteFault& c, std::ostream* os) {
    *os << c.name;
}
class RemoteFaultTest : public ServicesFlowTest, public ::testing::WithParamInterface<RemoteFault> {};

// The lookup succeeds, so only the remote side's fallback can apply a record; nothing is stored
// on this fresh device, so that is the shipped one.
TEST_P(RemoteFaultTest, SaysItsReasonOnceAndAppliesTheShippedRecord) {
    const RemoteFault& c = GetParam();
    SCOPED_TRACE(c.name);
    // Called without a null check, so each case in this list has to bring a function, unlike those
    // of LookupFault.
    c.setUp(remote());
    BuildServices();
    Settle();
    for (const auto& line : c.logged) EXPECT_NE(At(line), std::string::npos) << line;
    EXPECT_EQ(At("Fetch failed for unknown reason"), std::string::npos) << "the reason is known";
    EXPECT_EQ(bootstrap->appliedCount, 1);
    EXPECT_EQ(bootstrap->appliedSource, "local");
    // The line shows that the fallback used the country as well: the shipped record was applied
    // with its "VN" entry, whose banner list differs from the one in kRecord.
    EXPECT_NE(At("ServiceController: applied the local record; country entry \"VN\"; banner \"ADMOB-FAN\""),
              std::string::npos);
    EXPECT_EQ(bootstrap->countryCode, "VN") << "the lookup is not disturbed";
}

// The faults come at two stages. In the first the fetch itself fails, by status, time, size or a
// document of the wrong shape. In the second it completes, and the value is absent or cannot be
// used. Either way the shipped record has to be applied once.
INSTANTIATE_TEST_SUITE_P(
    Services, RemoteFaultTest,
    ::testing::ValuesIn(std::vector<RemoteFault>{
        {"404", [](Route& r) { r.Set(404, ""); }, {"Fetch encountered an error.", "Fetch failed: HTTP 404"}},
        {"503", [](Route& r) { r.Set(503, "<html>busy</html>"); }, {"Fetch failed: HTTP 503"}},
        {"429",
         [](Route& r) {
             r.Set(429, "");
             // Taken after Set, which locks the same mutex itself: std::mutex is not recursive, so
             // locking first would make Set wait for its own thread.
             std::lock_guard lock(r.mutex);
             r.retryAfter = "120";
         },
         {"Fetch encountered an error.", "Fetch throttled until 20"}},
        {"hangs",
         [](Route& r) {
             std::lock_guard lock(r.mutex);
             r.hold = true;
         },
         {"Fetch encountered an error.", "Fetch failed: timed out"}},
        {"10 MB",
         [](Route& r) { r.Set(200, std::string(10 * 1024 * 1024, ' ')); },
         {"Fetch failed: the reply is larger than"}},
        {"document not an object",
         [](Route& r) { r.Set(200, "[1]"); },
         {"Fetch failed: the document is not one JSON object"}},
        {"value malformed",
         [](Route& r) { r.Set(200, RemoteDocument("{\"remoteAds\": ")); },
         {"Fetch completed successfully!", "FileData: the text is not valid JSON"}},
        {"value wrong type",
         [](Route& r) { r.Set(200, RemoteDocument("{\"countries\": \"VN\"}")); },
         {"FileData: \"countries\" is not an array"}},
        {"value absent",
         [](Route& r) { r.Set(200, "{\"other\": \"x\"}"); },
         {"The remote value \"mobile_ads_android\" is not set"}},
        {"value not a string",
         [](Route& r) { r.Set(200, "{\"mobile_ads_android\": {\"remoteAds\": 1}}"); },
         {"RemoteConfig: the value of \"mobile_ads_android\" is not a string"}},
        {"5000 values not strings",
         [](Route& r) {
             std::string doc = "{";
             // Builds {"k0": 1,"k1": 1 and so on, with a comma before each key but the first. The
             // JSON library keeps keys sorted as text, so k10 comes before k2 and the line names
             // k0, k1 and k10, leaving 5000 - 3 = 4997 to be counted.
             for (int i = 0; i < 5000; ++i) doc += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": 1";
             r.Set(200, doc + "}");
         },
         {"RemoteConfig: the values of 5000 keys are not strings; they are left out (\"k0\", \"k1\", "
          "\"k10\" and "
          "4997 more)"}},
    }),
    NameOfCase());

// A record's faults are listed a few at a time and then counted: a record from outside can hold
// any number of them.
TEST_F(ServicesFlowTest, ARecordOfManyFaultsIsSaidInAFewLines) {
    std::string record = kRecord;
    // Position 1 is just behind the opening brace, so each member goes in front of the earlier
    // ones and the record stays valid JSON.
    for (int i = 0; i < 50; ++i) record.insert(1, "\"u" + std::to_string(i) + "\": 1, ");
    remote().Set(200, RemoteDocument(record));
    BuildServices();
    ASSERT_TRUE(SettleUntil([&] { return bootstrap->appliedSource == "remote"; }));
    int lines = 0;
    for (const auto& l : engine::Log::Lines())
        lines += l.rfind("ServiceController: the remote record: ", 0) == 0;
    // Five problems are named and one line counts the rest: 50 - 5 = 45.
    EXPECT_EQ(lines, 6);
    EXPECT_NE(At("ServiceController: the remote record: unknown member \"u0\" (ignored)"), std::string::npos);
    EXPECT_NE(At("ServiceController: the remote record: 45 more problems (pellux --check-record FILE lists "
                 "them all)"),
              std::string::npos);
}

// A good launch keeps its record; a later launch whose fetch fails runs on it, and one whose fetch
// succeeds again takes the fresh record.
TEST_F(ServicesFlowTest, FailedFetchAfterAGoodLaunchAppliesTheStoredRecord) {
    BuildServices();
    Settle();
    ASSERT_EQ(bootstrap->appliedSource, "remote");
    ASSERT_TRUE(std::filesystem::is_regular_file(Pellux::Services::StoredRecord::Path()));

    // Stands for a new process. The world and the process-wide state are dropped but the data
    // folder is kept, so the stored record is what carries over. UseBase has to follow
    // ResetServices, which selects no network, and the log is cleared so that At finds lines of
    // this launch only.
    auto relaunch = [&] {
        engine::World::Reset();
        ResetServices();
        ServicesSettings::UseBase(server().Base());
        engine::Log::Clear();
        BuildServices();
        Settle();
    };
    remote().Set(503, "");
    relaunch();
    EXPECT_EQ(bootstrap->appliedCount, 1);
    EXPECT_EQ(bootstrap->appliedSource, "stored");
    EXPECT_EQ(Tokens(ads->bannerAdsLit), std::vector<std::string>{"APPLOVIN"}) << "the stored record, for VN";
    EXPECT_EQ(AdsController::TimeShowAdDefault(), 30);
    EXPECT_NE(At("ServiceController: applied the stored record; country entry \"VN\"; banner \"APPLOVIN\", "
                 "inter \"FAN-ADMOB\", reward \"VIREO\", native \"ADMOB\""),
              std::string::npos);

    // The new interval of 90 differs from both 30 and 45, so the last launch below can show that
    // this record has replaced the one stored first.
    remote().Set(200, RemoteDocument(R"({"timeIntersitialDefault": 90, "countries": [
        {"code": "global", "banner": "FAN", "inter": "VIREO", "reward": "ADMOB", "native": "ADMOB"}]})"));
    relaunch();
    EXPECT_EQ(bootstrap->appliedSource, "remote");
    EXPECT_EQ(AdsController::TimeShowAdDefault(), 90);
    remote().Set(404, "");
    relaunch();
    EXPECT_EQ(bootstrap->appliedSource, "stored");
    EXPECT_EQ(AdsController::TimeShowAdDefault(), 90) << "the newest record is the one kept";
}

// A stored record that does not read back whole is refused, and the shipped one applies instead.
TEST_F(ServicesFlowTest, DamagedStoredRecordFallsBackToTheShippedOne) {
    BuildServices();
    Settle();
    const auto path = Pellux::Services::StoredRecord::Path();
    std::string kept;
    {
        // The inner block closes the file before the cases below write over it.
        std::ifstream in(path, std::ios::binary);
        kept.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Guards the replacement below, where find would give npos and replace would throw
    // std::out_of_range.
    ASSERT_NE(kept.find("APPLOVIN"), std::string::npos);
    struct Damage {
        std::string name, text, logged;
    };
    std::string flipped = kept;
    // One letter changes and the length stays the same, so only the check value can reveal the
    // damage.
    flipped.replace(flipped.find("APPLOVIN"), 8, "APPLOVIM");
    for (const Damage& d : std::vector<Damage>{
             {"a byte changed", flipped, "is damaged (its check value does not match)"},
             {"cut short", kept.substr(0, kept.size() / 2), "is not a stored record"},
             {"empty", "", "is not a stored record"},
         }) {
        SCOPED_TRACE(d.name);
        {
            // The block closes the stream, so the text is on disk before the services start and
            // read it.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << d.text;
        }
        engine::World::Reset();
        ResetServices();
        ServicesSettings::UseBase(server().Base());
        // The stored record is looked at only when the fetch fails, so the remote side has to be
        // down in each case.
        remote().Set(503, "");
        engine::Log::Clear();
        BuildServices();
        Settle();
        EXPECT_NE(At("ServiceController: the stored record is not used: " + path.string() + " " + d.logged),
                  std::string::npos);
        EXPECT_EQ(bootstrap->appliedCount, 1);
        EXPECT_EQ(bootstrap->appliedSource, "local");
        EXPECT_EQ(AdsController::TimeShowAdDefault(), 45) << "the shipped record's interval";
    }
}

// The game checks every record it applies, with the operators' checker, and says what is wrong.
TEST_F(ServicesFlowTest, AppliedRecordsProblemsAreLogged) {
    // The lower-case code does not count as VN and there is no global entry, so no entry fits and
    // the banner list comes out empty. The record is applied all the same: the check reports
    // problems and does not hold a record back.
    remote().Set(200, RemoteDocument(R"({"remoteAds": 1, "countries": [
        {"code": "vn", "banner": "ADMOB-FB"}]})"));
    BuildServices();
    Settle();
    ASSERT_EQ(bootstrap->appliedSource, "remote");
    EXPECT_NE(At("ServiceController: applied the remote record; no country entry; banner \"\""),
              std::string::npos);
    for (std::string line :
         {R"(ServiceController: the remote record: countries[0].code "vn": a country code)",
          R"(ServiceController: the remote record: countries[0].banner "ADMOB-FB": unknown network "FB")",
          R"(ServiceController: the remote record: no "global" entry)"})
        EXPECT_NE(At(line), std::string::npos) << line;
}

// What an object store set to serve gzip sends: decoded, and said.
TEST_F(ServicesFlowTest, GzipEncodedDocumentIsDecodedAndSaid) {
    server().http().Get("/gzip-config.json", [](const auto&, auto& res) {
        // gzip of {"mobile_ads_android": "{\"timeIntersitialDefault\": 77}"}, made by Python's gzip.
        static const unsigned char kGz[] = {
            0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0xab, 0x56, 0xca, 0xcd, 0x4f, 0xca,
            0xcc, 0x49, 0x8d, 0x4f, 0x4c, 0x29, 0x8e, 0x4f, 0xcc, 0x4b, 0x29, 0xca, 0xcf, 0x4c, 0x51, 0xb2,
            0x52, 0x50, 0xaa, 0x8e, 0x51, 0x2a, 0xc9, 0xcc, 0x4d, 0xf5, 0xcc, 0x2b, 0x49, 0x2d, 0x2a, 0xce,
            0x2c, 0xc9, 0x4c, 0xcc, 0x71, 0x49, 0x4d, 0x4b, 0x2c, 0xcd, 0x29, 0x89, 0x01, 0xca, 0x9a, 0x9b,
            0xd7, 0x2a, 0xd5, 0x02, 0x00, 0x60, 0x01, 0x9e, 0x55, 0x3a, 0x00, 0x00, 0x00};
        res.set_content(std::string(reinterpret_cast<const char*>(kGz), sizeof kGz), "application/json");
        res.set_header("Content-Encoding", "gzip");
    });
    // The base address set in SetUp leads to /remote-config.json, so the compressed document needs
    // its address given in full.
    ServicesSettings::UseAddresses(server().Url("/geolocation.json"), server().Url("/gzip-config.json"));
    BuildServices();
    Settle();
    EXPECT_NE(
        At("RemoteConfig: the document arrived gzip-encoded although identity was asked; it was decoded"),
        std::string::npos);
    EXPECT_EQ(bootstrap->appliedSource, "remote");
    // 77 is neither kRecord's 30 nor the shipped 45, so it can only have come from the decoded
    // document.
    EXPECT_EQ(AdsController::TimeShowAdDefault(), 77);
}

TEST_F(ServicesFlowTest, ThrottledServiceIsNotAskedAgainUntilRetryAfter) {
    // The service is used directly, without BuildServices, so the requests counted at the end are
    // those of the two calls below and no others.
    platform::remoteconfig::RemoteConfigService service(server().Url("/remote-config.json"));
    remote().Set(429, "");
    {
        std::lock_guard lock(remote().mutex);
        remote().retryAfter = "120";
    }
    for (int round = 0; round < 2; ++round) {
        std::atomic<bool> done{false};
        // The completion sets a local variable by reference and may run on another thread, so the
        // loop below must see it before the round ends.
        service.FetchAsync(std::chrono::seconds(0), [&](auto) { done = true; });
        while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        auto info = service.Info();
        EXPECT_EQ(info.lastFetchFailureReason, platform::remoteconfig::FetchFailureReason::Throttled);
        auto left = info.throttledEndTime - std::chrono::system_clock::now();
        // The server asked for 120 s; the margin of 20 s allows for the time that has passed by
        // the second round.
        EXPECT_GT(left, std::chrono::seconds(100));
    }
    EXPECT_EQ(remote().hits.load(), 1) << "the second fetch waits out the server's Retry-After";
}

TEST_F(ServicesFlowTest, UnavailableServiceFetchesNothing) {
    // An empty remote address makes the service unavailable, so the start stops before the fetch
    // and the route is never reached.
    ServicesSettings::UseAddresses(server().Url("/geolocation.json"), "");
    BuildServices();
    Settle();
    EXPECT_NE(At("Could not resolve all remote configuration dependencies: UnavailableOther"),
              std::string::npos);
    EXPECT_EQ(At("Fetching data..."), std::string::npos);
    EXPECT_EQ(remote().hits.load(), 0);
    EXPECT_TRUE(platform::analytics::EventsThisRun().empty()) << "the app-open event needs the service";
}

TEST_F(ServicesFlowTest, HeadlessRunsReachNothing) {
    // Replaces the addresses from SetUp while the server keeps running, so zero hits on both
    // routes means that nothing was asked.
    ServicesSettings::UseNoNetwork();
    BuildServices();
    Settle();
    EXPECT_EQ(geo().hits.load() + remote().hits.load(), 0);
    EXPECT_NE(At("Could not download config file no geolocation address is set"), std::string::npos);
    EXPECT_EQ(bootstrap->appliedSource, "local");
    EXPECT_EQ(Tokens(ads->intersitialAds), (std::vector<std::string>{"ADMOB", "APPLOVIN", "FAN", "VIREO"}))
        << "the shipped record reaches the mediator";
}

TEST_F(ServicesFlowTest, LoggedBodiesHaveControlBytesEscapedAndAreCut) {
    // The control bytes are put in raw, and the 9000 letters make the body long enough to be cut
    // in the log.
    std::string body =
        "{\"countryCode\": \"VN\", \"isp\": \"a\x01\x1b[31mb\", \"pad\": \"" + std::string(9000, 'p') + "\"}";
    geo().Set(200, body);
    BuildServices();
    Settle();
    auto lines = engine::Log::Lines();
    auto it =
        std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.rfind("{\"countryCode\"", 0) == 0; });
    ASSERT_NE(it, lines.end());
    // Each control byte is written as a backslash, an x and two upper-case hex digits, so 0x1b
    // appears as \x1B and a terminal that shows the log does not act on it.
    EXPECT_NE(it->find("a\\x01\\x1B[31mb"), std::string::npos) << it->substr(0, 80);
    EXPECT_EQ(it->find('\x1b'), std::string::npos);
    EXPECT_LT(it->size(), 4200u);
    EXPECT_NE(it->find("bytes in all"), std::string::npos);
}

TEST_F(ServicesFlowTest, ServicesGoingAwayMidFetchLeaveNoCompletionBehind) {
    {
        std::lock_guard lock(remote().mutex);
        remote().hold = true;
    }
    BuildServices();
    // Waits up to 200 * 5 ms = 1 s for the request to reach the server, so the reset below really
    // falls in the middle of a fetch.
    for (int i = 0; i < 200 && remote().hits.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(remote().hits.load(), 1);
    auto start = std::chrono::steady_clock::now();
    // Has to cancel the hanging call and wait for it to end, since the count of busy calls is
    // expected to be zero directly afterwards.
    engine::World::Reset();  // the services end while their fetch hangs
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3))
        << "the fetch was not cancelled";
    EXPECT_EQ(platform::remoteconfig::BusyCalls(), 0);
    // The reply is let go only now, and the frames give a completion that was left behind the
    // chance to run against the destroyed services and show itself.
    remote().released = true;
    Step(3);
}

}  // namespace
}  // namespace testsupport
