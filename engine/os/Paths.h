#pragma once
// Where the program keeps what it remembers (the preference store, the day file) and what it can lose
// (downloads, screenshots). Defaults follow the XDG base directories; --data-dir moves both.
#include <filesystem>
#include <string>

namespace engine {

class Paths {
  public:
    // The folder name under the XDG directories ("APP" below); the app sets it before the first
    // path is asked for. Unset, it is the program's file name.
    static void SetAppName(const std::string& name);

    // $XDG_DATA_HOME/APP, else $HOME/.local/share/APP; the data dir when one is set.
    static std::filesystem::path persistentDataPath();
    // $XDG_CACHE_HOME/APP, else $HOME/.cache/APP; <data dir>/cache when a data dir is set.
    static std::filesystem::path temporaryCachePath();

    // The program's --data-dir. A relative dir is taken from the current directory now; an empty one
    // goes back to the defaults.
    static void SetDataDir(const std::filesystem::path& dir);
    // Back to the XDG defaults (for tests).
    static void Reset();

    // Both getters create their directory when it is missing and return the path even when that
    // fails: the failure is logged (once per directory) and the caller's own file access then fails
    // the ordinary way.
};

}  // namespace engine
