#include "TowerArt.h"

#include "Draw.h"
#include "Palette.h"

#include <array>
#include <cmath>

namespace {

constexpr double kOutline = 2.0;
// Glass tank, in picture coordinates (y down): the floor is 62 px above the bottom edge.
constexpr double kTankLeft = 30, kTankRight = 98, kTankTop = 20, kTankFloor = 128 - 62;

void leg(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const Colour& c) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, width + 2 * kOutline);
    draw::colour(cr, palette::outline);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    draw::colour(cr, c);
    cairo_stroke(cr);
}

}  // namespace

void paintTowerBack(cairo_t* cr) {
    draw::softShadow(cr, 66, 119, 50, 7.5, 0.4);
    // Back legs and bracing first, darker, then the front legs over them.
    leg(cr, 52, kTankFloor, 50, 116, 4, palette::metalDark);
    leg(cr, 76, kTankFloor, 78, 116, 4, palette::metalDark);
    for (int i = 0; i < 2; ++i) {
        const double y0 = kTankFloor + 6 + i * 24, y1 = y0 + 22;
        const double l0 = 36 - (y0 - kTankFloor) * 0.22, l1 = 36 - (y1 - kTankFloor) * 0.22;
        const double r0 = 92 + (y0 - kTankFloor) * 0.22, r1 = 92 + (y1 - kTankFloor) * 0.22;
        leg(cr, l0, y0, r1, y1, 2, palette::metal);
        leg(cr, r0, y0, l1, y1, 2, palette::metal);
    }
    leg(cr, 36, kTankFloor, 24, 117, 6, palette::metal);
    leg(cr, 92, kTankFloor, 104, 117, 6, palette::metal);
    // Highlights on the legs facing the light.
    cairo_set_line_width(cr, 1.5);
    draw::colour(cr, palette::metalLight);
    cairo_move_to(cr, 34.5, kTankFloor + 2);
    cairo_line_to(cr, 23, 115);
    cairo_move_to(cr, 90.5, kTankFloor + 2);
    cairo_line_to(cr, 102.5, 115);
    cairo_stroke(cr);
    // Feet.
    for (double x : {24.0, 104.0}) {
        draw::roundedRect(cr, x - 6, 114, 12, 6, 2);
        draw::fillOutlined(cr, palette::metalDark, kOutline);
    }
    // Ladder up the middle.
    for (double x : {58.0, 70.0}) {
        leg(cr, x, kTankFloor, x, 116, 1.6, palette::metalLight);
    }
    for (double y = kTankFloor + 6; y < 114; y += 7) {
        cairo_move_to(cr, 58, y);
        cairo_line_to(cr, 70, y);
    }
    cairo_set_line_width(cr, 1.6);
    draw::colour(cr, palette::metalDark);
    cairo_stroke(cr);
    // The tank's back wall: dim brushed metal, seen through the glass when the water is low.
    cairo_save(cr);
    draw::roundedRect(cr, kTankLeft, kTankTop - 4, kTankRight - kTankLeft, kTankFloor - kTankTop + 8, 8);
    cairo_clip_preserve(cr);
    draw::linearGradient(cr, kTankLeft, 0, kTankRight, 0,
                         {{0.0, palette::metalDark}, {0.6, palette::metal}, {1.0, palette::metalLight}});
    cairo_fill(cr);
    // Riveted seams of the back wall.
    draw::colour(cr, palette::metalDark.darker(0.2), 0.7);
    for (double y = kTankTop + 10; y < kTankFloor; y += 14) {
        for (double x = kTankLeft + 6; x < kTankRight; x += 8) {
            cairo_arc(cr, x, y, 0.9, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void paintTowerWater(cairo_t* cr) {
    // Straight sides and a flat floor, so that squeezing the picture towards the floor reads
    // as the level going down; kept light so the game's red tint turns it deep red.
    const double l = kTankLeft + 1, r = kTankRight - 1, top = kTankTop + 1, floor = kTankFloor;
    cairo_save(cr);
    cairo_rectangle(cr, l, top + 4, r - l, floor - top - 4);
    draw::linearGradient(cr, l, 0, r, 0,
                         {{0.0, palette::waterPale}, {0.45, Colour::hex(0xd4f1ff)}, {1.0, Colour::hex(0xaee0fb)}});
    cairo_fill(cr);
    // Deeper water is a touch darker.
    cairo_rectangle(cr, l, top + 4, r - l, floor - top - 4);
    draw::verticalGradient(cr, top, floor, Colour(1, 1, 1), Colour::hex(0x9ad6f7), 0.45);
    cairo_fill(cr);
    // The surface: a lighter band with a wavy lip.
    cairo_new_path(cr);
    cairo_move_to(cr, l, top + 6);
    for (int i = 0; i <= 16; ++i) {
        const double x = l + (r - l) * i / 16.0;
        cairo_line_to(cr, x, top + 3 + 1.5 * std::sin(i * 1.3));
    }
    cairo_line_to(cr, r, top + 9);
    cairo_line_to(cr, l, top + 9);
    cairo_close_path(cr);
    draw::colour(cr, Colour(1, 1, 1));
    cairo_fill(cr);
    // Bubbles and a long highlight on the lit side.
    const double bubbles[][3] = {{44, 40, 2.2}, {50, 54, 1.5}, {84, 34, 1.8}, {78, 50, 2.4}, {62, 60, 1.4}};
    for (const auto& b : bubbles) {
        cairo_arc(cr, b[0], b[1], b[2], 0, 2 * M_PI);
        cairo_set_line_width(cr, 0.9);
        draw::colour(cr, Colour(1, 1, 1), 0.9);
        cairo_stroke(cr);
    }
    draw::roundedRect(cr, l + 5, top + 12, 4, floor - top - 20, 2);
    draw::colour(cr, Colour(1, 1, 1), 0.75);
    cairo_fill(cr);
    cairo_restore(cr);
}

void paintTowerFront(cairo_t* cr) {
    // Glass: reflections only, so the water behind shows through.
    cairo_save(cr);
    draw::roundedRect(cr, kTankLeft, kTankTop - 4, kTankRight - kTankLeft, kTankFloor - kTankTop + 8, 8);
    cairo_clip(cr);
    for (const auto& s : {std::array<double, 3>{38, 9, 0.45}, std::array<double, 3>{52, 4, 0.3},
                          std::array<double, 3>{86, 3, 0.22}}) {
        cairo_move_to(cr, s[0], kTankTop - 6);
        cairo_line_to(cr, s[0] + s[1], kTankTop - 6);
        cairo_line_to(cr, s[0] + s[1] - 14, kTankFloor + 4);
        cairo_line_to(cr, s[0] - 14, kTankFloor + 4);
        cairo_close_path(cr);
        draw::colour(cr, Colour(1, 1, 1), s[2]);
        cairo_fill(cr);
    }
    // A faint shade on the far side of the glass.
    cairo_rectangle(cr, kTankRight - 10, kTankTop - 4, 10, kTankFloor - kTankTop + 8);
    draw::linearGradient(cr, kTankRight - 10, 0, kTankRight, 0,
                         {{0.0, Colour(0, 0, 0), 0.0}, {1.0, palette::outline, 0.3}});
    cairo_fill(cr);
    cairo_restore(cr);
    draw::roundedRect(cr, kTankLeft, kTankTop - 4, kTankRight - kTankLeft, kTankFloor - kTankTop + 8, 8);
    draw::strokeOutline(cr, kOutline);

    // Roof: a shallow metal cone with a ball on top.
    draw::shaded(
        cr,
        [](cairo_t* c) {
            cairo_move_to(c, kTankLeft - 4, kTankTop + 1);
            cairo_curve_to(c, kTankLeft + 8, kTankTop - 9, 54, 6, 64, 5);
            cairo_curve_to(c, 74, 6, kTankRight - 8, kTankTop - 9, kTankRight + 4, kTankTop + 1);
            cairo_close_path(c);
        },
        palette::metalLight, palette::metal, palette::white, kOutline, 2.0);
    draw::ellipse(cr, 64, 5, 3.2, 3.2);
    draw::fillOutlined(cr, palette::orange, kOutline * 0.8);
    draw::roundedRect(cr, kTankLeft - 4, kTankTop - 1, kTankRight - kTankLeft + 8, 5, 2);
    draw::fillOutlined(cr, palette::metal, kOutline);

    // The company band round the tank's floor, with its Q badge.
    draw::shaded(
        cr, [](cairo_t* c) { draw::roundedRect(c, kTankLeft - 3, kTankFloor - 6, kTankRight - kTankLeft + 6, 12, 3); },
        palette::orange, palette::orange.darker(0.18), palette::orange.lighter(0.5), kOutline, 1.5);
    draw::ellipse(cr, 64, kTankFloor, 7.5, 7.5);
    draw::fillOutlined(cr, palette::white, kOutline * 0.8);
    cairo_arc(cr, 64, kTankFloor - 0.5, 3.6, 0, 2 * M_PI);
    cairo_move_to(cr, 65.5, kTankFloor + 1.5);
    cairo_line_to(cr, 68.5, kTankFloor + 4.5);
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    draw::colour(cr, palette::orange.darker(0.2));
    cairo_stroke(cr);
}

namespace {
Image paintLayer(void (*paint)(cairo_t*)) {
    Image img(128, 128);
    Canvas cr(img);
    paint(cr);
    return img;
}
}  // namespace

Image drawTowerBack() { return paintLayer(paintTowerBack); }
Image drawTowerWater() { return paintLayer(paintTowerWater); }
Image drawTowerFront() { return paintLayer(paintTowerFront); }
