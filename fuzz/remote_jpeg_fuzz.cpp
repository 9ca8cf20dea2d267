// JPEG pictures from outside, through the decoder the game runs on downloads and its limits on
// work: see remote_picture_fuzz.h. Seeds: the shapes a hostile server sends.
// fuzz-sources: engine/render/RemoteImageDecode.cpp engine/render/ImageHeader.cpp engine/render/JpegDecode.cpp
// fuzz-sources: engine/render/PngDecode.cpp engine/render/ShrinkImage.cpp
// fuzz-libs: sdl2 libjpeg libpng
#include "fuzz/remote_picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzRemotePicture(data, size, std::string_view("\xFF\xD8\xFF", 3),
                             engine::ImageHeader::Kind::Jpeg);
}
