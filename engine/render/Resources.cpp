/*
 * Turns asset paths into sprites and texts, and keeps the results in one store shared by the whole
 * process. LoadSprite and LoadText both look in their cache first, then try candidate files under
 * the root in a fixed order, and finally store the result, found or not, under the path exactly as
 * asked. A PNG sprite costs only a header read at load, while other sprite files are decoded on
 * the spot. Changing the root empties both caches.
 */
#include "engine/render/Resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

struct Store {
    fs::path root = "assets";
    // Misses are cached too (as null), so a missing asset is reported once.
    std::unordered_map<std::string, SpriteRef> sprites;
    std::unordered_map<std::string, std::optional<std::string>> texts;
    bool imageInit = false;
};

// Allocated once and never deleted, so static destruction at exit does not destroy the cached
// sprites.
Store& S() {
    static auto* s = new Store();
    return *s;
}

void InitImage() {
    if (S().imageInit) return;
    // Set before the attempt: a failed start is not retried and warns only once.
    S().imageInit = true;
    int want = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(want) & want) != want)
        Log::Warning(std::string("Resources: image decoders not all available: ") + IMG_GetError());
}

// Width and height from a PNG's header (signature, then the IHDR chunk); false when it is not one.
bool PngSize(const fs::path& p, int& w, int& h) {
    std::ifstream in(p, std::ios::binary);
    unsigned char b[24];
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const unsigned char kIhdr[4] = {'I', 'H', 'D', 'R'};
    // The chunk's four length bytes lie between signature and type, so the type is at 12, width at
    // 16 and height at 20.
    if (!std::equal(kSig, kSig + 8, b) || !std::equal(kIhdr, kIhdr + 4, b + 12)) return false;
    auto be = [&](int at) {
        return int(b[at]) << 24 | int(b[at + 1]) << 16 | int(b[at + 2]) << 8 | int(b[at + 3]);
    };
    w = be(16);
    h = be(20);
    // A size with its top bit set comes out negative and is refused along with zero; LoadSprite
    // then hands the file to the full decoder.
    return w > 0 && h > 0;
}

std::optional<std::string> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

void Resources::SetRoot(const fs::path& root) {
    if (S().root != root) UnloadAll();
    S().root = root;
}

const fs::path& Resources::Root() {
    return S().root;
}

SpriteRef Resources::LoadSprite(const std::string& path) {
    auto& cache = S().sprites;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    InitImage();
    fs::path base = S().root / path;
    std::vector<fs::path> candidates;
    // "a.png" tries a.png, a.png.png, a.png.jpg; "a" tries a.png, then a.jpg. Endings are
    // appended, not replaced, so "v1.2" becomes "v1.2.png".
    if (base.has_extension() && (base.extension() == ".png" || base.extension() == ".jpg"))
        candidates.push_back(base);
    candidates.push_back(fs::path(base.string() + ".png"));
    candidates.push_back(fs::path(base.string() + ".jpg"));
    SpriteRef sprite;
    // Separates a missing file from one that does not decode: the latter logs its own error and
    // ends the search.
    bool found = false;
    for (auto& file : candidates) {
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        found = true;
        // Decoded on first draw; a file that is no PNG decodes now, so its failure shows here.
        if (int w = 0, h = 0; PngSize(file, w, h)) {
            sprite = std::make_shared<Sprite>(path, file, w, h);
            break;
        }
        SDL_Surface* s = IMG_Load(file.string().c_str());
        if (!s) {
            Log::Error("Resources: cannot decode sprite '" + path + "' (" + file.string() +
                       "): " + IMG_GetError());
            break;
        }
        sprite = std::make_shared<Sprite>(path, s);
        break;
    }
    if (!found) Log::Warning("Resources: sprite '" + path + "' not found at " + candidates.front().string());
    cache[path] = sprite;
    return sprite;
}

SpriteRef Resources::SpriteFromBytes(const std::string& name, const std::string& bytes) {
    if (bytes.empty()) {
        Log::Warning("Resources: no image bytes for '" + name + "'");
        return nullptr;
    }
    InitImage();
    // Reads the caller's bytes in place, so they must outlive the decode; the 1 passed below
    // closes the stream, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        Log::Warning("Resources: cannot decode image '" + name + "': " + IMG_GetError());
        return nullptr;
    }
    return std::make_shared<Sprite>(name, s);
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto& cache = S().texts;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    fs::path base = S().root / path;
    std::optional<std::string> text;
    for (const fs::path& file : {fs::path(base.string() + ".json"), fs::path(base.string() + ".txt"), base}) {
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        text = ReadFile(file);
        // Tests for a value, not for content: an empty file counts as found, while an unreadable
        // one lets the next candidate try.
        if (text) break;
    }
    if (!text) Log::Warning("Resources: text '" + path + "' not found at " + base.string() + ".json or .txt");
    cache[path] = text;
    return text;
}

void Resources::ForgetMisses() {
    std::erase_if(S().sprites, [](const auto& entry) { return !entry.second; });
    std::erase_if(S().texts, [](const auto& entry) { return !entry.second; });
}

// Sprites still held by callers live on through their own references; loading such a path again
// makes a second Sprite.
void Resources::UnloadAll() {
    S().sprites.clear();
    S().texts.clear();
}

}  // namespace engine
