// The remote configuration record (FileData, also the shipped "jsonData"): any text reads as a
// record or fails with std::runtime_error, nothing else.
// fuzz-sources: services/FileData.cpp
#include <cstdint>
#include <stdexcept>
#include <string>

#include "services/FileData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto record = Pellux::Services::ParseFileData(std::string(reinterpret_cast<const char*>(data), size));
        (void)record;
    } catch (const std::runtime_error&) {
    }
    return 0;
}
