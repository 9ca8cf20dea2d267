/*
 * Turns the command line into an Options value in two passes. CLI11 first writes the arguments
 * straight into the caller's struct and applies the per-option checks; then hand-written checks
 * refuse combinations and values that it was not told about. An engaged result, even 0, tells the
 * caller to stop with that status, and an empty one to go on. Options that were not given keep the
 * values the struct came in with.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include "engine/os/LocalClock.h"

namespace pellux::app {
namespace {
// A day at 60 frames a second; a longer fixed run is a mistake in the number.
constexpr int64_t kMaxFrames = 60LL * 60 * 60 * 24;
}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Pellux: a number-merge puzzle game", "pellux"};
    cli.add_flag("--headless", o.headless, "run without a window or sound device, on a fixed 1/60 s clock");
    auto* dataDirOpt = cli.add_option("--data-dir", o.dataDir,
                                      "keep the preference store, the day file and the caches in DIR");
    // A plain local, copied to the optional field only if the option was given, so that 0 remains
    // a usable seed and an absent one leaves the choice to the run.
    uint32_t seed = 0;
    auto* seedOpt = cli.add_option("--seed", seed, "seed of the game's random source");
    int64_t frames = 0;
    // The range check runs inside the parse: 0 or 5184001 ends there as a parse error, while 1 and
    // 5184000 pass.
    auto* framesOpt = cli.add_option("--frames", frames,
                                     "run N frames (with --autoplay: at most N), then quit as a player would")
                          ->check(CLI::Range(int64_t{1}, kMaxFrames));
    cli.add_option("--screenshot", o.screenshot, "write a PNG of the last frame");
    cli.add_option("--log", o.logFile, "write every log line to FILE");
    cli.add_option("--script", o.script, "play a script of inputs (with --headless)")
        ->check(CLI::ExistingFile);
    cli.add_option("--now", o.now, "local date and time the run starts at, YYYY-MM-DDTHH:MM:SS");
    cli.add_flag("--autoplay", o.autoplay, "let the built-in player play (with --headless)");
    cli.add_option("--games", o.games, "games to autoplay")->check(CLI::PositiveNumber);
    cli.add_flag("--dump-frames", o.dumpFrames,
                 "autoplay: print the game's state (a script's dump line) after every frame");
    cli.add_flag("--model", o.model,
                 "autoplay: play on the plain board alone (no scene, window or store; the board does not "
                 "sink, a game ends when a column overflows)");
    auto* widthOpt =
        cli.add_option("--width", o.width, "output width in pixels")->check(CLI::Range(90, 4320));
    auto* heightOpt =
        cli.add_option("--height", o.height, "output height in pixels")->check(CLI::Range(160, 7680));
    cli.add_flag("--draw", o.draw, "headless: draw every frame offscreen, as a window would");
    cli.add_flag(
        "--exit-after-first-play-frame", o.exitAfterFirstPlayFrame,
        "headless: draw every frame, quit after the play scene's first one and print when it was done "
        "(CLOCK_MONOTONIC); for start-time benchmarks");
    cli.add_option(
        "--frame-times", o.frameTimes,
        "write each frame's interval in ms and whether it presented, one a line (frame pacing benchmarks)");
    cli.add_option("--services-url", o.servicesUrl,
                   "fetch BASE/geolocation.json and BASE/remote-config.json (http or https); without it a "
                   "headless run fetches nothing");
    cli.add_option("--check-record", o.checkRecord,
                   "check a remote-configuration document or record: one line per problem; exit 0 clean, 1 "
                   "with problems, 2 when the file cannot be read");
    cli.add_flag("-v,--verbose", o.verbose, "copy log lines to standard error");
    cli.add_flag("--developer", o.developer,
                 "answer the developer keys Q, A, S, R, C and T in the play scene");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Asking for help also arrives as an exception: exit() prints the text and returns 0,
        // which still stops the program because the optional holds a value.
        return cli.exit(e);
    }
    // An empty directory would quietly fall back to the player's real data.
    if (*dataDirOpt && o.dataDir.empty()) {
        std::fprintf(stderr, "pellux: --data-dir wants a directory, got an empty one\n");
        return 2;
    }
    if (*seedOpt) o.seed = seed;
    // Presence counts, not the value: --width 540 equals the default but still keeps the window
    // from opening at its remembered placement.
    o.sizeGiven = *widthOpt || *heightOpt;
    if (*framesOpt) o.frames = frames;
    // Host::Start parses this text again without looking for failure, so a malformed time has to
    // be stopped here.
    if (!o.now.empty() && !engine::DateTime::ParseIso(o.now)) {
        std::fprintf(stderr, "pellux: --now wants YYYY-MM-DDTHH:MM:SS, got '%s'\n", o.now.c_str());
        return 2;
    }
    // This comes before the --model check, so --model --autoplay without --headless is refused
    // here.
    if ((!o.script.empty() || o.autoplay || o.draw || o.exitAfterFirstPlayFrame) && !o.headless) {
        std::fprintf(
            stderr,
            "pellux: --script, --autoplay, --draw and --exit-after-first-play-frame need --headless\n");
        return 2;
    }
    // o.frames is tested for presence, so even --frames 1 rules out --model; the model run is
    // handed just the number of games and the seed.
    if (o.model && (!o.autoplay || o.dumpFrames || o.frames || !o.screenshot.empty() || o.draw)) {
        std::fprintf(stderr,
                     "pellux: --model goes with --autoplay [--games N] [--seed S] and nothing drawn\n");
        return 2;
    }
    return std::nullopt;
}

}  // namespace pellux::app
