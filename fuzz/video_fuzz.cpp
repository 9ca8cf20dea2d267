// Video bytes from outside, as the promotion's player hands them to the decoder: any bytes give
// frames of the size the clip declares, with growing times, or a failure with a reason; the
// decoder neither hangs nor reads past what it was given. Looping is on, as in the game, and the
// run takes a few passes' worth of frames at most.
// fuzz-sources: engine/video/VideoDecoder.cpp engine/video/VideoDecoderDesktop.cpp engine/video/FfmpegLibraryDesktop.cpp
// fuzz-libs: libavformat libavcodec libswscale libavutil
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/video/VideoDecoder.h"

namespace {
constexpr int kMaxFrames = 24;
}  // namespace

// A clip may declare frames up to 1920 x 1920, so one input frees tens of megabytes; in the
// default quarantine of freed memory that outgrows the fuzzer's memory limit within seconds.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=64";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
    engine::VideoDecoder::Options options;
    options.queueCapacity = 2;
    engine::VideoDecoder decoder(bytes, options);
    double last = -1;
    for (int taken = 0; taken < kMaxFrames;) {
        if (!decoder.WaitForFrame(0.05)) {
            const auto state = decoder.state();
            if (state == engine::VideoDecoder::State::Failed || state == engine::VideoDecoder::State::Ended)
                break;
            continue;  // still reading; a worker that never ends is a hang libFuzzer reports
        }
        std::unique_ptr<engine::VideoFrame> f = decoder.TakeDue(1e300);
        if (!f) std::abort();  // a queued frame is always due at the end of time
        const size_t luma = static_cast<size_t>(f->width) * f->height;
        const size_t chroma = static_cast<size_t>(f->chromaWidth()) * f->chromaHeight();
        if (f->width <= 0 || f->height <= 0 || f->width > options.maxWidth || f->height > options.maxHeight ||
            f->y.size() != luma || f->u.size() != chroma || f->v.size() != chroma || !(f->time > last))
            std::abort();
        last = f->time;
        decoder.Recycle(std::move(f));
        ++taken;
    }
    if (decoder.state() == engine::VideoDecoder::State::Failed && decoder.error().empty()) std::abort();
    return 0;
}
