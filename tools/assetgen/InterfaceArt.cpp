#include "InterfaceArt.h"

#include "Draw.h"
#include "Fonts.h"
#include "Palette.h"

#include <cmath>
#include <string>

void paintGoldGlyph(cairo_t* cr, const char* glyph, double cellX, double cellY, double cellW, double cellH,
                    double size, double outline) {
    cairo_save(cr);
    selectRoundedFont(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, glyph, &ext);
    // Shrink the glyph if, with its outline, it would touch the cell's sides.
    const double room = cellW - 2.0 - (outline * 2.0 + size * 0.05);
    if (ext.width > room) {
        size *= room / ext.width;
        outline *= room / ext.width;
        selectRoundedFont(cr, size);
        cairo_text_extents(cr, glyph, &ext);
    }
    const double x = cellX + (cellW - ext.width) / 2.0 - ext.x_bearing;
    const double y = cellY + (cellH - ext.height) / 2.0 - ext.y_bearing;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, glyph);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Dark outline, then a gold stroke that thickens the rounded face, then the gradient fill.
    cairo_set_line_width(cr, outline * 2.0 + size * 0.05);
    draw::colour(cr, palette::outline);
    cairo_stroke_preserve(cr);
    const double top = y + ext.y_bearing, bottom = top + ext.height;
    draw::linearGradient(
        cr, 0, top, 0, bottom,
        {{0.0, palette::gold.lighter(0.55)}, {0.45, palette::gold}, {1.0, palette::orange.mix(palette::gold, 0.35)}});
    cairo_set_line_width(cr, size * 0.05);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

Image drawWeaponPanel() {
    Image img(128, 256);
    Canvas cr(img);
    draw::metalPlate(cr, 1, 1, 126, 254, 12, 2.0, 31);
    // Header strip in the company's orange.
    draw::roundedRect(cr, 8, 8, 112, 26, 7);
    draw::fillOutlined(cr, palette::orange, 2.0);
    draw::label(cr, "SHOP", 17, 64, 28, draw::Align::Centre, palette::white, 1.8, palette::outline);
    // The slot the turret icon sits in (64..128 across, 41..105 from the top).
    draw::inset(cr, 66, 43, 58, 60, 9, 2.0);
    // Price beside the slot: a coin over the amount.
    cairo_arc(cr, 35, 60, 10, 0, 2 * M_PI);
    draw::fillOutlined(cr, palette::gold, 2.0);
    cairo_arc(cr, 35, 60, 6, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.5);
    draw::colour(cr, palette::orange.darker(0.1));
    cairo_stroke(cr);
    draw::label(cr, "$", 10, 35, 64, draw::Align::Centre, palette::orange.darker(0.2), 0, palette::outline);
    draw::label(cr, "1000", 15, 35, 92, draw::Align::Centre, palette::gold, 1.6, palette::outline);
    // What the player buys.
    draw::roundedRect(cr, 10, 114, 108, 56, 8);
    draw::colour(cr, palette::outline, 0.12);
    cairo_fill(cr);
    draw::label(cr, "WATER", 15, 64, 137, draw::Align::Centre, palette::outline, 0, palette::outline);
    draw::label(cr, "TURRET", 15, 64, 159, draw::Align::Centre, palette::outline, 0, palette::outline);
    // What it does, in the player's terms: a grunt takes two 50-point hits.
    const Colour note = palette::metalDark.darker(0.3);
    draw::label(cr, "2 hits per grunt", 11, 64, 188, draw::Align::Centre, note, 0, palette::outline);
    draw::label(cr, "reach 300", 11, 64, 203, draw::Align::Centre, note, 0, palette::outline);
    draw::label(cr, "1 water a shot", 11, 64, 218, draw::Align::Centre, note, 0, palette::outline);
    // A thin orange accent along the bottom.
    draw::roundedRect(cr, 20, 233, 88, 7, 3.5);
    draw::fillOutlined(cr, palette::orange, 1.5);
    return img;
}

namespace {

// The bottle in its 128 × 1024 picture (y down). Inside of the glass between the liquid lines.
constexpr double kInnerLeft = 24, kInnerRight = 104;
constexpr double kInnerTop = 1024 - kBottleFullRow, kInnerFloor = 1024 - kBottleEmptyRow;
constexpr double kGlass = 9;  // wall thickness
constexpr double kOutline = 4;  // 2 px once drawn at half size

void innerPath(cairo_t* cr) {
    // Straight sides up to the full line, a rounded floor at the empty line.
    const double r = 18;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, kInnerLeft, kInnerTop);
    cairo_line_to(cr, kInnerRight, kInnerTop);
    cairo_line_to(cr, kInnerRight, kInnerFloor - r);
    cairo_arc(cr, kInnerRight - r, kInnerFloor - r, r, 0, M_PI / 2);
    cairo_arc(cr, kInnerLeft + r, kInnerFloor - r, r, M_PI / 2, M_PI);
    cairo_close_path(cr);
}

void outerPath(cairo_t* cr) {
    const double l = kInnerLeft - kGlass, rgt = kInnerRight + kGlass, floor = kInnerFloor + kGlass + 4;
    const double r = 26, neckL = 46, neckR = 82, neckTop = 70;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, neckL, neckTop);
    cairo_line_to(cr, neckL, 150);
    cairo_curve_to(cr, neckL, 180, l, 185, l, kInnerTop + 10);
    cairo_line_to(cr, l, floor - r);
    cairo_arc_negative(cr, l + r, floor - r, r, M_PI, M_PI / 2);
    cairo_line_to(cr, rgt - r, floor);
    cairo_arc_negative(cr, rgt - r, floor - r, r, M_PI / 2, 0);
    cairo_line_to(cr, rgt, kInnerTop + 10);
    cairo_curve_to(cr, rgt, 185, neckR, 180, neckR, 150);
    cairo_line_to(cr, neckR, neckTop);
    cairo_close_path(cr);
}

}  // namespace

Image drawBottleGauge() {
    Image img(128, 1024);
    Canvas cr(img);
    // Stand under the bottle.
    draw::softShadow(cr, 66, 1012, 58, 9, 0.35);
    draw::metalPlate(cr, 6, 904, 116, 104, 18, kOutline, 41);
    draw::roundedRect(cr, 18, 934, 92, 44, 12);
    draw::fillOutlined(cr, palette::orange, kOutline * 0.75);
    draw::label(cr, "H2O", 30, 64, 968, draw::Align::Centre, palette::white, 2.5, palette::outline);

    // Glass: translucent walls, the inside left clear so the liquid shows.
    cairo_save(cr);
    outerPath(cr);
    innerPath(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    draw::linearGradient(cr, 0, 0, 128, 0,
                         {{0.0, Colour(1, 1, 1), 0.75}, {0.5, palette::waterPale, 0.45}, {1.0, palette::metal, 0.6}});
    cairo_paint(cr);
    cairo_restore(cr);
    // The empty neck and shoulder read as glass too.
    cairo_save(cr);
    outerPath(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, 128, kInnerTop);
    draw::colour(cr, palette::waterPale, 0.22);
    cairo_fill(cr);
    // Reflections: a long streak down the lit side, a short one on the far side.
    draw::roundedRect(cr, kInnerLeft + 6, 190, 9, 600, 4.5);
    draw::colour(cr, palette::white, 0.45);
    cairo_fill(cr);
    draw::roundedRect(cr, kInnerRight - 14, 260, 5, 180, 2.5);
    draw::colour(cr, palette::white, 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
    // Gauge marks every tenth between empty and full, the even ones long and numbered: the
    // tower holds 100 units, so the scale reads as units and as percent alike. White figures
    // ringed in dark read over the blue and the red the liquid is tinted.
    for (int i = 1; i < 10; ++i) {
        const double y = kInnerFloor - (kInnerFloor - kInnerTop) * i / 10.0;
        const double len = i % 2 == 0 ? 24 : 14;
        cairo_move_to(cr, kInnerRight - len, y);
        cairo_line_to(cr, kInnerRight, y);
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        draw::colour(cr, palette::outline, 0.85);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 2.5);
        draw::colour(cr, palette::white, 0.9);
        cairo_stroke(cr);
        if (i % 2 == 0)
            draw::label(cr, std::to_string(i * 10), 24, kInnerRight - len - 6, y + 8.5, draw::Align::Right,
                        palette::white, 2.2, palette::outline);
    }
    outerPath(cr);
    cairo_set_line_width(cr, kOutline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    draw::colour(cr, palette::outline);
    cairo_stroke(cr);
    innerPath(cr);
    cairo_set_line_width(cr, 2);
    draw::colour(cr, palette::outline, 0.5);
    cairo_stroke(cr);
    // Orange screw cap.
    draw::shaded(
        cr, [](cairo_t* c) { draw::roundedRect(c, 38, 22, 52, 54, 10); }, palette::orange, palette::orange.darker(0.2),
        palette::orange.lighter(0.5), kOutline, 4);
    for (double x = 48; x < 86; x += 9) {
        cairo_move_to(cr, x, 32);
        cairo_line_to(cr, x, 68);
    }
    cairo_set_line_width(cr, 2.5);
    draw::colour(cr, palette::orange.darker(0.3), 0.8);
    cairo_stroke(cr);
    return img;
}

Image drawBottleContent() {
    Image img(128, 1024);
    Canvas cr(img);
    // Neutral light liquid: the game tints it blue for water and red for pollution.
    cairo_save(cr);
    innerPath(cr);
    cairo_clip(cr);
    draw::linearGradient(
        cr, kInnerLeft, 0, kInnerRight, 0,
        {{0.0, Colour(0.93, 0.95, 0.96)}, {0.3, Colour(1.0, 1.0, 1.0)}, {1.0, Colour(0.74, 0.77, 0.8)}});
    cairo_paint(cr);
    // Rising bubbles.
    const double bubbles[][3] = {{44, 820, 7}, {70, 760, 5}, {88, 640, 6}, {52, 560, 4}, {78, 470, 7},
                                 {46, 380, 5}, {84, 300, 4}, {60, 250, 5}, {66, 700, 3}, {40, 500, 3}};
    for (const auto& b : bubbles) {
        cairo_arc(cr, b[0], b[1], b[2], 0, 2 * M_PI);
        cairo_set_line_width(cr, 2.5);
        draw::colour(cr, Colour(1, 1, 1), 0.95);
        cairo_stroke(cr);
        cairo_arc(cr, b[0] - b[2] * 0.35, b[1] - b[2] * 0.35, b[2] * 0.3, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    return img;
}

Image drawMoneyPanel() {
    Image img(512, 256);
    Canvas cr(img);
    const double outline = 6;  // the panel is drawn at a third of its size
    draw::metalPlate(cr, 4, 4, 504, 248, 44, outline, 51);
    draw::label(cr, "COMPANY FUNDS", 34, 240, 58, draw::Align::Centre, palette::outline.mix(palette::metalDark, 0.3), 0,
                palette::outline);
    // The dark well under the six digits and the currency sign.
    draw::inset(cr, 64, 74, 354, 108, 22, outline);
    // A gold coin stamped with the company's Q.
    cairo_arc(cr, 462, 128, 34, 0, 2 * M_PI);
    draw::fillOutlined(cr, palette::gold, outline);
    cairo_arc(cr, 462, 128, 24, 0, 2 * M_PI);
    cairo_set_line_width(cr, 4);
    draw::colour(cr, palette::orange);
    cairo_stroke(cr);
    draw::label(cr, "Q", 34, 462, 140, draw::Align::Centre, palette::orange.darker(0.1), 0, palette::outline);
    cairo_arc(cr, 450, 114, 7, 0, 2 * M_PI);
    draw::colour(cr, palette::white, 0.7);
    cairo_fill(cr);
    draw::roundedRect(cr, 60, 202, 392, 22, 11);
    draw::fillOutlined(cr, palette::orange, outline * 0.7);
    return img;
}

Image drawDigitStrip() {
    Image img(320, 64);
    Canvas cr(img);
    // Every digit is a window in an orange counter frame that runs edge to edge: neighbouring
    // digits join into one counter with a dark line between them, and the first and last
    // digit close its ends. So a number is one badge wherever it stands, the wave number's
    // units over the open map included.
    const Colour rimTop = palette::orange.lighter(0.35), rimBottom = palette::orange.darker(0.25);
    for (int d = 0; d < 10; ++d) {
        const double x = d * 32;
        cairo_rectangle(cr, x, 0, 32, 64);
        draw::colour(cr, palette::outline);
        cairo_fill(cr);
        cairo_rectangle(cr, x + 1, 2, 30, 60);
        draw::verticalGradient(cr, 2, 62, rimTop, rimBottom);
        cairo_fill(cr);
        cairo_rectangle(cr, x + 1, 2, 30, 1.5);
        draw::colour(cr, palette::white, 0.6);
        cairo_fill(cr);
        draw::inset(cr, x + 2.5, 5.5, 27, 53, 3.5, 1.2);
        const char glyph[2] = {static_cast<char>('0' + d), 0};
        paintGoldGlyph(cr, glyph, x + 2.5, 5.5, 27, 53, 46, 2.0);
    }
    return img;
}

Image drawDollarSign() {
    Image img(64, 64);
    Canvas cr(img);
    paintGoldGlyph(cr, "$", 0, 0, 64, 64, 54, 4.5);
    return img;
}

Image drawPauseButton() {
    Image img(64, 64);
    Canvas cr(img);
    // The only sign of a pause, drawn over any scene: a dark disc in a white rim with a dark
    // edge, so light grass, dark sludge and the orange report all leave it standing out.
    draw::ellipse(cr, 32, 32, 29.5, 29.5);
    draw::colour(cr, palette::outline);
    cairo_fill(cr);
    cairo_set_line_width(cr, 4.5);
    draw::ellipse(cr, 32, 32, 24, 24);
    draw::colour(cr, palette::white);
    cairo_stroke(cr);
    draw::ellipse(cr, 32, 32, 21.8, 21.8);
    cairo_pattern_t* p = cairo_pattern_create_radial(26, 24, 2, 32, 32, 22);
    const Colour top = palette::outline.lighter(0.18), deep = palette::outline.darker(0.35);
    cairo_pattern_add_color_stop_rgb(p, 0.0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1.0, deep.r, deep.g, deep.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Two bold bars in white, ringed in the company's orange.
    for (double x : {21.5, 34.5}) {
        draw::roundedRect(cr, x, 20, 8, 24, 2.5);
        cairo_set_line_width(cr, 2.5);
        draw::colour(cr, palette::orange);
        cairo_stroke_preserve(cr);
        draw::colour(cr, palette::white);
        cairo_fill(cr);
    }
    return img;
}
