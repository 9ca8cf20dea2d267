/*
 * Turns mono 16-bit samples into an Ogg Vorbis stream held in memory, then hands the finished
 * bytes to WriteFile; the reader decodes a file back to mono samples through vorbisfile. Encoding
 * follows a fixed order: set up the encoder, emit the header packets, feed blocks of samples and
 * drain after each, then signal the end and drain once more. Both directions treat 32768 as full
 * scale, so samples keep their level through the round trip.
 */
#include "ogg.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "write_file.h"

namespace make_sounds {

namespace {

constexpr int kSerial = 0x70656c6c;  // fixed: a random one would change the bytes every run
constexpr long kBlock = 4096;

// The encoder's pieces, torn down in the reverse order whatever happens.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Set once the matching init calls have run, so an early return from WriteOgg tears down just
    // the parts that exist.
    bool dspReady = false, streamReady = false;
    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (streamReady) ogg_stream_clear(&stream);
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

// The page points into memory owned by the stream, so header and body are copied out before the
// next libogg call can overwrite them.
void Append(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

}  // namespace

bool WriteOgg(const std::string& path, const std::vector<std::int16_t>& pcm, int rate, float quality,
              std::string& error) {
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, 1, rate, quality) != 0) {
        error = "the Vorbis encoder refuses mono at " + std::to_string(rate) + " Hz, quality " +
                std::to_string(quality);
        return false;
    }
    vorbis_comment_add_tag(&e.comment, "TITLE", "music");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    e.dspReady = true;
    ogg_stream_init(&e.stream, kSerial);
    e.streamReady = true;

    std::string bytes;
    ogg_packet ident, comments, books;
    // A Vorbis decoder expects these three packets first and in this order: identification,
    // comments, codebooks.
    vorbis_analysis_headerout(&e.dsp, &e.comment, &ident, &comments, &books);
    ogg_stream_packetin(&e.stream, &ident);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &books);
    ogg_page page;
    // The audio starts on a page of its own, as players expect.
    while (ogg_stream_flush(&e.stream, &page) != 0) Append(bytes, page);

    // Moves whatever the encoder has ready into `bytes`: blocks become packets, packets become
    // pages. A page that is not yet full stays in the stream until a later call or the final
    // flush.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
                ogg_stream_packetin(&e.stream, &packet);
                while (ogg_stream_pageout(&e.stream, &page) != 0) Append(bytes, page);
            }
        }
    };
    for (std::size_t at = 0; at < pcm.size(); at += kBlock) {
        // The last block may be short: 10000 samples go in as 4096, 4096 and 1808.
        const long n = static_cast<long>(std::min<std::size_t>(kBlock, pcm.size() - at));
        float** in = vorbis_analysis_buffer(&e.dsp, n);
        for (long i = 0; i < n; ++i) in[0][i] = pcm[at + static_cast<std::size_t>(i)] / 32768.f;
        vorbis_analysis_wrote(&e.dsp, n);
        drain();
    }
    vorbis_analysis_wrote(&e.dsp, 0);  // end of stream: the last page's granule is the exact length
    drain();
    while (ogg_stream_flush(&e.stream, &page) != 0) Append(bytes, page);

    return WriteFile(path, bytes, error);
}

bool ReadOgg(const std::string& path, std::vector<std::int16_t>& pcm, int& rate, std::string& error) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        error = "cannot read " + path + " as Ogg Vorbis";
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    rate = static_cast<int>(info->rate);
    const int channels = info->channels;
    // Cleared after a successful open, so a file that cannot be opened leaves the caller's samples
    // alone, while a decoding error leaves those read so far.
    pcm.clear();
    float** out = nullptr;
    int section = 0;
    for (;;) {
        // Gives the number of samples per channel, 0 at the end or a negative error code. `out`
        // then points at one array per channel, owned by the decoder.
        const long n = ov_read_float(&vf, &out, 4096, &section);
        if (n == 0) break;
        if (n < 0) {
            ov_clear(&vf);
            error = "decoding " + path + " failed (" + std::to_string(n) + ")";
            return false;
        }
        for (long i = 0; i < n; ++i) {
            float v = 0;
            for (int c = 0; c < channels; ++c) v += out[c][i];
            v /= static_cast<float>(channels);
            // Mirrors the division by 32768 in WriteOgg. A decoded 1.0 becomes 32768, one more
            // than 16 bits hold, and clamps to 32767.
            const long s = std::lround(static_cast<double>(v) * 32768.0);
            pcm.push_back(static_cast<std::int16_t>(std::clamp(s, -32768L, 32767L)));
        }
    }
    ov_clear(&vf);
    return true;
}

}  // namespace make_sounds
