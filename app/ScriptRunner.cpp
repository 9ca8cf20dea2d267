#include "app/ScriptRunner.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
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
#include "game/controll_game.h"
#include "platform/ads/AdInventory.h"
#include "platform/ads/AdScreen.h"
#include "systems/prefs/PrefKeys.h"

namespace pellux::app {
namespace {
constexpr double kFrame = 1.0 / 60.0;

}  // namespace

ScriptRunner::ScriptRunner(Host& host, std::ostream& out, std::ostream& err)
    : host_(host), out_(out), err_(err) {}

int ScriptRunner::Error(int lineNo, const std::string& what, int status) {
    err_ << "script line " << lineNo << ": " << what << "\n";
    return status;
}

void ScriptRunner::EnsureStarted() {
    if (started_) return;
    started_ = true;
    host_.LoadFirstScene();
}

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
    EnsureStarted();
    auto& input = engine::Input::Get();
    input.QueuePointerDown(from);
    Frames(1);
    if (frames == 0) {
        input.QueuePointerUp(to);
        Frames(1);
        return;
    }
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
    while (!stop && !StopSignal() && std::getline(in, line)) {
        ++lineNo;
        if (int status = RunLine(lineNo, line, stop); status != 0) {
            host_.Quit();
            return status;
        }
    }
    host_.Quit();
    return 0;
}

int ScriptRunner::RunLine(int lineNo, const std::string& line, bool& stop) {
    using script::Integer;
    using script::Number;
    auto w = script::Words(line);
    if (w.empty() || w[0][0] == '#') return 0;
    const std::string& cmd = w[0];
    auto need = [&](size_t lo, size_t hi) { return w.size() >= lo + 1 && w.size() <= hi + 1; };
    auto column = [&](long long& c) {
        auto v = Integer(w[1], 0, 4);
        if (v) c = *v;
        return v.has_value();
    };

    if (cmd == "pref") {
        if (started_) return Error(lineNo, "pref must come before the first frames or wait");
        if (w.size() < 4) return Error(lineNo, "pref KEY int|float|string VALUE");
        // A declared key takes only its declared type; a key of the script's own takes any.
        if (const prefkeys::Declared* d = prefkeys::Find(w[1])) {
            const char* declared = d->type == prefkeys::Type::Int     ? "int"
                                   : d->type == prefkeys::Type::Float ? "float"
                                                                      : "string";
            if (w[2] != declared) return Error(lineNo, w[1] + " is stored as " + declared + ", not " + w[2]);
        }
        // The value is the rest of the line after the type word, spaces inside kept.
        const std::string value = script::RestAfter(line, 3);
        if (w[2] == "int") {
            auto v = Integer(value, INT32_MIN, INT32_MAX);
            if (!v) return Error(lineNo, "not an int from -2147483648 to 2147483647: " + value);
            engine::PlayerPrefs::SetInt(w[1], static_cast<int>(*v));
        } else if (w[2] == "float") {
            auto v = Number(value, -FLT_MAX, FLT_MAX);
            if (!v) return Error(lineNo, "not a finite float: " + value);
            engine::PlayerPrefs::SetFloat(w[1], static_cast<float>(*v));
        } else if (w[2] == "string") {
            engine::PlayerPrefs::SetString(w[1], value);
        } else {
            return Error(lineNo, "pref type must be int, float or string");
        }
        return 0;
    }
    if (cmd == "frames") {
        if (!need(1, 1)) return Error(lineNo, "frames N");
        auto n = Integer(w[1], 0, script::kMaxFrames);
        if (!n)
            return Error(lineNo, "frames N wants a whole number from 0 to " +
                                     std::to_string(script::kMaxFrames) + ", got " + w[1]);
        Frames(*n);
        return 0;
    }
    if (cmd == "wait") {
        if (!need(1, 1)) return Error(lineNo, "wait SECONDS");
        auto s = Number(w[1], 0, script::kMaxSeconds);
        if (!s) return Error(lineNo, "wait SECONDS wants a number from 0 to 86400, got " + w[1]);
        Frames(static_cast<int64_t>(std::ceil(*s * 60 - 1e-9)));
        return 0;
    }
    if (cmd == "down" || cmd == "up" || cmd == "tap") {
        long long c;
        if (!need(1, 1) || !column(c)) return Error(lineNo, cmd + " C with C from 0 to 4");
        EnsureStarted();
        auto* area = probe::TapArea(static_cast<int>(c));
        if (!area) return Error(lineNo, "the play scene has no tap area for column " + w[1]);
        auto& input = engine::Input::Get();
        if (cmd == "up") {
            input.QueueUpOn(area);
        } else {
            input.QueueDownOn(area);
            if (cmd == "tap") {
                Frames(1);
                if (auto* again = probe::TapArea(static_cast<int>(c))) input.QueueUpOn(again);
            }
        }
        return 0;
    }
    if (cmd == "drag") {
        // Points far off any screen are a mistake, and must fit a float.
        constexpr double kMaxPixel = 1e6;
        double c[4];
        std::optional<long long> n;
        bool ok = need(5, 5) && (n = Integer(w[5], 0, script::kMaxFrames));
        for (int i = 0; ok && i < 4; ++i) {
            auto v = Number(w[1 + i], -kMaxPixel, kMaxPixel);
            ok = v.has_value();
            if (ok) c[i] = *v;
        }
        if (!ok)
            return Error(lineNo,
                         "drag X0 Y0 X1 Y1 FRAMES (output pixels within a million, FRAMES from 0 to " +
                             std::to_string(script::kMaxFrames) + ")");
        Drag(engine::Vector3(static_cast<float>(c[0]), static_cast<float>(c[1])),
             engine::Vector3(static_cast<float>(c[2]), static_cast<float>(c[3])), *n);
        return 0;
    }
    if (cmd == "key") {
        if (!need(1, 1)) return Error(lineNo, "key K");
        auto k = engine::Input::KeyFromName(w[1]);
        if (k == engine::KeyCode::None) return Error(lineNo, "unknown key " + w[1]);
        engine::Input::Get().QueueKey(k);
        return 0;
    }
    if (cmd == "click") {
        if (!need(1, 2)) return Error(lineNo, "click HANDLER [ARG]");
        int a = 0;
        if (w.size() == 3) {
            auto arg = Integer(w[2], INT32_MIN, INT32_MAX);
            if (!arg)
                return Error(lineNo, "click ARG wants an int from -2147483648 to 2147483647, got " + w[2]);
            a = static_cast<int>(*arg);
        }
        if (!ClickBound(w[1], w.size() == 3 ? &a : nullptr))
            return Error(
                lineNo,
                "no active and interactable button is bound to " + w[1] + (w.size() == 3 ? " " + w[2] : ""),
                3);
        return 0;
    }
    if (cmd == "pause" || cmd == "resume") {
        if (!need(0, 0)) return Error(lineNo, cmd + " takes nothing");
        auto& world = engine::World::Get();
        bool paused = cmd == "pause";
        if (world.applicationPaused() != paused) world.SetApplicationPause(paused);
        return 0;
    }
    if (cmd == "ads") {
        if (!need(3, 3)) return Error(lineNo, "ads NETWORK FORMAT MODE");
        if (!platform::ads::AdInventory::Get().SetMode(w[1], w[2], w[3]))
            return Error(
                lineNo,
                "ads wants ADMOB|APPLOVIN|FAN|VIREO banner|inter|reward|native fill|nofill|fail-show");
        return 0;
    }
    if (cmd == "gold") {
        long long c;
        if (!need(1, 1) || !column(c)) return Error(lineNo, "gold C with C from 0 to 4");
        controll_game::goldColumn = static_cast<int>(c);
        return 0;
    }
    if (cmd == "online") {
        if (!need(1, 1) || (w[1] != "yes" && w[1] != "no")) return Error(lineNo, "online yes|no");
        engine::Network::SetReachabilityOverride(w[1] == "yes");
        return 0;
    }
    if (cmd == "ad-watch" || cmd == "ad-close") {
        auto& screen = platform::ads::AdScreen::Get();
        bool done = cmd == "ad-watch" ? screen.Watch() : screen.CloseNow();
        if (!done) return Error(lineNo, "no full-screen ad is on screen", 3);
        return 0;
    }
    if (cmd == "dump") {
        out_ << DumpText() << "\n" << std::flush;
        return 0;
    }
    if (cmd == "dump-object") {
        // The name is the rest of the line: object names hold spaces.
        std::string name = line.substr(line.find("dump-object") + 11);
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t\r") + 1);
        if (name.empty()) return Error(lineNo, "dump-object NAME");
        auto state = DumpObjectText(name);
        if (!state) return Error(lineNo, "no scene object is named " + name, 3);
        out_ << *state << "\n" << std::flush;
        return 0;
    }
    if (cmd == "dump-prefs") {
        out_ << DumpPrefsText() << "\n" << std::flush;
        return 0;
    }
    if (cmd == "screenshot") {
        if (!need(1, 1)) return Error(lineNo, "screenshot FILE");
        if (!host_.Screenshot(w[1])) return Error(lineNo, "could not write " + w[1]);
        return 0;
    }
    if (cmd == "quit") {
        stop = true;
        return 0;
    }
    if (auto problem = RunServicesLine(w, started_, [this] { EnsureStarted(); })) {
        if (!problem->empty()) return Error(lineNo, *problem);
        return 0;
    }
    return Error(lineNo, "unknown command '" + cmd + "'");
}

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
