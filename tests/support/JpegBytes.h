#pragma once
// JPEG files made in memory by libjpeg, for tests of what decodes them: baseline or progressive,
// and the hostile shape of a progressive file whose last scan is repeated (every repeat is one
// more pass of the decoder over the whole picture).
#include <jpeglib.h>
#include <cstdio>  // jpeglib.h needs FILE and size_t first

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A w x h picture of soft stripes.
inline std::string JpegBytes(int w, int h, bool progressive) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 80, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w; ++x) {
            row[x * 3] = static_cast<unsigned char>((x / 16) * 40);
            row[x * 3 + 1] = static_cast<unsigned char>((c.next_scanline / 16) * 40);
            row[x * 3 + 2] = 128;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string bytes(reinterpret_cast<char*>(out), size);
    free(out);
    return bytes;
}

// The file with its last scan (from its SOS marker to the EOI) repeated `times` more times.
inline std::string RepeatLastScan(const std::string& jpeg, int times) {
    const size_t sos = jpeg.rfind("\xFF\xDA");
    const size_t eoi = jpeg.rfind("\xFF\xD9");
    if (sos == std::string::npos || eoi == std::string::npos || eoi < sos) return jpeg;
    const std::string scan = jpeg.substr(sos, eoi - sos);
    std::string out = jpeg.substr(0, eoi);
    out.reserve(out.size() + scan.size() * static_cast<size_t>(times) + 2);
    for (int i = 0; i < times; ++i) out += scan;
    return out + "\xFF\xD9";
}

}  // namespace testsupport
