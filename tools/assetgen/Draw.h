#ifndef ASSETGEN_DRAW_H
#define ASSETGEN_DRAW_H

#include "Colour.h"

#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <string>

// Shared vector-drawing moves of the art: outlines, two-tone shading, soft shadows, labels.
namespace draw {

using PathFn = std::function<void(cairo_t*)>;

void colour(cairo_t* cr, const Colour& c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation);

// Strokes the current path in the outline colour, `width` wide; the path is consumed.
void strokeOutline(cairo_t* cr, double width);

// Fills the current path and strokes it with the outline colour; the path is consumed.
void fillOutlined(cairo_t* cr, const Colour& fill, double outlineWidth, double alpha = 1.0);

// Flat shape lit from the top left: base colour, a shade band on the bottom-right side, a
// soft highlight on the top-left side, then the dark outline around it all.
void shaded(cairo_t* cr, const PathFn& path, const Colour& base, const Colour& shade, const Colour& light,
            double outlineWidth, double shadeOffset);

// Soft contact shadow: an ellipse that fades out towards its rim.
void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);

// A colour stop of a gradient: where along it (0 to 1), its colour and opacity.
struct Stop {
    double offset;
    Colour colour;
    double alpha = 1.0;
};

// Linear gradient from (x0, y0) to (x1, y1) through `stops`, set as the source.
void linearGradient(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);

// Vertical linear gradient from top colour at y0 to bottom colour at y1, set as the source.
void verticalGradient(cairo_t* cr, double y0, double y1, const Colour& top, const Colour& bottom,
                      double alpha = 1.0);

enum class Align { Left, Centre, Right };
// A line of bold rounded lettering with its outline; y is the baseline.
void label(cairo_t* cr, const std::string& text, double size, double x, double y, Align align, const Colour& fill,
           double outlineWidth, const Colour& outlineColour);

// Brushed metal plate with rounded corners, lit from the top left.
void metalPlate(cairo_t* cr, double x, double y, double w, double h, double r, double outlineWidth,
                unsigned seed);
// A dark recessed well (for digits, icons): darker at the top where the rim shades it.
void inset(cairo_t* cr, double x, double y, double w, double h, double r, double outlineWidth);

}  // namespace draw

#endif
