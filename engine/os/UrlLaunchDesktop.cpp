#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/os/UrlLaunch.h"

extern char** environ;

namespace engine {

bool LaunchUrl(const std::string& url) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        if (err == ENOENT)
            Log::Error("UrlOpener: xdg-open is not installed (not found on PATH); cannot open " +
                       PrintableText(url, 300));
        else
            Log::Error("UrlOpener: could not start xdg-open for " + PrintableText(url, 300) + ": " +
                       std::strerror(err));
        return false;
    }
    // xdg-open may wait for the browser it starts; reap it off the main thread so no zombie is left.
    try {
        std::thread([pid, shown = PrintableText(url, 300)] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
                Log::Warning("UrlOpener: xdg-open exited with status " + std::to_string(WEXITSTATUS(status)) +
                             " for " + shown);
            else if (WIFSIGNALED(status))
                Log::Warning("UrlOpener: xdg-open was killed by signal " + std::to_string(WTERMSIG(status)) +
                             " for " + shown);
        }).detach();
    } catch (const std::system_error& e) {
        // The link is on its way; only the exit status goes unreported.
        Log::Warning(std::string("UrlOpener: cannot watch xdg-open: ") + e.what());
    }
    return true;
}

}  // namespace engine
