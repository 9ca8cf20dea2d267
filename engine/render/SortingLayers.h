#pragma once
// The named sorting layers, back to front. "Default" is always there.
#include <string>
#include <vector>

namespace engine {

class SortingLayers {
  public:
    static void Set(std::vector<std::string> names);
    static const std::vector<std::string>& Names();
    // Unknown layers draw as Default.
    static int IndexOf(const std::string& name);
};

}  // namespace engine
