/*
 * Turns lines of text into textures through a chain of caches held in one State. Measure and
 * Render look in their own cache first; on a miss they go to Font, which starts SDL2_ttf, finds
 * the font file and opens it at the size asked. Failed starts, searches and opens are remembered,
 * so they are not repeated on each call. Rendered lines carry the frame number last given to
 * EndFrame, which uses it to drop stale ones, while Release drops those of one renderer. Nothing
 * here takes a lock.
 */
#include "engine/render/TextRaster.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Resources.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

constexpr int kMaxPixelSize = 512;
constexpr size_t kMaxFonts = 48;        // a text scaling every frame opens a size per frame
constexpr size_t kKeepLines = 256;      // below this many textures nothing is evicted
constexpr int64_t kUnusedFrames = 120;  // then lines unused this long go
constexpr size_t kMaxMeasures = 4096;   // a counter that ticks measures a new line each time

struct Key {
    SDL_Renderer* r;
    std::string text;
    int size;
    bool bold;
    int outline;
    bool operator==(const Key& o) const {
        return r == o.r && size == o.size && bold == o.bold && outline == o.outline && text == o.text;
    }
};
// Mixes each further field in by xor and multiply, so lines differing only in size, weight,
// outline or renderer rarely collide; operator== decides in the end.
struct KeyHash {
    size_t operator()(const Key& k) const {
        size_t h = std::hash<std::string>()(k.text);
        for (size_t v : {reinterpret_cast<size_t>(k.r), static_cast<size_t>(k.size),
                         static_cast<size_t>(k.bold), static_cast<size_t>(k.outline)})
            h = (h ^ v) * 0x100000001b3ull;
        return h;
    }
};

struct Size {
    int w = 0, h = 0;
    bool ok = false;
};

// A line's size, keyed by pixel size and weight before the text: shaping it costs more than the
// whole lookup, and bestFit texts measure several times a frame.
struct MeasureKey {
    std::string text;
    int size;
    bool bold;
    bool operator==(const MeasureKey& o) const { return size == o.size && bold == o.bold && text == o.text; }
};
struct MeasureHash {
    size_t operator()(const MeasureKey& k) const {
        return std::hash<std::string>()(k.text) ^
               (static_cast<size_t>(k.size) << 1 | k.bold) * 0x9e3779b97f4a7c15ull;
    }
};

// A null texture marks a line that failed to render.
struct Entry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int64_t used = 0;
    std::shared_ptr<BakedCopies> baked;  // destroyed before the texture it copies
};

// The two-element arrays are indexed by weight: 0 regular, 1 bold. The tried flags are set before
// the attempt, so a failure also counts as done.
struct State {
    bool triedInit = false, ttfOk = false;
    bool triedFont[2] = {false, false};
    std::string fontPath[2];
    bool triedMap[2] = {false, false};
    const void* fontBytes[2] = {nullptr, nullptr};  // the file mapped for reading, for good
    size_t fontSize[2] = {0, 0};
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    std::unordered_map<Key, Entry, KeyHash> lines;
    std::unordered_map<MeasureKey, Size, MeasureHash> sizes;
    int64_t frame = 0;
};

// Allocated once and never freed, so no static destructor closes fonts or textures after SDL has
// shut down.
State& St() {
    static auto* s = new State();
    return *s;
}

const char* FontFile(bool bold) {
    return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}

bool InitTtf() {
    State& s = St();
    if (!s.triedInit) {
        s.triedInit = true;
        s.ttfOk = TTF_WasInit() || TTF_Init() == 0;
        if (!s.ttfOk)
            Log::Error(std::string("Text: SDL2_ttf failed to start, texts are not drawn: ") + TTF_GetError());
    }
    return s.ttfOk;
}

// Returns an empty string when neither place has the file; the fonts under the resource root win
// over the system's.
const std::string& FontPath(bool bold) {
    State& s = St();
    int i = bold ? 1 : 0;
    if (!s.triedFont[i]) {
        s.triedFont[i] = true;
        std::vector<fs::path> where = {Resources::Root() / "fonts" / FontFile(bold),
                                       fs::path("/usr/share/fonts/truetype/dejavu") / FontFile(bold)};
        for (auto& p : where) {
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) {
                s.fontPath[i] = p.string();
                break;
            }
        }
        if (s.fontPath[i].empty())
            Log::Error(std::string("Text: font ") + FontFile(bold) + " not found in " +
                       where[0].parent_path().string() + " or " + where[1].parent_path().string() +
                       "; such texts are not drawn");
    }
    return s.fontPath[i];
}

// Every size opens from one mapping of the file: each used to read it again through a stream of
// small seeks and reads (a twentieth of the first play frame's main thread). Null when it
// cannot be mapped; the file is then opened by name.
SDL_RWops* FontBytes(const std::string& path, bool bold) {
    State& s = St();
    const int i = bold ? 1 : 0;
    if (!s.triedMap[i]) {
        s.triedMap[i] = true;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                s.fontBytes[i] = p;
                s.fontSize[i] = static_cast<size_t>(st.st_size);
            }
        }
        // The mapping outlives the descriptor, so closing it here leaves fontBytes readable.
        if (fd >= 0) ::close(fd);
    }
    if (!s.fontBytes[i]) return nullptr;
    // Each font gets a stream of its own over the shared bytes, because a stream has a read
    // position and an open font goes on reading from it.
    return SDL_RWFromConstMem(s.fontBytes[i], static_cast<int>(s.fontSize[i]));
}

// The returned font belongs to the cache and a later call may close it, so use it at once and
// don't store it. Null when SDL2_ttf, the file or the open failed.
TTF_Font* Font(int size, bool bold) {
    if (!InitTtf()) return nullptr;
    const std::string& path = FontPath(bold);
    if (path.empty()) return nullptr;
    size = std::clamp(size, 1, kMaxPixelSize);
    State& s = St();
    auto key = std::make_pair(size, bold);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
    if (s.fonts.size() >= kMaxFonts) {
        // A full cache is emptied whole rather than by age: the 49th size closes the other 48, and
        // those still in use open again when next asked for. Remembered failures are forgotten
        // with them.
        for (auto& [k, f] : s.fonts)
            if (f) TTF_CloseFont(f);
        s.fonts.clear();
    }
    SDL_RWops* bytes = FontBytes(path, bold);
    // The 1 hands the stream to the font, which frees it on closing; the mapped bytes stay, as a
    // constant memory stream does not own them.
    TTF_Font* f = bytes ? TTF_OpenFontRW(bytes, 1, size) : TTF_OpenFont(path.c_str(), size);
    if (!f)
        Log::Error("Text: cannot open " + path + " at " + std::to_string(size) + " px: " + TTF_GetError());
    s.fonts[key] = f;  // a failure is remembered too
    return f;
}
}  // namespace

TextRaster& TextRaster::Get() {
    static auto* t = new TextRaster();
    return *t;
}

bool TextRaster::Available(bool bold) {
    return InitTtf() && !FontPath(bold).empty();
}

// Sizes come without any outline. An empty line is 0 wide but keeps the font's height, so blank
// lines still take up room.
bool TextRaster::Measure(const std::string& line, int pixelSize, bool bold, int& w, int& h) {
    w = h = 0;
    State& s = St();
    // Clamped as in Font, so 600 and 512 share one entry.
    MeasureKey key{line, std::clamp(pixelSize, 1, kMaxPixelSize), bold};
    if (auto it = s.sizes.find(key); it != s.sizes.end()) {
        w = it->second.w;
        h = it->second.h;
        return it->second.ok;
    }
    TTF_Font* f = Font(pixelSize, bold);
    if (!f) return false;  // not kept: Font logs once and remembers the failure itself
    Size m;
    if (line.empty()) {
        m.h = TTF_FontHeight(f);
        m.ok = true;
    } else {
        m.ok = TTF_SizeUTF8(f, line.c_str(), &m.w, &m.h) == 0;
    }
    if (s.sizes.size() >= kMaxMeasures) s.sizes.clear();
    s.sizes.emplace(std::move(key), m);
    w = m.w;
    h = m.h;
    return m.ok;
}

int TextRaster::LineSkip(int pixelSize, bool bold) {
    TTF_Font* f = Font(pixelSize, bold);
    // Without a font the pixel size stands in, so line spacing stays usable.
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

// The texture and baked copies returned remain the cache's: they hold until EndFrame or Release
// drops the line, so ask again each frame instead of keeping them.
TextRaster::Line TextRaster::Render(SDL_Renderer* r, const std::string& line, int pixelSize, bool bold,
                                    int outline) {
    if (!r || line.empty()) return {};
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    State& s = St();
    Key key{r, line, pixelSize, bold, outline};
    auto it = s.lines.find(key);
    if (it != s.lines.end()) {
        // Stamping on every hit is what keeps a line in use from being evicted.
        it->second.used = s.frame;
        return {it->second.texture, it->second.w, it->second.h, it->second.baked.get()};
    }
    Entry e;
    e.used = s.frame;
    if (TTF_Font* f = Font(pixelSize, bold)) {
        if (outline > 0) TTF_SetFontOutline(f, outline);
        SDL_Surface* surf = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
        // The font is shared with Measure and with plain lines of this size, so the outline must
        // go back to 0 or their sizes and glyphs would change.
        if (outline > 0) TTF_SetFontOutline(f, 0);
        if (surf) {
            e.texture = SDL_CreateTextureFromSurface(r, surf);
            e.w = surf->w;
            e.h = surf->h;
            SDL_FreeSurface(surf);
            if (e.texture) {
                SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                e.baked = std::make_shared<BakedCopies>();
            }
        }
        if (!e.texture) Log::Error("Text: cannot render \"" + line + "\": " + SDL_GetError());
    }
    s.lines[key] = e;  // failures are cached as empty so they are not retried every frame
    return {e.texture, e.w, e.h, e.baked.get()};
}

void TextRaster::EndFrame(int64_t frame) {
    State& s = St();
    s.frame = frame;
    // Both limits must be passed: with 257 or more lines, at frame 1000 one last used at 879 goes
    // (121 > 120) and one used at 880 stays. Evicted failures get another try when next drawn.
    if (s.lines.size() <= kKeepLines) return;
    for (auto it = s.lines.begin(); it != s.lines.end();) {
        if (frame - it->second.used > kUnusedFrames) {
            it->second.baked.reset();
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = s.lines.erase(it);
        } else {
            ++it;
        }
    }
}

// Call this before the renderer is destroyed, since that frees its textures too. Keys hold the
// renderer's address, so leftover entries could also match a new renderer placed there.
void TextRaster::Release(SDL_Renderer* r) {
    State& s = St();
    for (auto it = s.lines.begin(); it != s.lines.end();) {
        if (it->first.r == r) {
            it->second.baked.reset();
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = s.lines.erase(it);
        } else {
            ++it;
        }
    }
}

size_t TextRaster::cachedLines() const {
    return St().lines.size();
}

}  // namespace engine
