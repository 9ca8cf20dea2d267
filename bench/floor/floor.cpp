// The reference floor for start time and memory: the least an SDL2 game does before its first
// frame. It opens a window, loads one font and one texture, draws one frame and says when
// (CLOCK_MONOTONIC, shared with the launcher that started it), then quits.
//
//   pellux_floor PNG FONT [WIDTH HEIGHT]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
int Fail(const char* what, const char* why) {
    std::fprintf(stderr, "pellux_floor: %s: %s\n", what, why);
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: pellux_floor PNG FONT [WIDTH HEIGHT]\n");
        return 2;
    }
    const int w = argc == 5 ? std::atoi(argv[3]) : 540;
    const int h = argc == 5 ? std::atoi(argv[4]) : 960;
    // Software drawing into the window's own surface, as the game's headless runs draw: without
    // the hint SDL presents through a GL context, which weighs more than the rest together.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL_Init", SDL_GetError());
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, 0);
    if (!window) return Fail("SDL_CreateWindow", SDL_GetError());
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return Fail("SDL_CreateRenderer", SDL_GetError());
    if (TTF_Init() != 0) return Fail("TTF_Init", TTF_GetError());
    TTF_Font* font = TTF_OpenFont(argv[2], 48);
    if (!font) return Fail(argv[2], TTF_GetError());
    SDL_Texture* picture = IMG_LoadTexture(r, argv[1]);
    if (!picture) return Fail(argv[1], IMG_GetError());
    SDL_Surface* textPixels = TTF_RenderUTF8_Blended(font, "2048", SDL_Color{255, 255, 255, 255});
    if (!textPixels) return Fail("TTF_RenderUTF8_Blended", TTF_GetError());
    SDL_Texture* text = SDL_CreateTextureFromSurface(r, textPixels);
    if (!text) return Fail("SDL_CreateTextureFromSurface", SDL_GetError());

    SDL_SetRenderDrawColor(r, 43, 34, 26, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, picture, nullptr, nullptr);
    SDL_Rect at{(w - textPixels->w) / 2, (h - textPixels->h) / 2, textPixels->w, textPixels->h};
    SDL_RenderCopy(r, text, nullptr, &at);
    SDL_RenderPresent(r);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("floor frame drawn monotonic_ns=%lld\n",
                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);

    SDL_FreeSurface(textPixels);
    SDL_DestroyTexture(text);
    SDL_DestroyTexture(picture);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
