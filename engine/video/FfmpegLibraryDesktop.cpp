/*
 * Opens FFmpeg's shared libraries with dlopen and fills a table of function pointers from them.
 * Load stops at the first library or function it cannot find and keeps the reason. LoadFfmpeg runs
 * it once per process, so later callers get the same table or the same error text.
 */
#include "engine/video/FfmpegLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace engine {
namespace {

// Two steps, so that the version macro becomes its number before # makes text of it; in one step
// the name would end in the macro's own name.
#define PELLUX_STR2(x) #x
#define PELLUX_STR(x) PELLUX_STR2(x)

// The sonames of the versions the headers describe; dependencies first.
constexpr const char* kLibraries[] = {
    "libavutil.so." PELLUX_STR(LIBAVUTIL_VERSION_MAJOR),
    "libswscale.so." PELLUX_STR(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." PELLUX_STR(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." PELLUX_STR(LIBAVFORMAT_VERSION_MAJOR),
};

struct Loaded {
    Ffmpeg functions;
    std::string error;
    bool ok = false;
};

Loaded Load() {
    Loaded l;
    void* handles[std::size(kLibraries)] = {};
    for (size_t i = 0; i < std::size(kLibraries); ++i) {
        // Kept open for the rest of the run.
        handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) {
            const char* why = dlerror();
            l.error = std::string("cannot open ") + kLibraries[i] + ": " + (why ? why : "unknown error");
            return l;
        }
    }
    // RTLD_LOCAL keeps the symbols out of the global scope, so each handle is searched in turn.
    auto find = [&](const char* name) -> void* {
        for (void* h : handles)
            if (void* p = dlsym(h, name)) return p;
        return nullptr;
    };
#define PELLUX_FFMPEG_FUNCTION(name)                                     \
    l.functions.name = reinterpret_cast<decltype(&::name)>(find(#name)); \
    if (!l.functions.name) {                                             \
        l.error = "FFmpeg has no " #name;                                \
        return l;                                                        \
    }
#include "engine/video/FfmpegFunctions.inc"
#undef PELLUX_FFMPEG_FUNCTION
    // What goes wrong is reported once, in our own words; FFmpeg's running commentary is not.
    l.functions.av_log_set_level(AV_LOG_FATAL);
    l.ok = true;
    return l;
}

}  // namespace

const Ffmpeg* LoadFfmpeg(std::string& error) {
    static std::once_flag once;
    static Loaded* loaded = nullptr;
    // Never deleted, so the table outlives static destruction; a failed load is kept too and not
    // tried again.
    std::call_once(once, [] { loaded = new Loaded(Load()); });
    if (!loaded->ok) {
        error = loaded->error;
        return nullptr;
    }
    return &loaded->functions;
}

}  // namespace engine
