#pragma once
// Runs a script in-process through the headless program, as `pellux --headless --script` does,
// and collects its dump lines.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Host.h"
#include "app/ScriptRunner.h"

namespace testsupport {

// An empty folder of this test process under the temporary directory.
inline std::filesystem::path TempDir(const std::string& tag) {
    auto dir =
        std::filesystem::temp_directory_path() / ("pellux-app-" + std::to_string(::getpid()) + "-" + tag);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

struct Run {
    int status;
    std::vector<nlohmann::json> dumps;
    std::string err;
};

// One launch of the program on the data folder `dataDir`; a second call on the same folder is a
// relaunch.
inline Run RunScriptIn(const std::string& script, const std::filesystem::path& dataDir) {
    pellux::app::Options o;
    o.headless = true;
    o.dataDir = dataDir.string();
    pellux::app::Host host;
    EXPECT_TRUE(host.Start(o));
    std::ostringstream out, err;
    pellux::app::ScriptRunner runner(host, out, err);
    Run r{runner.Run(script), {}, err.str()};
    host.Shutdown();
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) r.dumps.push_back(nlohmann::json::parse(l));
    return r;
}

inline Run RunScript(const std::string& script, const std::string& tag) {
    return RunScriptIn(script, TempDir(tag));
}

}  // namespace testsupport
