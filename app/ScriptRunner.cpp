/*
 * Runs a script against a Host one line at a time. Run splits the text, RunLine looks the first
 * word up in the Commands table, and a word with no row there goes on to RunServicesLine. Game
 * frames are run only by Frames, in fixed steps. The first scene is loaded late, by EnsureStarted,
 * which leaves room for pref lines before it; after that they are refused. A handler returns 0 to
 * go on, and any other status ends the script and becomes the result of Run, which quits the host
 * either way.
 */
#include "app/ScriptRunner.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameProbe.h"
#include "app/Host.h"
#include "app/PromoProbe.h"
#include "app/ScriptParse.h"
#include "app/ServicesScript.h"
#include "app/StopSignal.h"
#include "app/TestSurface.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/net/Network.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerDispatch.h"
#include "game/controll_game.h"
#include "platform/ads/AdInventory.h"
#include "platform/ads/AdScreen.h"
#include "systems/prefs/PrefKeys.h"

namespace pellux::app {
namespace {
// A fixed step, whatever real time a frame takes, so the same script gives the same game time: 90
// frames are 1.5 s.
constexpr double kFrame = 1.0 / 60.0;

}  // namespace

// Only references are kept, so the host and both streams must outlive the runner.
ScriptRunner::ScriptRunner(Host& host, std::ostream& out, std::ostream& err)
    : host_(host), out_(out), err_(err) {}

// Hands back the status it was given, so a handler can report and fail in one return statement.
// Callers pass 3 when the line is well formed but finds nothing to act on.
int ScriptRunner::Error(int lineNo, const std::string& what, int status) {
    err_ << "script line " << lineNo << ": " << what << "\n";
    return status;
}

// Loads the first scene at most once. The flag it sets is also what makes later pref and
// services-url lines fail.
void ScriptRunner::EnsureStarted() {
    if (started_) return;
    started_ = true;
    host_.LoadFirstScene();
}

// Loads the scene even for n = 0, so `frames 0` starts the game without advancing it. The stop
// signal is tested before each frame, so a long run can be interrupted, and frames_ counts only
// the frames really run.
void ScriptRunner::Frames(int64_t n) {
    EnsureStarted();
    for (int64_t i = 0; i < n && !StopSignal(); ++i) {
        host_.Frame(kFrame);
        ++frames_;
    }
}

// Down at `from`, then one move a frame in equal steps, the last one with the up at `to`: the
// pointer path a window drag takes.
void ScriptRunner::Drag(engine::Vector3 from, engine::Vector3 to, int64_t frames) {
    // Without this call the first Frames below would load the scene only after the press had been
    // queued.
    EnsureStarted();
    auto& input = engine::Input::Get();
    input.QueuePointerDown(from);
    Frames(1);
    // With 0 frames the loop below would not run at all and the up would never be queued, so this
    // case releases at `to` with no moves.
    if (frames == 0) {
        input.QueuePointerUp(to);
        Frames(1);
        return;
    }
    // The drag takes frames + 1 frames in all. From x = 100 to 400 in 3 frames, the press has its
    // own frame, then the moves go to 200, 300 and 400, and the up is queued in the same frame as
    // the last move.
    for (int64_t i = 1; i <= frames && !StopSignal(); ++i) {
        input.QueuePointerMove(
            engine::Vector3::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(frames)));
        if (i == frames) input.QueuePointerUp(to);
        Frames(1);
    }
}

int ScriptRunner::Run(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool stop = false;
    // A quit line and a stop signal both leave the loop the normal way, so the run ends with
    // status 0.
    while (!stop && !StopSignal() && std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in an error matches the line in
        // the file.
        ++lineNo;
        if (int status = RunLine(lineNo, line, stop); status != 0) {
            host_.Quit();
            return status;
        }
    }
    host_.Quit();
    return 0;
}

// One line being run: its number, its text and its words.
struct ScriptRunner::Line {
    int no;
    // The text and the words belong to RunLine and its caller, so a Line is valid only while its
    // handler runs.
    const std::string& text;
    const std::vector<std::string>& w;
    // Refers to the loop flag in Run. Being a reference, it can be set through the const Line that
    // handlers receive.
    bool& stop;
    // RunLine returns early when there are no words, so w[0] exists in every Line it builds.
    const std::string& cmd() const { return w[0]; }
    // lo to hi words after the command.
    bool Need(size_t lo, size_t hi) const { return w.size() >= lo + 1 && w.size() <= hi + 1; }
    // The first word after the command as a column, 0 to 4.
    std::optional<long long> Column() const { return script::Integer(w[1], 0, 4); }
};

const std::vector<ScriptRunner::Command>& ScriptRunner::Commands() {
    // Built once, on the first call. Names that share a member, such as down, up and tap, are told
    // apart inside it by cmd().
    static const std::vector<Command> commands = {
        {"pref", &ScriptRunner::Pref},
        {"frames", &ScriptRunner::FramesCommand},
        {"wait", &ScriptRunner::Wait},
        {"down", &ScriptRunner::Pointer},
        {"up", &ScriptRunner::Pointer},
        {"tap", &ScriptRunner::Pointer},
        {"drag", &ScriptRunner::DragCommand},
        {"key", &ScriptRunner::Key},
        {"click", &ScriptRunner::Click},
        {"pause", &ScriptRunner::PauseOrResume},
        {"resume", &ScriptRunner::PauseOrResume},
        {"ads", &ScriptRunner::Ads},
        {"gold", &ScriptRunner::Gold},
        {"online", &ScriptRunner::Online},
        {"ad-watch", &ScriptRunner::AdScreen},
        {"ad-close", &ScriptRunner::AdScreen},
        {"dump", &ScriptRunner::Dump},
        {"dump-object", &ScriptRunner::DumpObject},
        {"dump-prefs", &ScriptRunner::DumpPrefs},
        {"screenshot", &ScriptRunner::Screenshot},
        {"quit", &ScriptRunner::Quit},
    };
    return commands;
}

int ScriptRunner::RunLine(int lineNo, const std::string& line, bool& stop) {
    auto w = script::Words(line);
    // A '#' starts a comment only at the first word. In `frames 10 # ten` it is an ordinary word,
    // and the line fails the word count of frames.
    if (w.empty() || w[0][0] == '#') return 0;
    const Line l{lineNo, line, w, stop};
    for (const auto& [name, run] : Commands())
        if (w[0] == name) return (this->*run)(l);
    // The services' commands are read in ServicesScript.
    if (auto problem = RunServicesLine(w, started_, [this] { EnsureStarted(); })) {
        if (!problem->empty()) return Error(lineNo, *problem);
        return 0;
    }
    return Error(lineNo, "unknown command '" + w[0] + "'");
}

int ScriptRunner::Pref(const Line& l) {
    if (started_) return Error(l.no, "pref must come before the first frames or wait");
    // Four words are the least, so an empty string cannot be stored this way: `pref KEY string` is
    // refused.
    if (l.w.size() < 4) return Error(l.no, "pref KEY int|float|string VALUE");
    // A declared key takes only its declared type; a key of the script's own takes any.
    if (const prefkeys::Declared* d = prefkeys::Find(l.w[1])) {
        const char* declared = d->type == prefkeys::Type::Int     ? "int"
                               : d->type == prefkeys::Type::Float ? "float"
                                                                  : "string";
        if (l.w[2] != declared) return Error(l.no, l.w[1] + " is stored as " + declared + ", not " + l.w[2]);
    }
    // The value is the rest of the line after the type word, spaces inside kept.
    const std::string value = script::RestAfter(l.text, 3);
    // Numbers are parsed from the whole rest of the line, not from one word, so `pref KEY int 5 6`
    // hands "5 6" to Integer and is refused rather than stored as 5.
    if (l.w[2] == "int") {
        auto v = script::Integer(value, INT32_MIN, INT32_MAX);
        if (!v) return Error(l.no, "not an int from -2147483648 to 2147483647: " + value);
        engine::PlayerPrefs::SetInt(l.w[1], static_cast<int>(*v));
    } else if (l.w[2] == "float") {
        // The limits are those of float, so the narrowing cast below cannot overflow.
        auto v = script::Number(value, -FLT_MAX, FLT_MAX);
        if (!v) return Error(l.no, "not a finite float: " + value);
        engine::PlayerPrefs::SetFloat(l.w[1], static_cast<float>(*v));
    } else if (l.w[2] == "string") {
        engine::PlayerPrefs::SetString(l.w[1], value);
    } else {
        return Error(l.no, "pref type must be int, float or string");
    }
    return 0;
}

int ScriptRunner::FramesCommand(const Line& l) {
    if (!l.Need(1, 1)) return Error(l.no, "frames N");
    // kMaxFrames is 60 * 60 * 60 * 24 = 5184000, a day at 60 frames a second.
    auto n = script::Integer(l.w[1], 0, script::kMaxFrames);
    if (!n)
        return Error(l.no, "frames N wants a whole number from 0 to " + std::to_string(script::kMaxFrames) +
                               ", got " + l.w[1]);
    Frames(*n);
    return 0;
}

int ScriptRunner::Wait(const Line& l) {
    if (!l.Need(1, 1)) return Error(l.no, "wait SECONDS");
    auto s = script::Number(l.w[1], 0, script::kMaxSeconds);
    if (!s) return Error(l.no, "wait SECONDS wants a number from 0 to 86400, got " + l.w[1]);
    // Rounds up, so at least the asked time passes: 0.5 s gives 30 frames and 0.01 s gives 1 (0.6
    // rounded up). The 1e-9 keeps a product that lands a hair above a whole number from costing an
    // extra frame, and 0 s still gives 0 frames.
    Frames(static_cast<int64_t>(std::ceil(*s * 60 - 1e-9)));
    return 0;
}

int ScriptRunner::Pointer(const Line& l) {
    // Need must come first because Column reads w[1], which a bare `tap` does not have. A wrong
    // word count and a bad column then share one message.
    const std::optional<long long> c = l.Need(1, 1) ? l.Column() : std::nullopt;
    if (!c) return Error(l.no, l.cmd() + " C with C from 0 to 4");
    EnsureStarted();
    auto* area = probe::TapArea(static_cast<int>(*c));
    if (!area) return Error(l.no, "the play scene has no tap area for column " + l.w[1]);
    auto& pointer = engine::PointerDispatch::Get();
    if (l.cmd() == "up") {
        pointer.QueueUpOn(area);
    } else {
        pointer.QueueDownOn(area);
        if (l.cmd() == "tap") {
            // A tap puts one frame between the down and the up. The area is looked up again
            // afterwards, since that frame may have changed the scene and the old pointer may no
            // longer hold; if there is none now, no up is queued. No frame is run after the up, so
            // a script has to advance with a later line.
            Frames(1);
            if (auto* again = probe::TapArea(static_cast<int>(*c))) pointer.QueueUpOn(again);
        }
    }
    return 0;
}

int ScriptRunner::DragCommand(const Line& l) {
    // Points far off any screen are a mistake, and must fit a float.
    constexpr double kMaxPixel = 1e6;
    double c[4];
    std::optional<long long> n;
    // The word count is checked before w[5] is read, and the loop stops at the first bad number,
    // so `c` and `n` are used below only when all five values were parsed.
    bool ok = l.Need(5, 5) && (n = script::Integer(l.w[5], 0, script::kMaxFrames));
    for (int i = 0; ok && i < 4; ++i) {
        auto v = script::Number(l.w[1 + i], -kMaxPixel, kMaxPixel);
        ok = v.has_value();
        if (ok) c[i] = *v;
    }
    if (!ok)
        return Error(l.no, "drag X0 Y0 X1 Y1 FRAMES (output pixels within a million, FRAMES from 0 to " +
                               std::to_string(script::kMaxFrames) + ")");
    Drag(engine::Vector3(static_cast<float>(c[0]), static_cast<float>(c[1])),
         engine::Vector3(static_cast<float>(c[2]), static_cast<float>(c[3])), *n);
    return 0;
}

int ScriptRunner::Key(const Line& l) {
    if (!l.Need(1, 1)) return Error(l.no, "key K");
    auto k = engine::Input::KeyFromName(l.w[1]);
    if (k == engine::KeyCode::None) return Error(l.no, "unknown key " + l.w[1]);
    // Only queues the key: this line neither loads the scene nor runs a frame.
    engine::Input::Get().QueueKey(k);
    return 0;
}

int ScriptRunner::Click(const Line& l) {
    if (!l.Need(1, 2)) return Error(l.no, "click HANDLER [ARG]");
    int a = 0;
    if (l.w.size() == 3) {
        auto arg = script::Integer(l.w[2], INT32_MIN, INT32_MAX);
        if (!arg) return Error(l.no, "click ARG wants an int from -2147483648 to 2147483647, got " + l.w[2]);
        a = static_cast<int>(*arg);
    }
    // Without ARG a null pointer is passed on, which keeps `click H` distinct from `click H 0`.
    if (!ClickBound(l.w[1], l.w.size() == 3 ? &a : nullptr))
        return Error(
            l.no,
            "no active and interactable button is bound to " + l.w[1] + (l.w.size() == 3 ? " " + l.w[2] : ""),
            3);
    return 0;
}

int ScriptRunner::PauseOrResume(const Line& l) {
    if (!l.Need(0, 0)) return Error(l.no, l.cmd() + " takes nothing");
    auto& world = engine::World::Get();
    bool paused = l.cmd() == "pause";
    // The world is told only of a change, so a second `pause` in a row does nothing.
    if (world.applicationPaused() != paused) world.SetApplicationPause(paused);
    return 0;
}

int ScriptRunner::Ads(const Line& l) {
    if (!l.Need(3, 3)) return Error(l.no, "ads NETWORK FORMAT MODE");
    // One message covers all three words, because SetMode only tells whether it accepted the
    // combination.
    if (!platform::ads::AdInventory::Get().SetMode(l.w[1], l.w[2], l.w[3]))
        return Error(l.no,
                     "ads wants ADMOB|APPLOVIN|FAN|VIREO banner|inter|reward|native fill|nofill|fail-show");
    return 0;
}

int ScriptRunner::Gold(const Line& l) {
    const std::optional<long long> c = l.Need(1, 1) ? l.Column() : std::nullopt;
    if (!c) return Error(l.no, "gold C with C from 0 to 4");
    controll_game::goldColumn = static_cast<int>(*c);
    return 0;
}

int ScriptRunner::Online(const Line& l) {
    if (!l.Need(1, 1) || (l.w[1] != "yes" && l.w[1] != "no")) return Error(l.no, "online yes|no");
    engine::Network::SetReachabilityOverride(l.w[1] == "yes");
    return 0;
}

int ScriptRunner::AdScreen(const Line& l) {
    auto& screen = platform::ads::AdScreen::Get();
    // Both commands need an ad that is showing; otherwise the line fails with 3, like a click
    // without a button.
    bool done = l.cmd() == "ad-watch" ? screen.Watch() : screen.CloseNow();
    if (!done) return Error(l.no, "no full-screen ad is on screen", 3);
    return 0;
}

int ScriptRunner::Dump(const Line&) {
    // Flushed at once, so a program reading the output through a pipe gets the line while the run
    // goes on.
    out_ << DumpText() << "\n" << std::flush;
    return 0;
}

int ScriptRunner::DumpObject(const Line& l) {
    // The name is the rest of the line: object names hold spaces.
    std::string name = l.text.substr(l.text.find("dump-object") + 11);
    name.erase(0, name.find_first_not_of(" \t"));
    // Also drops the \r of a script with CRLF line ends. If only blanks remain, find_last_not_of
    // gives npos, npos + 1 wraps to 0 and the whole name is erased, which the check below reports.
    name.erase(name.find_last_not_of(" \t\r") + 1);
    if (name.empty()) return Error(l.no, "dump-object NAME");
    auto state = DumpObjectText(name);
    if (!state) return Error(l.no, "no scene object is named " + name, 3);
    out_ << *state << "\n" << std::flush;
    return 0;
}

int ScriptRunner::DumpPrefs(const Line&) {
    out_ << DumpPrefsText() << "\n" << std::flush;
    return 0;
}

int ScriptRunner::Screenshot(const Line& l) {
    // The file name is a single word, so a path with blanks in it is refused here.
    if (!l.Need(1, 1)) return Error(l.no, "screenshot FILE");
    if (!host_.Screenshot(l.w[1])) return Error(l.no, "could not write " + l.w[1]);
    return 0;
}

int ScriptRunner::Quit(const Line& l) {
    // Only raises the flag; Run leaves its loop after this line and quits the host itself.
    l.stop = true;
    return 0;
}

// The script is read whole before its first line runs. If it cannot be opened, the host is not
// touched, not even to quit it.
int RunScriptFile(Host& host, const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "pellux: cannot read the script " << path << "\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    ScriptRunner runner(host, std::cout, std::cerr);
    return runner.Run(text.str());
}

}  // namespace pellux::app
