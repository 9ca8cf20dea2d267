#pragma once
// PNG files decoded by libpng straight into ARGB8888, the renderer's format: SDL_image gives RGBA
// and the conversion after it took a third as long again as the decode, on the first frame's
// critical path. zlib's checksum over the image data is skipped (libpng's own chunk checksums
// stay on). Safe on worker threads.
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine {

// Null when the file cannot be read or is no PNG that decodes; `error` says why. Every colour type
// comes out right, grey with a transparency chunk included.
SDL_Surface* DecodePngArgb(const std::string& path, std::string& error);
// The same from bytes in memory (downloads), fitted into a box when one is given (ShrinkToFit's
// pixels; a side of 0 or less does not limit), without ever holding the whole picture unless the
// file is interlaced.
SDL_Surface* DecodePngArgbFromMemory(std::string_view bytes, std::string& error, int maxW = 0, int maxH = 0);

}  // namespace engine
