#pragma once
// A running game asked where it is: SIGUSR1 makes its next frame log its state (the script's
// `dump` JSON) as a "pellux: state" line. Tests of whole processes wait on that state, with a
// generous limit, instead of sleeping a fixed time that a busy machine overruns.
#include <signal.h>
#include <sys/types.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// The states in the log so far, whole lines only (a long one may be read while it is written).
inline std::vector<std::string> LoggedStates(const std::filesystem::path& log) {
    const std::string mark = "pellux: state ";
    std::ifstream in(log, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const size_t end = text.rfind('\n');
    text.erase(end == std::string::npos ? 0 : end + 1);
    std::vector<std::string> found;
    std::istringstream whole(text);
    for (std::string line; std::getline(whole, line);)
        if (line.rfind(mark, 0) == 0) found.push_back(line.substr(mark.size()));
    return found;
}

// The game's state, or null when it gave none within 20 s. Only for a game that has started
// (its data directory's store exists, or its window is up): until the program installs its
// handler, SIGUSR1 ends it.
inline nlohmann::json AskState(pid_t game, const std::filesystem::path& log) {
    const size_t before = LoggedStates(log).size();
    kill(game, SIGUSR1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto now = LoggedStates(log);
        if (now.size() > before) return nlohmann::json::parse(now.back(), nullptr, false);
    }
    return nullptr;
}

// Asks until `ready` holds for a state, for at most 90 s: on a machine busy with builds, or
// under the sanitizers, the game gets there late, but it gets there. `last` gets the last state
// (for the failure's message).
inline bool WaitForState(pid_t game, const std::filesystem::path& log,
                         const std::function<bool(const nlohmann::json&)>& ready,
                         nlohmann::json* last = nullptr) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    nlohmann::json state;
    bool met = false;
    do {
        state = AskState(game, log);
        met = state.is_object() && ready(state);
        if (!met) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (!met && std::chrono::steady_clock::now() < end);
    if (last) *last = state;
    return met;
}

}  // namespace testsupport
