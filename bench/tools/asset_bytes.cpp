// The decoded size of the assets the game can hold at once: every sprite of the theme in use and
// every ad image as RGBA pixels, every audio clip decoded whole as the mixer keeps it (the .wav
// effects at 44.1 kHz, 16-bit, mono; the music is streamed from its file and not counted). The
// memory goal allows for these on top of the floor program's figure.
//
//   pellux_asset_bytes ASSETS_DIR   prints images_bytes=... audio_bytes=... total_bytes=...
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::vector<fs::path> Files(const fs::path& dir, const char* ext) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pellux_asset_bytes ASSETS_DIR\n");
        return 2;
    }
    const fs::path root = argv[1];
    IMG_Init(IMG_INIT_PNG);
    long long images = 0, audio = 0;
    int failures = 0;
    for (const char* dir : {"sprite0", "ads"})
        for (auto& f : Files(root / dir, ".png")) {
            SDL_Surface* s = IMG_Load(f.c_str());
            if (!s) {
                std::fprintf(stderr, "pellux_asset_bytes: %s: %s\n", f.c_str(), IMG_GetError());
                ++failures;
                continue;
            }
            images += 4LL * s->w * s->h;
            SDL_FreeSurface(s);
        }
    for (auto& f : Files(root / "audio", ".wav")) {
        if (f.stem() == "music") continue;
        SDL_AudioSpec spec{};
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV(f.c_str(), &spec, &buf, &len)) {
            std::fprintf(stderr, "pellux_asset_bytes: %s: %s\n", f.c_str(), SDL_GetError());
            ++failures;
            continue;
        }
        const long long frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
        const long long frames = frameBytes > 0 ? len / frameBytes : 0;
        audio += frames * 44100 / std::max(1, spec.freq) * 2;
        SDL_FreeWAV(buf);
    }
    IMG_Quit();
    std::printf("images_bytes=%lld audio_bytes=%lld total_bytes=%lld\n", images, audio, images + audio);
    return failures ? 1 : 0;
}
