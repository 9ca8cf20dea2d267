// The country lookup's reply: any bytes read as a country code or a refusal, and the text the log
// gets of them is escaped and cut, never a crash.
// fuzz-sources: systems/services/FileData.cpp engine/core/PrintableText.cpp
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "engine/core/PrintableText.h"
#include "systems/services/FileData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string shown = engine::PrintableText(text);
    for (unsigned char c : shown)
        if (c < 0x20 || c == 0x7F) std::abort();  // a control byte reached the log
    try {
        Pellux::Services::NetworkInfo info = Pellux::Services::ParseNetworkInfo(std::string(text));
        (void)engine::PrintableText(info.countryCode);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
