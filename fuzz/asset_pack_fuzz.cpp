// A theme's asset package, from the network or the copy kept with the player's data: any bytes
// read as a list of plain file names inside the input, or refused with a printable reason.
// fuzz-sources: engine/net/AssetPackFormat.cpp engine/core/PrintableText.cpp
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/net/AssetPacks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view pack(reinterpret_cast<const char*>(data), size);
    std::vector<engine::AssetPacks::File> files;
    const std::string why = engine::AssetPacks::Parse(pack, files);
    if (!why.empty()) {
        if (!files.empty()) std::abort();  // a refused package hands out nothing
        for (unsigned char c : why)
            if (c < 0x20 || c == 0x7F) std::abort();  // the reason reaches the log as it is
        return 0;
    }
    size_t total = 0;
    for (const auto& f : files) {
        // Only a name that stays in its folder.
        if (f.name.empty() || f.name == "." || f.name == "..") std::abort();
        for (unsigned char c : f.name)
            if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') std::abort();
        // Every file's bytes lie inside the package.
        if (!f.bytes.empty() &&
            (f.bytes.data() < pack.data() || f.bytes.data() + f.bytes.size() > pack.data() + size))
            std::abort();
        total += f.bytes.size();
    }
    if (total > size) std::abort();
    return 0;
}
