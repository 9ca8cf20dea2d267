#pragma once
// PNG files decoded by libpng straight into ARGB8888, the renderer's format: SDL_image gives RGBA
// and the conversion after it took a third as long again as the decode, on the first frame's
// critical path. zlib's checksum over the image data is skipped (libpng's own chunk checksums
// stay on). Safe on worker threads.
#include <string>

struct SDL_Surface;

namespace engine {

// Null when the file cannot be read or is no PNG that decodes; `error` says why.
SDL_Surface* DecodePngArgb(const std::string& path, std::string& error);

}  // namespace engine
