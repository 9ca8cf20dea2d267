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
#include "engine/os/UrlOpener.h"

extern char** environ;

namespace engine {

bool LaunchUrl(const std::string& url, std::function<void(bool opened)> verdict) {
    std::string program = "xdg-open";
    // A desktop has no store app: a store link opens as the store's page in the browser.
    std::string address = UrlOpener::BrowserAddress(url);
    char* argv[] = {program.data(), address.data(), nullptr};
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
        std::thread([pid, shown = PrintableText(address, 300), verdict] {
            int status = 0;
            pid_t waited = 0;
            while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
            }
            const bool opened = waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
                Log::Warning("UrlOpener: xdg-open exited with status " + std::to_string(WEXITSTATUS(status)) +
                             " for " + shown);
            else if (WIFSIGNALED(status))
                Log::Warning("UrlOpener: xdg-open was killed by signal " + std::to_string(WTERMSIG(status)) +
                             " for " + shown);
            if (verdict) verdict(opened);
        }).detach();
    } catch (const std::system_error& e) {
        // The link is on its way, but nobody will hear whether it opened.
        Log::Warning(std::string("UrlOpener: cannot watch xdg-open: ") + e.what());
        if (verdict) verdict(false);
    }
    return true;
}

}  // namespace engine
