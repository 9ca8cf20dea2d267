#pragma once
// Scripted play: one command per line, game time advancing only through `frames` and `wait`.
// Standard output carries only the dump lines; errors go to standard error with a status:
// 2 for a script that cannot be read or run, 3 for a click with no button to press.
#include <iosfwd>
#include <string>

#include "engine/math/Vector.h"

namespace pellux::app {

class Host;

class ScriptRunner {
  public:
    ScriptRunner(Host& host, std::ostream& out, std::ostream& err);
    // Runs the whole script; at its end (or at `quit`) the run ends as a player closing the window.
    int Run(const std::string& text);
    int64_t framesRun() const { return frames_; }

  private:
    int RunLine(int lineNo, const std::string& line, bool& stop);
    void Frames(int64_t n);
    void Drag(engine::Vector3 from, engine::Vector3 to, int64_t frames);
    int Error(int lineNo, const std::string& what, int status = 2);
    void EnsureStarted();

    Host& host_;
    std::ostream& out_;
    std::ostream& err_;
    bool started_ = false;
    int64_t frames_ = 0;
};

int RunScriptFile(Host& host, const std::string& path);

}  // namespace pellux::app
