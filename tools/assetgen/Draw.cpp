/*
 * Cairo building blocks for the art: builders that only add a shape to the current path, painters
 * that use up that path or set the source, and finished pieces such as plates, wells and lettering
 * made from both. The state they share is the cairo context passed in, so a shape must be laid
 * down before it is filled or stroked. Where a piece clips to its shape, the clip is undone before
 * the outline is stroked, because a stroke is centred on the edge and would lose its outer half.
 */
#include "Draw.h"

#include "Fonts.h"
#include "Palette.h"
#include "Rng.h"

#include <cmath>

namespace draw {

void colour(cairo_t* cr, const Colour& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// The radius is capped at half the shorter side so that corners cannot overlap: 10 by 4 with r = 5
// gives 2. The arcs run clockwise from the top right, and cairo draws the straight sides by
// joining each arc to the next.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min(r, std::min(w, h) / 2.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// Adds a unit circle under a scaled matrix. The path outlives the restore but the scale does not,
// so a later stroke has an even width all round. Both radii must be non-zero, since cairo puts the
// context into an error state on a zero scale.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate in equal steps: 5 points give 10 corners, 36 degrees apart.
        // The quarter turn back puts the first tip straight up at rotation 0, as y grows
        // downwards.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void strokeOutline(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    colour(cr, palette::outline);
    cairo_stroke(cr);
}

// The stroke goes over the fill, so the inner half of the outline covers the shape's edge; with
// alpha below 1 the fill shows through that half.
void fillOutlined(cairo_t* cr, const Colour& fill, double outlineWidth, double alpha) {
    colour(cr, fill, alpha);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, outlineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    colour(cr, palette::outline, alpha);
    cairo_stroke(cr);
}

// Calls path up to four times, because each fill uses the path up, so the callback must add the
// same shape every time. The shade fills the whole shape first and the shifted base then leaves a
// strip of it uncovered.
void shaded(cairo_t* cr, const PathFn& path, const Colour& base, const Colour& shade, const Colour& light,
            double outlineWidth, double shadeOffset) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_clip_preserve(cr);
    colour(cr, shade);
    cairo_fill(cr);
    // The base is the same shape moved towards the light, so the shade shows bottom right.
    cairo_save(cr);
    cairo_translate(cr, -shadeOffset, -shadeOffset);
    path(cr);
    colour(cr, base);
    cairo_fill(cr);
    cairo_restore(cr);
    // Highlight: a soft glow towards the top left, inside the shape.
    double x0, y0, x1, y1;
    path(cr);
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    // The path was only needed for its extents. It is dropped here because restore does not clear
    // it, and the glow is painted through the clip instead.
    cairo_new_path(cr);
    const double w = x1 - x0, h = y1 - y0;
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(x0 + w * 0.32, y0 + h * 0.28, 0, x0 + w * 0.32, y0 + h * 0.28, std::max(w, h) * 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, light.r, light.g, light.b, 0.85);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, light.r, light.g, light.b, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_restore(cr);
    if (outlineWidth > 0) {
        path(cr);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        colour(cr, palette::outline);
        cairo_stroke(cr);
    }
}

void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The scale must come before the gradient is set as the source, so that the round fade is
    // stretched with the circle and reaches zero exactly at the rim.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.0, palette::outline.r, palette::outline.g, palette::outline.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.6, palette::outline.r, palette::outline.g, palette::outline.b, alpha * 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1.0, palette::outline.r, palette::outline.g, palette::outline.b, 0.0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// The context holds the pattern as its source from then on.
void linearGradient(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const Stop& stop : stops)
        cairo_pattern_add_color_stop_rgba(p, stop.offset, stop.colour.r, stop.colour.g, stop.colour.b, stop.alpha);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void verticalGradient(cairo_t* cr, double y0, double y1, const Colour& top, const Colour& bottom, double alpha) {
    linearGradient(cr, 0, y0, 0, y1, {{0.0, top, alpha}, {1.0, bottom, alpha}});
}

void label(cairo_t* cr, const std::string& text, double size, double x, double y, Align align, const Colour& fill,
           double outlineWidth, const Colour& outlineColour) {
    cairo_save(cr);
    selectRoundedFont(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    double left = x;
    // Alignment uses the advance, not the inked box, so that the spacing around the letters counts
    // as part of the line.
    if (align == Align::Centre) left = x - ext.x_advance / 2.0;
    if (align == Align::Right) left = x - ext.x_advance;
    cairo_new_path(cr);
    cairo_move_to(cr, left, y);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        // Twice the asked width, because the fill drawn afterwards hides the inner half: a width
        // of 3 strokes 6 and leaves 3 showing outside the letters.
        cairo_set_line_width(cr, outlineWidth * 2.0);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        colour(cr, outlineColour);
        cairo_stroke_preserve(cr);
    }
    colour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void metalPlate(cairo_t* cr, double x, double y, double w, double h, double r, double outlineWidth, unsigned seed) {
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, r);
    cairo_clip_preserve(cr);
    linearGradient(cr, x, y, x + w * 0.4, y + h,
                   {{0.0, palette::metalLight.lighter(0.35)}, {0.55, palette::metalLight}, {1.0, palette::metal}});
    cairo_fill(cr);
    // Brushing: faint horizontal streaks of lighter and darker metal.
    Rng rng(seed);
    const int streaks = static_cast<int>(h * 0.9);
    for (int i = 0; i < streaks; ++i) {
        const double sy = y + rng.uniform() * h;
        // Streaks may start left of the plate or run past its right edge; the clip, still active
        // here, trims them.
        const double sx = x + rng.range(-0.2, 0.8) * w;
        const double len = rng.range(0.2, 0.7) * w;
        colour(cr, rng.uniform() < 0.5 ? palette::white : palette::metalDark, rng.range(0.04, 0.12));
        cairo_set_line_width(cr, std::max(0.6, h / 300.0));
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, sx + len, sy);
        cairo_stroke(cr);
    }
    // Bevel: a light rim at the top left, a dark one at the bottom right.
    cairo_set_line_width(cr, outlineWidth * 1.6);
    // The rim's centre lies 1.2 outline widths inside the edge. With an outline of 4 it covers 1.6
    // to 8 units inwards and the outline covers the first 2, so no gap shows between them. The
    // plate must be larger than 2.4 outline widths both ways.
    roundedRect(cr, x + outlineWidth * 1.2, y + outlineWidth * 1.2, w - outlineWidth * 2.4, h - outlineWidth * 2.4,
                std::max(0.0, r - outlineWidth));
    // The two stops at 0.5 switch from white to black where both are fully transparent, so no grey
    // seam appears.
    linearGradient(cr, x, y, x + w, y + h,
                   {{0.0, Colour(1, 1, 1), 0.75},
                    {0.5, Colour(1, 1, 1), 0.0},
                    {0.5, Colour(0, 0, 0), 0.0},
                    {1.0, palette::metalDark, 0.7}});
    cairo_stroke(cr);
    cairo_restore(cr);
    roundedRect(cr, x, y, w, h, r);
    strokeOutline(cr, outlineWidth);
}

void inset(cairo_t* cr, double x, double y, double w, double h, double r, double outlineWidth) {
    const Colour deep = palette::outline.mix(Colour::hex(0x0d1220), 0.5);
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, r);
    cairo_clip_preserve(cr);
    verticalGradient(cr, y, y + h, deep, palette::outline.mix(palette::metalDark, 0.35));
    cairo_fill(cr);
    // The rim throws a shadow into the well from the top.
    linearGradient(cr, 0, y, 0, y + h * 0.35, {{0.0, Colour(0, 0, 0), 0.45}, {1.0, Colour(0, 0, 0), 0.0}});
    // Paints through the clip, since the fill has used the path up. Below 35 % of the height the
    // gradient stays transparent and leaves the well as it is.
    cairo_paint(cr);
    cairo_restore(cr);
    // Lit lower lip.
    cairo_save(cr);
    cairo_set_line_width(cr, outlineWidth * 0.8);
    // The lip runs just outside the well, from 0.2 to 1.0 outline widths beyond its edge. The
    // outline drawn last covers the first 0.5, so the piece takes up one outline width more than
    // the given rectangle on every side.
    roundedRect(cr, x - outlineWidth * 0.6, y - outlineWidth * 0.6, w + outlineWidth * 1.2, h + outlineWidth * 1.2,
                r + outlineWidth * 0.6);
    linearGradient(cr, 0, y, 0, y + h, {{0.0, Colour(0, 0, 0), 0.0}, {1.0, Colour(1, 1, 1), 0.6}});
    cairo_stroke(cr);
    cairo_restore(cr);
    roundedRect(cr, x, y, w, h, r);
    strokeOutline(cr, outlineWidth);
}

}  // namespace draw
