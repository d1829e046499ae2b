/*
 * Compresses an Image to a JPEG file through libjpeg, one row at a time. Pixels arrive as doubles,
 * become bytes in a single reused row buffer and go straight to the compressor; alpha is dropped.
 */
#include "JpegWriter.h"

#include <cstdio>
// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>

#include <stdexcept>
#include <vector>

void writeJpeg(const Image& image, const std::string& path, int quality) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(image.width());
    cinfo.image_height = static_cast<JDIMENSION>(image.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space and overwrite the quality tables, so this sits between
    // the two.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> line(static_cast<size_t>(image.width()) * 3);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            double r, g, b, a;
            image.pixel(x, y, r, g, b, a);
            // Adding 0.5 makes the truncating cast round to nearest: 0.5 gives 128. Channels must
            // lie in 0..1, as 1.0 already reaches 255.
            line[x * 3 + 0] = static_cast<unsigned char>(r * 255.0 + 0.5);
            line[x * 3 + 1] = static_cast<unsigned char>(g * 255.0 + 0.5);
            line[x * 3 + 2] = static_cast<unsigned char>(b * 255.0 + 0.5);
        }
        JSAMPROW rowPointer = line.data();
        jpeg_write_scanlines(&cinfo, &rowPointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}
