#include "ScreenArt.h"

#include "Draw.h"
#include "Fonts.h"
#include "Palette.h"
#include "Rng.h"
#include "SpriteArt.h"
#include "TowerArt.h"

#include <array>
#include <cmath>

namespace {

// The wave-end report is drawn over the whole window from its rows 128..896, so a point at
// window height y (up) lies on picture row 896 - y.
double row(double windowY) { return 896.0 - windowY; }

void paperLines(cairo_t* cr, double x0, double x1, double y0, double y1) {
    cairo_set_line_width(cr, 1.5);
    draw::colour(cr, palette::water, 0.22);
    for (double y = y0 + 40; y < y1; y += 32) {
        cairo_move_to(cr, x0 + 10, y);
        cairo_line_to(cr, x1 - 10, y);
    }
    cairo_stroke(cr);
    cairo_move_to(cr, x0 + 46, y0);
    cairo_line_to(cr, x0 + 46, y1);
    draw::colour(cr, palette::danger, 0.35);
    cairo_stroke(cr);
}

}  // namespace

Image drawEndRoundPanel() {
    Image img(1024, 1024);
    Canvas cr(img);
    // A veil over the game so the report stands out.
    cairo_rectangle(cr, 0, 0, 1024, 1024);
    draw::colour(cr, palette::outline, 0.45);
    cairo_fill(cr);

    // Clipboard board and its paper (window coordinates converted with row()).
    const double bx0 = 92, bx1 = 932, byTop = row(728), byBottom = row(104);
    draw::softShadow(cr, 520, byBottom + 4, 440, 26, 0.45);
    draw::shaded(
        cr, [&](cairo_t* c) { draw::roundedRect(c, bx0, byTop, bx1 - bx0, byBottom - byTop, 28); },
        palette::orange.darker(0.38), palette::orange.darker(0.5), palette::orange.darker(0.15), 4, 5);
    const double px0 = 120, px1 = 904, pyTop = row(702), pyBottom = row(130);
    draw::softShadow(cr, 516, pyBottom + 2, 400, 12, 0.35);
    draw::roundedRect(cr, px0, pyTop, px1 - px0, pyBottom - pyTop, 8);
    draw::fillOutlined(cr, Colour::hex(0xfbfaf3), 3);
    paperLines(cr, px0, px1, pyTop, pyBottom);

    // Metal clip at the top, right of the wave panel.
    draw::shaded(
        cr, [&](cairo_t* c) { draw::roundedRect(c, 724, row(750), 150, 62, 14); }, palette::metalLight, palette::metal,
        palette::white, 4, 4);
    draw::roundedRect(cr, 764, row(734), 70, 16, 8);
    draw::fillOutlined(cr, palette::metalDark, 3);

    draw::label(cr, "Wave cleared!", 54, 160, row(446), draw::Align::Left, palette::orange, 3.5, palette::outline);
    cairo_move_to(cr, 160, row(428));
    cairo_line_to(cr, 660, row(428));
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    draw::colour(cr, palette::orange);
    cairo_stroke(cr);

    // Earnings: the game draws the doubled counter over the well (sign 401.., digits 455..615).
    draw::label(cr, "Earned", 34, 160, row(310), draw::Align::Left, palette::outline, 0, palette::outline);
    draw::label(cr, "from clean water", 18, 160, row(336) + 48, draw::Align::Left, palette::metalDark, 0,
                palette::outline);
    draw::inset(cr, 388, row(364), 242, 82, 16, 4);

    // Chart: a bezel round the disc the game draws at (745, 376), radius 50.
    draw::label(cr, "Water quality", 30, 752, row(448), draw::Align::Centre, palette::outline, 0, palette::outline);
    draw::softShadow(cr, 750, row(370), 66, 66, 0.35);
    cairo_arc(cr, 745, row(376), 58, 0, 2 * M_PI);
    draw::fillOutlined(cr, palette::metal, 4);
    cairo_arc(cr, 745, row(376), 51, 0, 2 * M_PI);
    draw::colour(cr, palette::outline);
    cairo_fill(cr);
    // Legend.
    const double legendX = 826;
    cairo_arc(cr, legendX, row(356), 9, 0, 2 * M_PI);
    draw::fillOutlined(cr, palette::water, 2.5);
    draw::label(cr, "clean", 18, legendX + 16, row(356) + 6, draw::Align::Left, palette::outline, 0, palette::outline);
    cairo_arc(cr, legendX, row(326), 9, 0, 2 * M_PI);
    draw::fillOutlined(cr, palette::danger, 2.5);
    draw::label(cr, "fouled", 18, legendX + 16, row(326) + 6, draw::Align::Left, palette::outline, 0, palette::outline);

    // Footer: how to go on, and whose report it is.
    draw::label(cr, "Click to continue", 28, 512, row(196), draw::Align::Centre, palette::metalDark, 0, palette::outline);
    draw::label(cr, "Quolt Defense INC.  -  water report", 16, 512, row(160), draw::Align::Centre, palette::metal, 0,
                palette::outline);
    return img;
}

Image drawChartDisc(bool polluted) {
    Image img(512, 512);
    Canvas cr(img);
    const Colour base = polluted ? palette::danger : palette::water;
    const Colour light = polluted ? palette::danger.lighter(0.45) : palette::waterPale;
    const Colour deep = polluted ? palette::danger.darker(0.3) : palette::water.darker(0.25);
    cairo_pattern_t* p = cairo_pattern_create_radial(190, 180, 10, 256, 256, 252);
    cairo_pattern_add_color_stop_rgb(p, 0.0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1.0, deep.r, deep.g, deep.b);
    cairo_set_source(cr, p);
    cairo_arc(cr, 256, 256, 250, 0, 2 * M_PI);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    draw::strokeOutline(cr, 10);  // 2 px at the 50 px radius the chart is drawn
    return img;
}

Image drawChartSkin() {
    Image img(512, 512);
    Canvas cr(img);
    // A glass cover: clear in the middle, a metal rim and a curved reflection on the lit side.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_arc(cr, 256, 256, 250, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 256, 256, 222, 0, 2 * M_PI);
    draw::linearGradient(cr, 40, 40, 470, 470, {{0.0, palette::metalLight.lighter(0.4)}, {1.0, palette::metalDark}});
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_width(cr, 10);
    draw::colour(cr, palette::outline);
    cairo_arc(cr, 256, 256, 250, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 6);
    cairo_arc(cr, 256, 256, 222, 0, 2 * M_PI);
    cairo_stroke(cr);
    // Reflection crescent, top left.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 256, 256, 200, M_PI * 1.05, M_PI * 1.6);
    cairo_arc_negative(cr, 286, 286, 200, M_PI * 1.55, M_PI * 1.1);
    cairo_close_path(cr);
    draw::colour(cr, palette::white, 0.55);
    cairo_fill(cr);
    cairo_arc(cr, 360, 380, 18, 0, 2 * M_PI);
    draw::colour(cr, palette::white, 0.35);
    cairo_fill(cr);
    return img;
}

Image drawWavePanel() {
    Image img(512, 256);
    Canvas cr(img);
    // The two digits land at 436..564 across (the units overhang the right edge) and rows
    // 83..211 from the top. They bring their own counter frame, so the plate leaves their
    // place empty: nothing of it shows through them while the panel fades. The counter casts
    // a shadow on the plate, down and to the right, as if mounted on it.
    const double top = 66, bottom = 228;
    const double digitsLeft = 436, digitsTop = 83, digitsBottom = 211;
    draw::softShadow(cr, 262, bottom + 6, 240, 14, 0.4);
    draw::metalPlate(cr, 6, top, 500, bottom - top, 30, 4, 61);
    draw::roundedRect(cr, 20, top + 14, 22, bottom - top - 28, 11);
    draw::fillOutlined(cr, palette::orange, 3);
    draw::label(cr, "WAVE", 96, 56, 190, draw::Align::Left, palette::white, 5, palette::outline);
    cairo_save(cr);
    draw::roundedRect(cr, 6, top, 500, bottom - top, 30);
    cairo_clip(cr);
    cairo_rectangle(cr, digitsLeft + 5, digitsTop + 6, 512 - digitsLeft, digitsBottom - digitsTop);
    draw::colour(cr, palette::outline, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_rectangle(cr, digitsLeft, digitsTop, 512 - digitsLeft, digitsBottom - digitsTop);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    return img;
}

Image drawRestartBanner() {
    Image img(1024, 256);
    Canvas cr(img);
    const double top = 52, bottom = 204;
    cairo_rectangle(cr, 0, top + 10, 1024, bottom - top);
    draw::colour(cr, palette::outline, 0.4);
    cairo_fill(cr);
    cairo_rectangle(cr, -10, top, 1044, bottom - top);
    draw::verticalGradient(cr, top, bottom, palette::danger.lighter(0.15), palette::danger.darker(0.25));
    cairo_fill_preserve(cr);
    draw::strokeOutline(cr, 4);
    // Warning stripes at both ends of the ribbon.
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        cairo_rectangle(cr, side == 0 ? 0 : 864, top + 2, 160, bottom - top - 4);
        cairo_clip(cr);
        for (double x = -200; x < 220; x += 44) {
            const double ox = side == 0 ? x : 864 + x;
            cairo_move_to(cr, ox, bottom);
            cairo_line_to(cr, ox + 22, bottom);
            cairo_line_to(cr, ox + 22 + (bottom - top), top);
            cairo_line_to(cr, ox + (bottom - top), top);
            cairo_close_path(cr);
        }
        draw::colour(cr, palette::gold, 0.9);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_rectangle(cr, 0, top + 8, 1024, 6);
    draw::colour(cr, palette::white, 0.25);
    cairo_fill(cr);
    draw::label(cr, "Press R to restart", 76, 512, 156, draw::Align::Centre, palette::white, 5, palette::outline);
    return img;
}

namespace {

void sunriseSky(cairo_t* cr) {
    draw::linearGradient(cr, 0, 0, 0, 520,
                         {{0.0, Colour(0.16, 0.24, 0.48)},
                          {0.45, Colour(0.55, 0.45, 0.72)},
                          {0.78, Colour(1.0, 0.6, 0.42)},
                          {1.0, Colour(1.0, 0.84, 0.55)}});
    cairo_paint(cr);
    // The sun coming up behind the hills, with its glow.
    cairo_pattern_t* glow = cairo_pattern_create_radial(650, 470, 40, 650, 470, 420);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, 1.0, 0.95, 0.7, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, 1.0, 0.75, 0.45, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_arc(cr, 650, 470, 78, 0, 2 * M_PI);
    draw::verticalGradient(cr, 392, 548, Colour::hex(0xfff6c8), palette::gold);
    cairo_fill(cr);
    // A few soft clouds lit from below.
    Rng rng(71);
    for (int i = 0; i < 6; ++i) {
        const double cx = rng.range(60, 980), cy = rng.range(150, 330), w = rng.range(70, 150);
        for (int j = 0; j < 4; ++j) {
            draw::ellipse(cr, cx + (j - 1.5) * w * 0.35, cy + (j % 2) * 6, w * 0.32, w * 0.14);
        }
        draw::colour(cr, Colour::hex(0xffd7b0), 0.45);
        cairo_fill(cr);
    }
}

void hill(cairo_t* cr, double baseY, double amp, double freq, double phase, const Colour& top, const Colour& bottom) {
    cairo_move_to(cr, 0, 768);
    for (int x = 0; x <= 1024; x += 8) {
        cairo_line_to(cr, x, baseY - amp * std::sin(x * freq + phase) - amp * 0.4 * std::sin(x * freq * 2.7 + phase * 2));
    }
    cairo_line_to(cr, 1024, 768);
    cairo_close_path(cr);
    draw::verticalGradient(cr, baseY - amp, 768, top, bottom);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    draw::colour(cr, palette::outline, 0.6);
    cairo_stroke(cr);
}

}  // namespace

Image drawTitleScreen() {
    Image img(1024, 768);
    Canvas cr(img);
    sunriseSky(cr);
    hill(cr, 500, 14, 0.009, 0.5, Colour::hex(0x8a6fa8), Colour::hex(0x5b4a7e));
    // Grunts marching along the far ridge, dark against the dawn with glowing eyes.
    Rng rng(72);
    for (int i = 0; i < 9; ++i) {
        const double x = 40 + i * 112 + rng.range(-20, 20);
        const double y = 500 - 14 * std::sin(x * 0.009 + 0.5) - 5.6 * std::sin(x * 0.009 * 2.7 + 1.0);
        const double s = rng.range(0.55, 0.75);
        cairo_save(cr);
        cairo_translate(cr, x - 32 * s, y - 52 * s);
        cairo_scale(cr, s, s);
        paintGrunt(cr, x < 512 ? 0 : 2, i % 4);
        cairo_restore(cr);
    }
    hill(cr, 560, 22, 0.006, 2.0, palette::grassLight, palette::grass);
    hill(cr, 640, 18, 0.004, 4.0, palette::grass, palette::grassShade.darker(0.1));
    // The flagship: the tower, standing tall and full.
    cairo_save(cr);
    cairo_translate(cr, 96, 190);
    cairo_scale(cr, 3.5, 3.5);
    paintTowerBack(cr);
    paintTowerWater(cr);
    paintTowerFront(cr);
    cairo_restore(cr);
    // The first of the horde coming over the near hills, the closer the bigger.
    for (const auto& g : {std::array<double, 4>{700, 584, 1.1, 1}, std::array<double, 4>{830, 606, 1.5, 2},
                          std::array<double, 4>{960, 640, 2.0, 3}}) {
        cairo_save(cr);
        cairo_translate(cr, g[0] - 32 * g[2], g[1] - 58 * g[2]);
        cairo_scale(cr, g[2], g[2]);
        paintGrunt(cr, 2, static_cast<int>(g[3]));
        cairo_restore(cr);
    }
    // Caption.
    cairo_save(cr);
    selectRoundedFont(cr, 84);
    const char* caption = "Quolt Defense INC.";
    cairo_text_extents_t ext;
    cairo_text_extents(cr, caption, &ext);
    const double x = 512 - ext.x_advance / 2, y = 118;
    cairo_move_to(cr, x + 5, y + 7);
    cairo_text_path(cr, caption);
    draw::colour(cr, palette::outline, 0.5);
    cairo_fill(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, caption);
    cairo_set_line_width(cr, 12);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    draw::colour(cr, palette::outline);
    cairo_stroke_preserve(cr);
    draw::verticalGradient(cr, y - 64, y + 8, palette::white, palette::gold);
    cairo_fill(cr);
    cairo_restore(cr);
    draw::label(cr, "Keep the water clean!", 30, 512, 168, draw::Align::Centre, palette::waterPale, 2.5,
                palette::outline);
    draw::label(cr, "Press any key to start", 30, 512, 736, draw::Align::Centre, palette::white, 3, palette::outline);
    return img;
}
