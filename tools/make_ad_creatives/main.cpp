// Renders the creatives of the local ad networks: a banner, an interstitial, a rewarded video
// poster and the native ad's icon, main image and ad-choices mark. Every image says plainly that
// it is a test ad.
//   make_ad_creatives [OUTPUT_DIR]     (default: assets/ads)
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {
const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Rgb {
    Uint8 r, g, b;
};

// PutPixel relies on this format's four bytes per pixel. The caller owns the surface until it
// hands it to Save.
SDL_Surface* NewSurface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
}

Uint32 Map(SDL_Surface* s, Rgb c, Uint8 a = 255) {
    return SDL_MapRGBA(s->format, c.r, c.g, c.b, a);
}

// SDL_FillRect clips to the surface and overwrites the pixels without blending.
void Rect(SDL_Surface* s, int x, int y, int w, int h, Rgb c) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, Map(s, c));
}

void VerticalGradient(SDL_Surface* s, Rgb top, Rgb bottom) {
    for (int y = 0; y < s->h; ++y) {
        // Dividing by the height less one makes the last row exactly the bottom colour; a surface
        // one row high takes the top colour instead of dividing by zero. In the banner red falls
        // from 30 to 13, and row 50 of 99 gives 21.
        double t = s->h > 1 ? static_cast<double>(y) / (s->h - 1) : 0;
        Rgb c{static_cast<Uint8>(top.r + (bottom.r - top.r) * t),
              static_cast<Uint8>(top.g + (bottom.g - top.g) * t),
              static_cast<Uint8>(top.b + (bottom.b - top.b) * t)};
        Rect(s, 0, y, s->w, 1, c);
    }
}

void PutPixel(SDL_Surface* s, int x, int y, Uint32 px) {
    // Points outside the surface are dropped, so shapes may hang over its edge.
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
    // The pitch is the length of a row in bytes, and it may be more than the width times four.
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    reinterpret_cast<Uint32*>(row)[x] = px;
}

// The radius counts from the centre pixel, so the disc is 2 * radius + 1 pixels across.
void Circle(SDL_Surface* s, int cx, int cy, int radius, Rgb c) {
    SDL_LockSurface(s);
    Uint32 px = Map(s, c);
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x)
            if (x * x + y * y <= radius * radius) PutPixel(s, cx + x, cy + y, px);
    SDL_UnlockSurface(s);
}

// Two overlapping bars leave the four corner squares empty, and a disc fills each. The right and
// lower centres are moved in by one more pixel because a disc includes its centre: with x 520,
// width 108 and radius 12 the centre is 615 and the edge 627, the last column of the box.
void RoundedRect(SDL_Surface* s, int x, int y, int w, int h, int radius, Rgb c) {
    Rect(s, x + radius, y, w - 2 * radius, h, c);
    Rect(s, x, y + radius, w, h - 2 * radius, c);
    Circle(s, x + radius, y + radius, radius, c);
    Circle(s, x + w - radius - 1, y + radius, radius, c);
    Circle(s, x + radius, y + h - radius - 1, radius, c);
    Circle(s, x + w - radius - 1, y + h - radius - 1, radius, c);
}

// Text with its top-left corner at (x, y), or centred on x when centred.
int Text(SDL_Surface* s, const std::string& text, int size, int x, int y, Rgb c, bool bold = true,
         bool centred = false) {
    // The font is opened and closed on every call. The result is the drawn width in pixels, or 0
    // when the font cannot be opened or the text cannot be rendered.
    TTF_Font* f = TTF_OpenFont(bold ? kBold : kRegular, size);
    if (!f) {
        std::fprintf(stderr, "make_ad_creatives: font: %s\n", TTF_GetError());
        return 0;
    }
    SDL_Surface* t = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
    int w = 0;
    if (t) {
        w = t->w;
        // Centring affects x alone; y is the top of the text either way.
        SDL_Rect dst{centred ? x - t->w / 2 : x, y, t->w, t->h};
        // The rendered text carries its soft edges in the alpha channel, and blending mixes them
        // with the background.
        SDL_SetSurfaceBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(t, nullptr, s, &dst);
        SDL_FreeSurface(t);
    }
    TTF_CloseFont(f);
    return w;
}

// The yellow "AD" badge that test ads carry.
void AdBadge(SDL_Surface* s, int x, int y, int size) {
    // The size is the height and the width is twice that: 30 gives a badge of 60 by 30 with
    // corners of 6 and lettering of size 20.
    RoundedRect(s, x, y, size * 2, size, size / 5, {255, 193, 7});
    Text(s, "AD", size * 2 / 3, x + size, y + size / 8, {20, 20, 20}, true, true);
}

// A little board of numbered blocks: the art of the advertised (made-up) game.
void Blocks(SDL_Surface* s, int x, int y, int cell, int cols, int rows) {
    const Rgb colours[] = {{239, 83, 80}, {255, 167, 38}, {102, 187, 106}, {66, 165, 245}, {171, 71, 188}};
    const char* numbers[] = {"2", "4", "8", "16", "32"};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // A step right moves the index by 2 and a step down by 3, modulo 5, so neighbours in a
            // row or column never share a colour. The number goes with the colour.
            int i = (r * 3 + c * 2) % 5;
            // A cell of 100 holds a block of 84 set in by 8, which leaves 16 pixels between
            // blocks.
            RoundedRect(s, x + c * cell + cell / 12, y + r * cell + cell / 12, cell - cell / 6,
                        cell - cell / 6, cell / 8, colours[i]);
            Text(s, numbers[i], cell / 3, x + c * cell + cell / 2, y + r * cell + cell / 3, {255, 255, 255},
                 true, true);
        }
}

// Takes over the surface and frees it whether or not the file could be written, so the caller must
// not use it afterwards.
bool Save(SDL_Surface* s, const std::filesystem::path& file) {
    bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    if (!ok)
        std::fprintf(stderr, "make_ad_creatives: %s: %s\n", file.string().c_str(), IMG_GetError());
    else
        std::printf("%s %dx%d\n", file.string().c_str(), s->w, s->h);
    SDL_FreeSurface(s);
    return ok;
}

bool Banner(const std::filesystem::path& dir) {
    SDL_Surface* s = NewSurface(640, 100);
    VerticalGradient(s, {30, 136, 229}, {13, 71, 161});
    Blocks(s, 12, 10, 40, 2, 2);
    AdBadge(s, 112, 12, 30);
    Text(s, "Test Ad", 34, 190, 8, {255, 255, 255});
    Text(s, "Garden Blocks - play it free", 20, 112, 58, {227, 242, 253}, false);
    RoundedRect(s, 520, 22, 108, 56, 12, {255, 255, 255});
    Text(s, "PLAY", 24, 574, 35, {13, 71, 161}, true, true);
    return Save(s, dir / "banner.png");
}

// Both full-screen pictures share the badge, title, board and footer. Centred text uses x 360,
// half the width, and the board of five cells of 100 starts at 110 to leave the same margin on
// both sides.
bool FullScreen(const std::filesystem::path& dir, bool rewarded) {
    SDL_Surface* s = NewSurface(720, 1280);
    if (rewarded)
        VerticalGradient(s, {123, 31, 162}, {49, 27, 146});
    else
        VerticalGradient(s, {0, 137, 123}, {0, 77, 64});
    AdBadge(s, 40, 40, 56);
    Text(s, "Test Ad", 96, 360, 150, {255, 255, 255}, true, true);
    Text(s, rewarded ? "REWARDED VIDEO" : "INTERSTITIAL", 44, 360, 280, {255, 235, 59}, true, true);
    Blocks(s, 110, 380, 100, 5, 4);
    if (rewarded) {
        Circle(s, 360, 950, 90, {255, 193, 7});
        // The smaller, lighter disc covers the middle of the first and leaves a darker ring 20
        // pixels wide, so the order matters.
        Circle(s, 360, 950, 70, {255, 213, 79});
        Text(s, "+1", 64, 360, 910, {121, 85, 72}, true, true);
        Text(s, "Watch to the end to earn the reward", 30, 360, 1070, {255, 255, 255}, false, true);
    } else {
        Text(s, "Garden Blocks", 56, 360, 860, {255, 255, 255}, true, true);
        Text(s, "This is a test advertisement", 30, 360, 950, {224, 242, 241}, false, true);
        RoundedRect(s, 190, 1040, 340, 96, 24, {255, 255, 255});
        Text(s, "INSTALL", 44, 360, 1062, {0, 105, 92}, true, true);
    }
    Text(s, "Served by the local ad inventory", 24, 360, 1210, {200, 200, 200}, false, true);
    return Save(s, dir / (rewarded ? "rewarded.png" : "interstitial.png"));
}

bool NativeIcon(const std::filesystem::path& dir) {
    SDL_Surface* s = NewSurface(256, 256);
    // Clears the whole surface to full transparency, so the corners outside the rounded square
    // stay see-through in the PNG.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    RoundedRect(s, 0, 0, 256, 256, 48, {38, 50, 56});
    Blocks(s, 28, 28, 100, 2, 2);
    AdBadge(s, 168, 212, 36);
    return Save(s, dir / "native_icon.png");
}

bool NativeMain(const std::filesystem::path& dir) {
    SDL_Surface* s = NewSurface(1200, 628);
    VerticalGradient(s, {255, 112, 67}, {216, 67, 21});
    // Four rows of 110 starting at 94 end at 534, which leaves 94 below as well; the text column
    // starts at 560, to the right of the board.
    Blocks(s, 60, 94, 110, 4, 4);
    AdBadge(s, 560, 60, 60);
    Text(s, "Test Ad", 110, 560, 150, {255, 255, 255});
    Text(s, "Garden Blocks", 64, 560, 300, {255, 243, 224});
    Text(s, "A native test ad of the local inventory", 30, 560, 400, {255, 255, 255}, false);
    return Save(s, dir / "native_main.png");
}

bool AdChoices(const std::filesystem::path& dir) {
    SDL_Surface* s = NewSurface(64, 64);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    SDL_LockSurface(s);
    Uint32 blue = Map(s, {0, 170, 236});
    // A play-shaped triangle, then the information "i" inside a circle.
    for (int y = 4; y < 60; ++y) {
        // The row's distance from the middle sets its length: row 4 gets no pixels, row 18 gets 28
        // and row 32 gets 56, so the tip points right.
        int half = std::abs(y - 32);
        for (int x = 4; x < 4 + (28 - half) * 2 && x < 60; ++x) PutPixel(s, x, y, blue);
    }
    // The direct pixel writes end here. The surface must be unlocked before Text blits onto it,
    // and Circle takes its own lock.
    SDL_UnlockSurface(s);
    Circle(s, 24, 32, 14, {255, 255, 255});
    Text(s, "i", 22, 24, 18, {0, 170, 236}, true, true);
    return Save(s, dir / "ad_choices.png");
}
}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir = argc > 1 ? argv[1] : "assets/ads";
    std::error_code ec;
    // This overload does not throw, and a directory that already exists is no error.
    std::filesystem::create_directories(dir, ec);
    // With no subsystem asked for, SDL needs no display: the pictures are drawn in memory. SDL_ttf
    // has to be started before a font can be opened.
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "make_ad_creatives: cannot start SDL or SDL_ttf: %s\n", SDL_GetError());
        return 1;
    }
    // The single & evaluates every call, so one picture that fails does not keep the others from
    // being made, yet it still turns the exit code to 1.
    bool ok = Banner(dir) & FullScreen(dir, false) & FullScreen(dir, true) & NativeIcon(dir) &
              NativeMain(dir) & AdChoices(dir);
    TTF_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}
