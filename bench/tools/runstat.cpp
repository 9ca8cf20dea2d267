// Runs one command and reports what it cost, as key=value on one line:
//   wall_ms user_s sys_s cpu_s maxrss_kb status [frame_ms]
// frame_ms is from just before the start of the command to the CLOCK_MONOTONIC stamp the command
// printed as "monotonic_ns=N" (the game's first play frame, the floor's frame): start time without
// the shutdown. The command's standard output goes to FILE (-o) or nowhere.
//
//   pellux_runstat [-o FILE] -- COMMAND [ARGS...]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

extern char** environ;

namespace {
int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}
double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
    const char* outPath = nullptr;
    int i = 1;
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            outPath = argv[++i];
        } else if (std::strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        } else {
            break;
        }
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: pellux_runstat [-o FILE] -- COMMAND [ARGS...]\n");
        return 2;
    }
    FILE* out = nullptr;
    if (outPath && !(out = std::fopen(outPath, "w"))) {
        std::perror(outPath);
        return 2;
    }
    int pipeFd[2];
    if (pipe(pipeFd) != 0) {
        std::perror("pipe");
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFd[1]);

    const int64_t start = NowNs();
    pid_t pid = 0;
    int err = posix_spawnp(&pid, argv[i], &actions, nullptr, argv + i, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFd[1]);
    if (err != 0) {
        std::fprintf(stderr, "pellux_runstat: cannot start %s: %s\n", argv[i], std::strerror(err));
        return 2;
    }

    // The stamp line may arrive split across reads; lines are put together first.
    int64_t stamp = -1;
    std::string line;
    char buf[4096];
    ssize_t n;
    while ((n = read(pipeFd[0], buf, sizeof buf)) > 0) {
        if (out) std::fwrite(buf, 1, static_cast<size_t>(n), out);
        for (ssize_t k = 0; k < n; ++k) {
            if (buf[k] != '\n') {
                line += buf[k];
                continue;
            }
            if (auto at = line.find("monotonic_ns="); at != std::string::npos && stamp < 0)
                stamp = std::strtoll(line.c_str() + at + 13, nullptr, 10);
            line.clear();
        }
    }
    close(pipeFd[0]);
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) != pid) {
        std::perror("wait4");
        return 2;
    }
    const int64_t end = NowNs();
    if (out) std::fclose(out);
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    double user = Seconds(use.ru_utime), sys = Seconds(use.ru_stime);
    std::printf("wall_ms=%.3f user_s=%.4f sys_s=%.4f cpu_s=%.4f maxrss_kb=%ld status=%d", (end - start) / 1e6,
                user, sys, user + sys, use.ru_maxrss, code);
    if (stamp >= 0) std::printf(" frame_ms=%.3f", (stamp - start) / 1e6);
    std::printf("\n");
    return code;
}
