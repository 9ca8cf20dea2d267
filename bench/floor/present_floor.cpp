// The reference floor for window CPU while things move: the least a program does that shows a
// changing full-window picture at 60 Hz. It opens a window, and every 1/60 s writes new pixels
// into a full-window streaming texture, copies it to the window and presents it, with SDL's
// software renderer drawing into the window's own pixels (the cheapest way to the screen without
// a GPU). It runs for SECONDS, then quits.
//
//   pellux_present_floor SECONDS [WIDTH HEIGHT]
#include <SDL.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
int Fail(const char* what) {
    std::fprintf(stderr, "pellux_present_floor: %s: %s\n", what, SDL_GetError());
    return 1;
}
int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: pellux_present_floor SECONDS [WIDTH HEIGHT]\n");
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    const int w = argc == 4 ? std::atoi(argv[2]) : 540;
    const int h = argc == 4 ? std::atoi(argv[3]) : 960;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL_Init");
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    if (!window) return Fail("SDL_CreateWindow");
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return Fail("SDL_CreateRenderer");
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!t) return Fail("SDL_CreateTexture");

    constexpr int64_t kPeriod = 1000000000LL / 60;
    const int64_t end = NowNs() + static_cast<int64_t>(seconds * 1e9);
    int64_t due = NowNs();
    for (uint32_t frame = 0; NowNs() < end; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return Fail("SDL_LockTexture");
        // A band that moves down the picture over a plain ground: every pixel is written anew.
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
            const uint32_t c = (static_cast<uint32_t>(y) + frame * 4) % static_cast<uint32_t>(h) < 64
                                   ? 0xffe0c060u
                                   : 0xff2b221au;
            for (int x = 0; x < w; ++x) row[x] = c;
        }
        SDL_UnlockTexture(t);
        SDL_RenderCopy(r, t, nullptr, nullptr);
        SDL_RenderPresent(r);
        due += kPeriod;
        const int64_t now = NowNs();
        if (due > now) {
            timespec ts{static_cast<time_t>(due / 1000000000LL), static_cast<long>(due % 1000000000LL)};
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
            }
        } else {
            due = now;
        }
    }
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
