/*
 * Holds a colour and blends it channel by channel in a straight line; lightening and darkening are
 * blends towards white and black.
 */
#ifndef ASSETGEN_COLOUR_H
#define ASSETGEN_COLOUR_H

#include <cstdint>

// A straight (not premultiplied) RGB colour with components in 0..1.
struct Colour {
    double r = 0.0, g = 0.0, b = 0.0;

    constexpr Colour() = default;
    constexpr Colour(double red, double green, double blue) : r(red), g(green), b(blue) {}
    static constexpr Colour hex(std::uint32_t rgb) {
        return Colour(((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
    }

    // `t` is not clamped: 0 gives this colour, 1 gives `o`, and values outside overshoot.
    Colour mix(const Colour& o, double t) const {
        return Colour(r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t);
    }
    Colour lighter(double t) const { return mix(Colour(1, 1, 1), t); }
    Colour darker(double t) const { return mix(Colour(0, 0, 0), t); }
};

#endif
