/*
 * Holds one process-wide list of layer names and turns a name into its position in it. Set
 * replaces the whole list, so positions taken before it may no longer fit.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::string>& Layers() {
    static auto* layers = new std::vector<std::string>{"Default"};
    return *layers;
}
}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
    // Set({"Back", "Front"}) gives Default 0, Back 1, Front 2.
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    Layers() = std::move(names);
}

const std::vector<std::string>& SortingLayers::Names() {
    return Layers();
}

int SortingLayers::IndexOf(const std::string& name) {
    auto& l = Layers();
    auto it = std::find(l.begin(), l.end(), name);
    if (it != l.end()) return static_cast<int>(it - l.begin());
    it = std::find(l.begin(), l.end(), "Default");
    return it != l.end() ? static_cast<int>(it - l.begin()) : 0;
}

}  // namespace engine
