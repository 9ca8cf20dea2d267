// The services' script lines in a whole headless run: a base on a loopback server the test starts,
// net-wait, a facade call and what the dump then shows.
#include "tests/support/LoopbackServer.h"  // first: httplib must see no macro of the others

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Host.h"
#include "app/ScriptRunner.h"
#include "engine/core/Log.h"
#include "systems/services/ServicesSettings.h"

namespace {
namespace fs = std::filesystem;

// What one script leaves behind once its host is gone: the runner's status, the output stream
// parsed as one JSON value per line, and the text of the error stream.
struct Run {
    int status;
    std::vector<nlohmann::json> dumps;
    std::string err;
};

// Runs a script in a fresh headless host over its own data directory. The directory is removed
// before and after, so nothing saved by an earlier run is read, and the process id in its name
// keeps test processes running side by side apart.
Run RunScript(const std::string& script) {
    pellux::app::Options o;
    o.headless = true;
    auto dir = fs::temp_directory_path() / ("pellux-services-script-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    o.dataDir = dir.string();
    pellux::app::Host host;
    EXPECT_TRUE(host.Start(o));
    std::ostringstream out, err;
    pellux::app::ScriptRunner runner(host, out, err);
    // Braced initialisers are evaluated left to right, so the script has finished before the error
    // text is read.
    Run r{runner.Run(script), {}, err.str()};
    host.Shutdown();
    std::istringstream lines(out.str());
    // Every output line has to be JSON, since parse throws on anything else.
    for (std::string l; std::getline(lines, l);) r.dumps.push_back(nlohmann::json::parse(l));
    fs::remove_all(dir);
    return r;
}

TEST(ServicesScript, BaseNetWaitBridgeAndDump) {
    testsupport::LoopbackServer server;
    server.http().Get("/geolocation.json", [](const auto&, auto& res) {
        res.set_content(R"({"countryCode": "VN"})", "application/json");
    });
    const std::string record =
        R"({"remoteAds": 1, "timeIntersitialDefault": 30, "firstTime": 0, "countries": [
        {"code": "global", "banner": "ADMOB", "inter": "ADMOB", "reward": "ADMOB", "native": "ADMOB"},
        {"code": "VN", "banner": "APPLOVIN", "inter": "FAN-ADMOB", "reward": "VIREO-ADMOB", "native": ""}]})";
    // The record goes in as a string, not as an object, so dump() escapes its quotes and a reader
    // has to parse twice: the document, then the value under its key.
    const std::string doc = nlohmann::json{{"mobile_ads_android", record}}.dump();
    server.http().Get("/remote-config.json",
                      [doc](const auto&, auto& res) { res.set_content(doc, "application/json"); });
    server.Start();

    // The dump comes before the second services-url, so the refusal that makes the status 2 still
    // leaves one dump to look at.
    auto r = RunScript(
        "services-url " + server.Base() +
        "\nframes 1\nnet-wait 10\nframes 3\nbridge RateGame\nbridge LogLevelComplete 3\nframes 1\ndump\n"
        "services-url " +
        server.Base() + "\n");
    Pellux::Services::ServicesSettings::UseNoNetwork();
    EXPECT_EQ(r.status, 2) << "a base after the first frame is refused";
    EXPECT_NE(r.err.find("services-url must come before the first frame"), std::string::npos) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u) << r.err;
    const auto& s = r.dumps[0]["services"];
    EXPECT_EQ(s["countryCode"], "VN");
    EXPECT_EQ(s["applied"], 1);
    EXPECT_EQ(s["source"], "remote");
    EXPECT_EQ(s["banner"], nlohmann::json::array({"APPLOVIN"}));
    // "FAN-ADMOB" in the country's record becomes two names, in the order written.
    EXPECT_EQ(s["inter"], nlohmann::json::array({"FAN", "ADMOB"}));
    EXPECT_EQ(s["reward"], nlohmann::json::array({"VIREO", "ADMOB"}));
    EXPECT_EQ(s["native"], "ADMOB") << "an empty country value falls back to global";
    EXPECT_EQ(s["opened"], nlohmann::json::array({"market://details?id=com.pellux.numbermerge"}));
    EXPECT_EQ(s["inFlight"], 0);
    EXPECT_TRUE(engine::Log::Contains("script: reward"));
    EXPECT_TRUE(engine::Log::Contains(
        "UrlOpener: headless run, not opening market://details?id=com.pellux.numbermerge"));
}

TEST(ServicesScript, LinesAreCheckedBeforeTheyRun) {
    struct Case {
        std::string script, error;
    };
    // Each script holds a single faulty line, and its error is matched by a fragment, so the rest
    // of the message may change freely.
    const std::vector<Case> cases = {
        {"bridge\n", "bridge OP [ARG]"},
        {"bridge LoadNative\n", "bridge LoadNative N"},
        {"bridge LoadNative x\n", "wants a whole number"},
        {"bridge ShowNative 3\n", "takes nothing"},
        {"bridge Explode\n", "bridge wants RateGame"},
        {"net-wait -1\n", "net-wait wants seconds from 0 to 600"},
        {"services-url\n", "services-url BASE"},
    };
    for (const auto& c : cases) {
        auto r = RunScript(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.script << r.err;
    }
}

}  // namespace
