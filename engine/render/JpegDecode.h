#pragma once
// JPEG files from outside decoded by libjpeg into ARGB8888, the renderer's format, with what a
// general loader gets wrong: CMYK and YCCK pictures (Adobe's inverted ink values included) turned
// into RGB, and the EXIF orientation applied, so a portrait photo stands up. Safe on worker threads.
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine {

// Null when the bytes are no JPEG that decodes; `error` says why.
SDL_Surface* DecodeJpegArgb(std::string_view bytes, std::string& error);

// The EXIF orientation (1 to 8) an APP1 segment's payload declares; 1 when it declares none.
int ExifOrientation(std::string_view app1);

}  // namespace engine
