// The script runner's parser: the words of each line and the numbers in them. A number taken is
// whole, finite and in range; a value kept after the first words keeps its text.
// fuzz-sources: app/ScriptParse.cpp
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/ScriptParse.h"

using namespace pellux::app::script;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(in, line);) {
        auto words = Words(line);
        for (const std::string& w : words) {
            if (w.empty()) std::abort();
            if (auto n = Integer(w, 0, kMaxFrames); n && (*n < 0 || *n > kMaxFrames)) std::abort();
            if (auto n = Integer(w, INT32_MIN, INT32_MAX);
                n && std::to_string(*n) != w && w[0] != '0' && w[0] != '-')
                std::abort();
            if (auto s = Number(w, 0, kMaxSeconds); s) {
                if (!std::isfinite(*s) || *s < 0 || *s > kMaxSeconds) std::abort();
                (void)static_cast<int64_t>(std::ceil(*s * 60 - 1e-9));  // what `wait` makes of it
            }
            if (auto f = Number(w, -3.4e38, 3.4e38); f) (void)static_cast<float>(*f);
        }
        for (size_t k = 0; k <= words.size() + 1; ++k) {
            const std::string rest = RestAfter(line, k);
            if (k >= words.size() && !rest.empty()) std::abort();
            if (k < words.size() && rest.rfind(words[k], 0) != 0) std::abort();
        }
    }
    return 0;
}
