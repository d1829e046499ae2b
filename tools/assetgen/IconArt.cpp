/*
 * Draws the desktop icon, a water tank on two legs, from back to front so that each part covers
 * the joins of the one before.
 */
#include "IconArt.h"

#include "Draw.h"
#include "Palette.h"

#include <cmath>

Image drawAppIcon(int size) {
    Image img(size, size);
    Canvas cr(img);
    // Everything below is in a 100-unit square. At 32 pixels an outline of 6 becomes 1.92 pixels,
    // the same as an outline of 4 at 48.
    cairo_scale(cr, size / 100.0, size / 100.0);
    // Small icons get relatively heavier lines so they still read.
    const double outline = size <= 32 ? 6.0 : 4.0;
    draw::roundedRect(cr, 3, 3, 94, 94, 20);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    draw::verticalGradient(cr, 3, 97, Colour::hex(0x7fd0ff), palette::grassLight);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 74, 100, 30);
    draw::colour(cr, palette::grass);
    cairo_fill(cr);
    cairo_restore(cr);
    // The fill used the path up, so it is built again, outside the clip, to keep the whole
    // outline.
    draw::roundedRect(cr, 3, 3, 94, 94, 20);
    draw::strokeOutline(cr, outline);

    // Legs.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 50 + side * 16, 58);
        cairo_line_to(cr, 50 + side * 26, 84);
        // The wide dark stroke goes under the 6-unit metal one and leaves one outline width
        // visible on each side.
        cairo_set_line_width(cr, 6 + 2 * outline);
        draw::colour(cr, palette::outline);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 6);
        draw::colour(cr, palette::metal);
        cairo_stroke(cr);
    }
    // Tank of water with a glass glint, orange band, metal roof.
    draw::roundedRect(cr, 24, 26, 52, 36, 7);
    draw::verticalGradient(cr, 26, 62, palette::waterLight, palette::water);
    cairo_fill_preserve(cr);
    draw::strokeOutline(cr, outline);
    draw::roundedRect(cr, 31, 31, 6, 22, 3);
    draw::colour(cr, palette::white, 0.8);
    cairo_fill(cr);
    draw::roundedRect(cr, 21, 55, 58, 11, 3);
    draw::fillOutlined(cr, palette::orange, outline);
    cairo_move_to(cr, 19, 28);
    cairo_curve_to(cr, 30, 16, 42, 11, 50, 10);
    cairo_curve_to(cr, 58, 11, 70, 16, 81, 28);
    cairo_close_path(cr);
    draw::fillOutlined(cr, palette::metalLight, outline);
    return img;
}
