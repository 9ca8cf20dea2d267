/*
 * Converts float samples to 16-bit integers and builds a WAV file field by field in a string,
 * which WriteFile then stores. Quantise returns the vector type that WriteWav and WriteOgg both
 * take.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>

#include "write_file.h"

namespace make_sounds {

std::vector<std::int16_t> Quantise(const Buffer& buf) {
    std::vector<std::int16_t> pcm(buf.size());
    for (std::size_t i = 0; i < buf.size(); ++i) {
        // 1.0 gives 32767 and -1.0 gives -32767. Clamping comes before the narrowing cast, so 1.2
        // (39320) ends at 32767 instead of wrapping to a negative value.
        const long v = std::lround(static_cast<double>(buf[i]) * 32767.0);
        pcm[i] = static_cast<std::int16_t>(std::clamp(v, -32768L, 32767L));
    }
    return pcm;
}

namespace {

// Little-endian regardless of the host, as the format requires.
void Put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& pcm, int rate, std::string& error) {
    const std::uint32_t channels = 1, bits = 16;
    const std::uint32_t blockAlign = channels * bits / 8;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size()) * blockAlign;
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data header,
    // plus the samples. 100 samples give 236.
    Put32(bytes, 36 + dataBytes);
    bytes += "WAVE";
    bytes += "fmt ";
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, channels);
    Put32(bytes, static_cast<std::uint32_t>(rate));
    Put32(bytes, static_cast<std::uint32_t>(rate) * blockAlign);
    Put16(bytes, blockAlign);
    Put16(bytes, bits);
    bytes += "data";
    Put32(bytes, dataBytes);
    for (std::int16_t s : pcm) Put16(bytes, static_cast<std::uint16_t>(s));

    return WriteFile(path, bytes, error);
}

}  // namespace make_sounds
