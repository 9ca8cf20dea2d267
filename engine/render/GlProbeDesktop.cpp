#include <dlfcn.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "engine/render/GlProbe.h"

namespace engine {
namespace {
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
constexpr size_t kMaxAnswer = 512;
int readEnd = -1;
pid_t child = -1;

// The GL_RENDERER of a GLX context on the X display, current on a pbuffer: no window is made,
// so nothing that lists the display's windows (a window manager, xdotool) sees one come and go.
// The libraries are opened by name, as SDL opens them; the few calls are declared here.
std::string AskGlx() {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!x11 || !gl) return "";
    using OpenDisplay = void* (*)(const char*);
    using DefaultScreen = int (*)(void*);
    using ChooseFBConfig = void** (*)(void*, int, const int*, int*);
    using CreatePbuffer = unsigned long (*)(void*, void*, const int*);
    using CreateNewContext = void* (*)(void*, void*, int, void*, int);
    using MakeContextCurrent = int (*)(void*, unsigned long, unsigned long, void*);
    using GetString = const unsigned char* (*)(unsigned);
    auto openDisplay = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
    auto defaultScreen = reinterpret_cast<DefaultScreen>(dlsym(x11, "XDefaultScreen"));
    auto chooseFBConfig = reinterpret_cast<ChooseFBConfig>(dlsym(gl, "glXChooseFBConfig"));
    auto createPbuffer = reinterpret_cast<CreatePbuffer>(dlsym(gl, "glXCreatePbuffer"));
    auto createNewContext = reinterpret_cast<CreateNewContext>(dlsym(gl, "glXCreateNewContext"));
    auto makeCurrent = reinterpret_cast<MakeContextCurrent>(dlsym(gl, "glXMakeContextCurrent"));
    auto getString = reinterpret_cast<GetString>(dlsym(gl, "glGetString"));
    if (!openDisplay || !defaultScreen || !chooseFBConfig || !createPbuffer || !createNewContext ||
        !makeCurrent || !getString)
        return "";
    void* display = openDisplay(nullptr);
    if (!display) return "";
    constexpr int kDrawableType = 0x8010, kPbufferBit = 0x4, kRenderType = 0x8011, kRgbaBit = 0x1;
    constexpr int kPbufferWidth = 0x8041, kPbufferHeight = 0x8040, kRgbaType = 0x8014;
    const int wanted[] = {kDrawableType, kPbufferBit, kRenderType, kRgbaBit, 0};
    int n = 0;
    void** configs = chooseFBConfig(display, defaultScreen(display), wanted, &n);
    if (!configs || n <= 0) return "";
    const int size[] = {kPbufferWidth, 1, kPbufferHeight, 1, 0};
    const unsigned long pbuffer = createPbuffer(display, configs[0], size);
    void* context = createNewContext(display, configs[0], kRgbaType, nullptr, 1);
    if (!pbuffer || !context || !makeCurrent(display, pbuffer, pbuffer, context)) return "";
    const unsigned char* s = getString(kGlRenderer);
    return s ? reinterpret_cast<const char*>(s) : "";
}

// In the child: the answer down the pipe, then out without touching anything of the parent's.
[[noreturn]] void Probe(int out) {
    std::string answer = AskGlx();
    if (answer.size() > kMaxAnswer) answer.resize(kMaxAnswer);
    const ssize_t n = write(out, answer.data(), answer.size());
    (void)n;
    _exit(0);
}
}  // namespace

void GlProbe::Start() {
    if (child > 0) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    child = fork();
    if (child == 0) {
        close(fds[0]);
        Probe(fds[1]);
    }
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        return;
    }
    readEnd = fds[0];
}

std::optional<std::string> GlProbe::Answer(int timeoutMs) {
    if (readEnd < 0) return std::nullopt;
    std::string got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool closed = false;
    while (!closed && got.size() <= kMaxAnswer) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{readEnd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buf[256];
        const ssize_t n = read(readEnd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            closed = true;
        else
            got.append(buf, static_cast<size_t>(n));
    }
    close(readEnd);
    readEnd = -1;
    // A child that hangs in a driver is not waited for.
    if (!closed) kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    child = -1;
    // No GLX here (Wayland, no driver): the caller makes its renderer as it would have.
    if (!closed || got.empty()) return std::nullopt;
    return got;
}

}  // namespace engine
