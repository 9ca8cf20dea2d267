#pragma once
// Scripted play: one command per line, game time advancing only through `frames` and `wait`.
// Standard output carries only the dump lines; errors go to standard error with a status:
// 2 for a script that cannot be read or run, 3 for a click with no button to press.
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace pellux::app {

class Host;

class ScriptRunner {
  public:
    ScriptRunner(Host& host, std::ostream& out, std::ostream& err);
    // Runs the whole script; at its end (or at `quit`) the run ends as a player closing the window.
    int Run(const std::string& text);
    int64_t framesRun() const { return frames_; }

    struct Line;

  private:
    // The commands, by name: a new command is a member below and a row of this table.
    struct Command {
        const char* name;
        int (ScriptRunner::*run)(const Line&);
    };
    static const std::vector<Command>& Commands();
    int RunLine(int lineNo, const std::string& line, bool& stop);
    int Pref(const Line& l);
    int FramesCommand(const Line& l);
    int Wait(const Line& l);
    int Pointer(const Line& l);  // down, up, tap
    int DragCommand(const Line& l);
    int Key(const Line& l);
    int Click(const Line& l);
    int PauseOrResume(const Line& l);
    int Ads(const Line& l);
    int Gold(const Line& l);
    int Online(const Line& l);
    int AdScreen(const Line& l);  // ad-watch, ad-close
    int Dump(const Line& l);
    int DumpObject(const Line& l);
    int DumpPrefs(const Line& l);
    int Screenshot(const Line& l);
    int Quit(const Line& l);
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
