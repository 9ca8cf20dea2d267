#include "engine/render/GlProbe.h"

// The browser draws with its own WebGL; there is no driver to ask.
namespace engine {

void GlProbe::Start() {}

std::optional<std::string> GlProbe::Answer(int /*timeoutMs*/) {
    return std::nullopt;
}

}  // namespace engine
