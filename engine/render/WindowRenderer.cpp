/*
 * Spots software OpenGL drivers by searching the renderer string for known names.
 */
#include <algorithm>
#include <cctype>

#include "engine/render/WindowRenderer.h"

namespace engine {

bool IsSoftwareGl(const std::string& glRenderer) {
    std::string s = glRenderer;
    // Lowercasing a copy lets "SwiftShader" match "swiftshader"; the names listed below must stay
    // lower case.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name :
         {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swiftshader", "lavapipe"})
        if (s.find(name) != std::string::npos) return true;
    return false;
}

}  // namespace engine
