/*
 * Finds the network ids file, parses it and hands the document to FromJson on the first Get; later
 * calls return the same object, even after a failed read. A file that cannot be read or parsed
 * yields empty ids and an error line.
 */
#include "systems/services/AdNetworkSettings.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Resources.h"

namespace Pellux::Services {
namespace {
// The resources the program was pointed at, else the assets of the source tree it was built from.
std::filesystem::path SettingsFile() {
    std::filesystem::path file = engine::Resources::Root() / "ads" / "networks.json";
#ifdef PELLUX_ASSETS_DIR
    // With an error code, exists reports trouble as false instead of throwing, and the fallback
    // path is tried.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        file = std::filesystem::path(PELLUX_ASSETS_DIR) / "ads" / "networks.json";
#endif
    return file;
}

}  // namespace

const AdNetworkSettings& AdNetworkSettings::Get() {
    static const AdNetworkSettings settings = [] {
        auto file = SettingsFile();
        std::ifstream in(file);
        if (!in) {
            engine::Log::Error("Ad network settings " + file.string() +
                               " could not be read; the networks have no ids");
            return AdNetworkSettings{};
        }
        // The false turns exceptions off; bad JSON comes back as a discarded value, tested next.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded()) {
            engine::Log::Error("Ad network settings " + file.string() +
                               " is not valid JSON; the networks have no ids");
            return AdNetworkSettings{};
        }
        return FromJson(doc);
    }();
    return settings;
}

}  // namespace Pellux::Services
