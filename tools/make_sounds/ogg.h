// Ogg Vorbis output for the music, and a read-back of what was written, so the checks measure the
// samples the game will actually decode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace make_sounds {

// Encodes mono 16-bit samples at the given Vorbis quality (-0.1 .. 1). The stream's serial number
// is fixed, so the same samples always give the same bytes. False with `error` filled on failure.
bool WriteOgg(const std::string& path, const std::vector<std::int16_t>& pcm, int rate, float quality,
              std::string& error);

// Decodes a mono or stereo Ogg Vorbis file to 16-bit samples (stereo is averaged to mono).
bool ReadOgg(const std::string& path, std::vector<std::int16_t>& pcm, int& rate, std::string& error);

}  // namespace make_sounds
