#include "PictureReader.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

// Windows has no SDL_image built from Debian's sources: its two decoders, libpng and
// libjpeg-turbo, are called here directly, giving the bytes SDL_image's surfaces give on the
// desktop once converted to RGBA.
namespace {

// A picture file is read whole before it is decoded; the game's largest is some 140 KB.
constexpr Sint64 kLargestFile = 64 << 20;

bool readWhole(SDL_RWops* stream, std::vector<Uint8>& bytes) {
    const int start = SDL_RWtell(stream);
    const int end = SDL_RWseek(stream, 0, RW_SEEK_END);
    if (start < 0 || end < start || end - start > kLargestFile) return false;
    bytes.resize(static_cast<size_t>(end - start));
    SDL_RWseek(stream, start, RW_SEEK_SET);
    return bytes.empty() || SDL_RWread(stream, bytes.data(), bytes.size(), 1) == 1;
}

// The decoded picture, top row first, and what decoding it needs kept out of the frames that
// the decoders' error jumps cross.
struct Decoded {
    std::vector<Uint8> rgba;
    std::vector<Uint8*> rows;
    Uint32 width = 0;
    Uint32 height = 0;

    void allocate(Uint32 w, Uint32 h) {
        width = w;
        height = h;
        rgba.assign(static_cast<size_t>(w) * h * 4, 0);
        rows.resize(h);
        for (Uint32 y = 0; y < h; ++y) rows[y] = &rgba[static_cast<size_t>(y) * w * 4];
    }
};

// PNG. The whole file must be there, up to its end chunk: a short read fails the decode.
struct PngSource {
    const std::vector<Uint8>& bytes;
    size_t offset;
};

void pngRead(png_structp png, png_bytep data, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->bytes.size() - source->offset) png_error(png, "cut short");
    std::memcpy(data, source->bytes.data() + source->offset, length);
    source->offset += length;
}

// The game prints nothing for a damaged picture: it is drawn untextured.
void pngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarned(png_structp, png_const_charp) {}

// SDL_image keeps a colour key where a palette has exactly one fully transparent entry and
// the others opaque, or where a grey or RGB picture names one transparent colour: converted
// to RGBA, those pixels come out as transparent black, not in their own colour.
bool keyedLikeSdlImage(png_structp png, png_infop info) {
    if (!png_get_valid(png, info, PNG_INFO_tRNS)) return false;
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) return true;
    png_bytep alpha = nullptr;
    int count = 0;
    png_get_tRNS(png, info, &alpha, &count, nullptr);
    int transparent = 0;
    for (int i = 0; i < count; ++i) {
        if (alpha[i] == 0)
            ++transparent;
        else if (alpha[i] != 255)
            return false;
    }
    return transparent == 1;
}

bool decodePng(png_structp png, png_infop info, Decoded& out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    if (!PictureReader::sidesFit(png_get_image_width(png, info), png_get_image_height(png, info))) return false;
    const bool keyed = keyedLikeSdlImage(png, info);
    // Every kind of PNG as 8-bit RGBA: SDL_image cuts 16-bit samples to their high byte.
    png_set_strip_16(png);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(png_get_image_width(png, info)) * 4) return false;
    out.allocate(png_get_image_width(png, info), png_get_image_height(png, info));
    png_read_image(png, out.rows.data());
    png_read_end(png, nullptr);
    if (keyed)
        for (size_t i = 0; i < out.rgba.size(); i += 4)
            if (out.rgba[i + 3] == 0) std::memset(&out.rgba[i], 0, 4);
    return true;
}

bool readPng(const std::vector<Uint8>& bytes, Decoded& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarned);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    PngSource source{bytes, 0};
    bool read = false;
    if (info) {
        png_set_read_fn(png, &source, pngRead);
        read = decodePng(png, info, out);
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return read;
}

// JPEG. Like SDL_image, a cut file is decoded as far as it goes (libjpeg ends it with an
// end-of-image marker), and libjpeg's warnings go unsaid.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }
void jpegSilent(j_common_ptr) {}

bool decodeJpeg(jpeg_decompress_struct& info, const std::vector<Uint8>& bytes, Decoded& out) {
    if (setjmp(reinterpret_cast<JpegErrors*>(info.err)->jump)) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!PictureReader::sidesFit(info.image_width, info.image_height)) return false;
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out.allocate(info.output_width, info.output_height);
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, &out.rows[info.output_scanline], info.output_height - info.output_scanline);
    jpeg_finish_decompress(&info);
    return true;
}

bool readJpeg(const std::vector<Uint8>& bytes, Decoded& out) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.output_message = jpegSilent;
    const bool read = decodeJpeg(info, bytes, out);
    jpeg_destroy_decompress(&info);
    return read;
}

bool isPng(const std::vector<Uint8>& bytes) { return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0; }

bool isJpeg(const std::vector<Uint8>& bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

}

bool PictureReader::readStream(SDL_RWops* stream, std::vector<Uint8>& pixels, int& width, int& height) {
    std::vector<Uint8> bytes;
    const bool whole = readWhole(stream, bytes);
    SDL_RWclose(stream);
    Decoded decoded;
    if (!whole || !(isPng(bytes) ? readPng(bytes, decoded) : isJpeg(bytes) && readJpeg(bytes, decoded))) return false;
    width = static_cast<int>(decoded.width);
    height = static_cast<int>(decoded.height);
    bottomRowFirst(decoded.rgba.data(), static_cast<size_t>(width) * 4, width, height, pixels);
    return true;
}
