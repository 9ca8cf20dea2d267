// Image headers from outside: any bytes are a PNG or JPEG of some size, or refused with a reason;
// a size is never negative.
// fuzz-sources: engine/render/ImageHeader.cpp
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/render/ImageHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const engine::ImageHeader h =
        engine::InspectImageHeader(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (h.kind == engine::ImageHeader::Kind::None) {
        if (error.empty()) std::abort();
    } else if (h.width < 0 || h.height < 0) {
        std::abort();
    }
    return 0;
}
