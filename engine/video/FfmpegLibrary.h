#pragma once
// FFmpeg, opened the first time a video is decoded instead of at every start: linked in, its
// libraries and the hundred-odd they pull in cost a process about 20 ms before main. The
// functions the decoder calls, looked up once; thread-safe.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace engine {

struct Ffmpeg {
#define PELLUX_FFMPEG_FUNCTION(name) decltype(&::name) name = nullptr;
#include "engine/video/FfmpegFunctions.inc"
#undef PELLUX_FFMPEG_FUNCTION
};

// The functions, or null with the reason in `error` (the libraries are missing or too old).
const Ffmpeg* LoadFfmpeg(std::string& error);

}  // namespace engine
