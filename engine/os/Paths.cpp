#include "engine/os/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
struct State {
    std::mutex mutex;
    std::optional<fs::path> dataDir;
    std::string appName;
    std::set<fs::path> reported;  // directories whose failure was already logged
};

State& S() {
    static State s;
    return s;
}

// XDG says relative values are invalid and must be ignored.
std::optional<fs::path> XdgVar(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    fs::path p(v);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

// The folder under the XDG directories. Caller holds the mutex.
std::string AppDir() {
    if (!S().appName.empty()) return S().appName;
    // Unnamed: the program's own file name, so two programs never share a store by accident.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return !ec && !exe.filename().empty() ? exe.filename().string() : std::string("app");
}

fs::path Home() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    // No home at all (a bare service account): keep the data somewhere rather than nowhere.
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    return (ec ? fs::path("/tmp") : tmp) / (AppDir() + "-home-" + std::to_string(getuid()));
}

// Caller holds the mutex.
fs::path Ensure(const fs::path& dir, const char* what) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return dir;
    fs::create_directories(dir, ec);
    if (!ec && fs::is_directory(dir, ec)) return dir;
    if (S().reported.insert(dir).second) {
        std::string reason = ec ? ec.message() : "a file of that name is in the way";
        Log::Error(std::string("Paths: could not create the ") + what + " directory " + dir.string() + ": " +
                   reason);
    }
    return dir;
}
}  // namespace

fs::path Paths::persistentDataPath() {
    std::lock_guard lock(S().mutex);
    fs::path dir;
    if (S().dataDir)
        dir = *S().dataDir;
    else if (auto xdg = XdgVar("XDG_DATA_HOME"))
        dir = *xdg / AppDir();
    else
        dir = Home() / ".local" / "share" / AppDir();
    return Ensure(dir, "data");
}

fs::path Paths::temporaryCachePath() {
    std::lock_guard lock(S().mutex);
    fs::path dir;
    if (S().dataDir)
        dir = *S().dataDir / "cache";
    else if (auto xdg = XdgVar("XDG_CACHE_HOME"))
        dir = *xdg / AppDir();
    else
        dir = Home() / ".cache" / AppDir();
    return Ensure(dir, "cache");
}

void Paths::SetAppName(const std::string& name) {
    std::lock_guard lock(S().mutex);
    S().appName = name;
}

void Paths::SetDataDir(const fs::path& dir) {
    std::lock_guard lock(S().mutex);
    if (dir.empty()) {
        S().dataDir.reset();
        return;
    }
    std::error_code ec;
    fs::path abs = fs::absolute(dir, ec);
    fs::path p = (ec ? dir : abs).lexically_normal();
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();  // "DIR/" is DIR
    S().dataDir = p;
}

void Paths::Reset() {
    std::lock_guard lock(S().mutex);
    S().dataDir.reset();
    S().reported.clear();
}

}  // namespace engine
