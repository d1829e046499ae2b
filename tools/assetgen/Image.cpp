/*
 * Wraps a cairo ARGB32 surface so that pictures can be drawn with cairo, computed pixel by pixel,
 * tinted and saved as PNG. The object owns its surface: moving hands the pointer over, and the
 * destructor releases whatever is left. Callers pass straight alpha, while the surface stores
 * colour premultiplied by alpha, so the pixel methods convert on the way in and out. Coordinates
 * are not range-checked, so they must lie inside the picture.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

Image::Image(int width, int height)
    : m_width(width), m_height(height), m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot create image");
}

// The source keeps its width and height but has a null surface, so afterwards it is fit only to be
// destroyed or assigned to.
Image::Image(Image&& other) noexcept
    : m_width(other.m_width), m_height(other.m_height), m_surface(std::exchange(other.m_surface, nullptr)) {}

Image& Image::operator=(Image&& other) noexcept {
    if (this != &other) {
        if (m_surface) cairo_surface_destroy(m_surface);
        m_width = other.m_width;
        m_height = other.m_height;
        m_surface = std::exchange(other.m_surface, nullptr);
    }
    return *this;
}

Image::~Image() {
    if (m_surface) cairo_surface_destroy(m_surface);
}

namespace {
std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }
}  // namespace

void Image::setPixel(int x, int y, double r, double g, double b, double a) {
    // Cairo needs a flush before its pixels are touched directly and a mark-dirty after they are
    // written, or it may work from stale contents.
    cairo_surface_flush(m_surface);
    unsigned char* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
    a = std::clamp(a, 0.0, 1.0);
    // Red 1.0 at alpha 0.5 gives 128 in both the alpha and the red byte.
    const std::uint32_t v = (std::uint32_t(toByte(a)) << 24) | (std::uint32_t(toByte(r * a)) << 16) |
                            (std::uint32_t(toByte(g * a)) << 8) | std::uint32_t(toByte(b * a));
    reinterpret_cast<std::uint32_t*>(row)[x] = v;
    cairo_surface_mark_dirty(m_surface);
}

void Image::pixel(int x, int y, double& r, double& g, double& b, double& a) const {
    cairo_surface_flush(m_surface);
    const unsigned char* row =
        cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
    const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
    a = ((v >> 24) & 0xff) / 255.0;
    // Undoes the premultiplication: red byte 128 under alpha byte 128 comes back as 1.0. A fully
    // transparent pixel has lost its colour and reads as black.
    const double inv = a > 0.0 ? 1.0 / (255.0 * a) : 0.0;
    r = ((v >> 16) & 0xff) * inv;
    g = ((v >> 8) & 0xff) * inv;
    b = (v & 0xff) * inv;
}

Image Image::tinted(double r, double g, double b, double a) const {
    Image out(m_width, m_height);
    cairo_surface_flush(m_surface);
    // Blue comes first because c counts channels up from the lowest byte of the ARGB word.
    // Clamping to 1 keeps each product within its byte, so it can't spill into the next channel.
    const double k[4] = {std::clamp(b, 0.0, 1.0), std::clamp(g, 0.0, 1.0), std::clamp(r, 0.0, 1.0),
                         std::clamp(a, 0.0, 1.0)};
    // One stride serves both surfaces, since they share width and format.
    const int stride = cairo_image_surface_get_stride(m_surface);
    const unsigned char* src = cairo_image_surface_get_data(m_surface);
    unsigned char* dst = cairo_image_surface_get_data(out.m_surface);
    for (int y = 0; y < m_height; ++y) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(src + y * stride);
        auto* d = reinterpret_cast<std::uint32_t*>(dst + y * stride);
        for (int x = 0; x < m_width; ++x) {
            // Premultiplied channels scale by colour times alpha; alpha by alpha alone.
            std::uint32_t o = 0;
            for (int c = 0; c < 4; ++c) {
                const double f = c == 3 ? k[3] : k[c] * k[3];
                const std::uint32_t ch = (s[x] >> (8 * c)) & 0xff;
                o |= std::uint32_t(std::lround(ch * f)) << (8 * c);
            }
            d[x] = o;
        }
    }
    cairo_surface_mark_dirty(out.m_surface);
    return out;
}

void Image::writePng(const std::string& path) const {
    if (cairo_surface_write_to_png(m_surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}
