// The remote configuration as it arrives: the document, then the record in its
// "mobile_ads_android" value. Any bytes end in values or none and a record or a refusal, never in
// a crash.
// fuzz-sources: platform/services/RemoteDocument.cpp systems/services/FileData.cpp engine/core/PrintableText.cpp
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "platform/services/RemoteDocument.h"
#include "systems/services/FileData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> skipped;
    auto values = platform::remoteconfig::ParseRemoteDocument(text, &skipped);
    // The same bytes as the record itself, and as the value of a document.
    for (const std::string& record :
         {std::string(text),
          values && values->count("mobile_ads_android") ? values->at("mobile_ads_android") : std::string()}) {
        try {
            Pellux::Services::FileData d = Pellux::Services::ParseFileData(record);
            for (const auto& c : d.countries) (void)(c.code == "global");
        } catch (const std::runtime_error&) {
        }
    }
    return 0;
}
