#pragma once
// FNV-1a, 64 bits: a stable name or check value for bytes (the same on every run and machine).
// Not a defence against someone who means harm, only against damage.
#include <cstdint>
#include <string_view>

namespace engine {

inline uint64_t Fnv1a64(std::string_view bytes) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace engine
