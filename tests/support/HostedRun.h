#pragma once
// A headless host kept up across script runs in one test, for tests that look at the engine's
// state between script lines (ScriptRun.h runs one whole launch instead).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/Host.h"
#include "app/ScriptRunner.h"
#include "tests/support/ScriptRun.h"

namespace testsupport {

class HostedRun : public ::testing::Test {
  protected:
    pellux::app::Host host;
    std::ostringstream out, err;
    pellux::app::ScriptRunner runner{host, out, err};

    // A headless launch on a fresh data folder named after `tag`, at the given output size.
    void StartHost(const std::string& tag, int width = 540, int height = 960) {
        pellux::app::Options o;
        o.headless = true;
        o.width = width;
        o.height = height;
        o.dataDir = TempDir(tag).string();
        ASSERT_TRUE(host.Start(o));
    }
    void TearDown() override { host.Shutdown(); }
    void Run(const std::string& script) { ASSERT_EQ(runner.Run(script), 0) << err.str(); }
};

}  // namespace testsupport
