// The geolocation reply (NetworkInfo): any text reads as a reply or fails with std::runtime_error.
// fuzz-sources: services/FileData.cpp
#include <cstdint>
#include <stdexcept>
#include <string>

#include "services/FileData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto reply =
            Pellux::Services::ParseNetworkInfo(std::string(reinterpret_cast<const char*>(data), size));
        (void)reply;
    } catch (const std::runtime_error&) {
    }
    return 0;
}
