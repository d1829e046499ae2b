#ifndef ASSETGEN_IMAGE_H
#define ASSETGEN_IMAGE_H

#include <cairo.h>

#include <string>

// One RGBA picture: an owned cairo image surface (premultiplied ARGB32).
class Image {
public:
    Image(int width, int height);
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image();

    int width() const { return m_width; }
    int height() const { return m_height; }
    cairo_surface_t* surface() const { return m_surface; }

    // Straight-alpha access in 0..1, for the pictures computed pixel by pixel.
    void setPixel(int x, int y, double r, double g, double b, double a);
    void pixel(int x, int y, double& r, double& g, double& b, double& a) const;

    // The same picture with every pixel multiplied by (r, g, b, a), as OpenGL's default
    // texture environment does with the current colour.
    Image tinted(double r, double g, double b, double a) const;

    void writePng(const std::string& path) const;

private:
    int m_width;
    int m_height;
    cairo_surface_t* m_surface;
};

// A cairo context on an image, destroyed with the scope.
class Canvas {
public:
    explicit Canvas(Image& image) : m_cr(cairo_create(image.surface())) {}
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() { cairo_destroy(m_cr); }
    operator cairo_t*() const { return m_cr; }

private:
    cairo_t* m_cr;
};

#endif
