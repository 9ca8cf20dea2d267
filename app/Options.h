#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace pellux::app {

struct Options {
    bool headless = false;
    std::string dataDir;
    std::optional<uint32_t> seed;
    std::optional<int64_t> frames;
    std::string screenshot;
    std::string logFile;
    std::string script;
    std::string now;  // YYYY-MM-DDTHH:MM:SS, the local time the run starts at
    bool autoplay = false;
    bool dumpFrames = false;  // autoplay: the game's state after every frame
    bool model = false;       // autoplay on the plain board alone: no scene, no window, no store
    int games = 1;
    int width = 540;
    int height = 960;
    bool sizeGiven = false;  // --width or --height: the window opens at that size, not the remembered one
    bool verbose = false;
    bool developer = false;                // the play scene answers the developer keys
    bool draw = false;                     // headless: draw every frame offscreen, as a window does
    bool exitAfterFirstPlayFrame = false;  // headless: quit once the play scene's first frame is drawn
    std::string frameTimes;                // write each frame's interval (ms) and whether it presented here
    std::string servicesUrl;               // base of the geolocation and remote-configuration documents
    std::string checkRecord;               // check this configuration record, print its problems, exit
};

// Parses the command line; returns an exit status when the program should stop at once.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

}  // namespace pellux::app
