// 16-bit PCM mono WAV output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dsp.h"

namespace make_sounds {

// Rounds to the nearest 16-bit step; values beyond full scale are clamped (the checks report it).
std::vector<std::int16_t> Quantise(const Buffer& buf);

// Writes a canonical 44-byte-header RIFF/WAVE file; returns false and fills `error` on failure.
bool WriteWav(const std::string& path, const std::vector<std::int16_t>& pcm, int rate, std::string& error);

}  // namespace make_sounds
