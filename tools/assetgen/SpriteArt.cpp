#include "SpriteArt.h"

#include "Draw.h"
#include "Palette.h"
#include "Rng.h"

#include <cmath>

namespace {

// Walking cycle: squash, step, stretch, step.
struct Pose {
    double sx, sy;  // body scale
    double lift;    // how far the body rises
    int step;       // which foot leads: 0 none, +1 / -1
};
constexpr Pose kPoses[4] = {{1.12, 0.86, 0.0, 0}, {1.0, 1.0, 1.5, 1}, {0.9, 1.1, 2.5, 0}, {1.0, 1.0, 1.5, -1}};

constexpr double kGruntOutline = 4.0;  // 2 px once the 64 px cell is drawn 32 px wide

// A sludge blob: round top, a slightly flattened bottom with a sagging lip.
void blobPath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_new_sub_path(cr);
    const int n = 72;
    for (int i = 0; i < n; ++i) {
        const double t = 2.0 * M_PI * i / n;
        const double s = std::sin(t);
        const double sag = s > 0 ? 0.82 + 0.06 * std::cos(3.0 * t) : 1.0;
        cairo_line_to(cr, cx + rx * std::cos(t) * (s > 0 ? 1.04 : 1.0), cy + ry * s * sag);
    }
    cairo_close_path(cr);
}

void eye(cairo_t* cr, double x, double y, double r, double lookX, double lookY, double browTilt) {
    draw::ellipse(cr, x, y, r, r * 1.1);
    draw::fillOutlined(cr, palette::white, kGruntOutline * 0.6);
    draw::ellipse(cr, x + lookX * r * 0.35, y + lookY * r * 0.3, r * 0.62, r * 0.68);
    draw::colour(cr, palette::sludgeGlow);
    cairo_fill(cr);
    draw::ellipse(cr, x + lookX * r * 0.5, y + lookY * r * 0.35, r * 0.3, r * 0.34);
    draw::colour(cr, palette::outline);
    cairo_fill(cr);
    draw::ellipse(cr, x - r * 0.25, y - r * 0.4, r * 0.18, r * 0.18);
    draw::colour(cr, palette::white);
    cairo_fill(cr);
    // Grumpy brow: a heavy slab pressing on the eye.
    cairo_save(cr);
    cairo_translate(cr, x, y - r * 0.95);
    cairo_rotate(cr, browTilt);
    draw::roundedRect(cr, -r * 1.05, -r * 0.32, r * 2.1, r * 0.55, r * 0.25);
    draw::colour(cr, palette::outline);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drip(cairo_t* cr, double x, double y, double len) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x - 2.2, y);
    cairo_curve_to(cr, x - 2.2, y + len * 0.6, x - 2.6, y + len, x, y + len);
    cairo_curve_to(cr, x + 2.6, y + len, x + 2.2, y + len * 0.6, x + 2.2, y);
    cairo_close_path(cr);
    draw::fillOutlined(cr, palette::sludgeGlow, kGruntOutline * 0.45);
}

}  // namespace

void paintGrunt(cairo_t* cr, int facing, int frame) {
    const Pose& pose = kPoses[frame];
    cairo_save(cr);
    if (facing == 2) {  // left is the mirror image of right
        cairo_translate(cr, 64, 0);
        cairo_scale(cr, -1, 1);
    }
    const bool side = facing == 0 || facing == 2;
    const double ground = 55.0;
    const double rx = 19.0 * pose.sx, ry = 16.0 * pose.sy;
    const double cx = 32.0, cy = ground - 4.0 - ry - pose.lift;

    draw::softShadow(cr, 32, ground + 1.5, 20.0 * pose.sx, 3.6, 0.38);

    // Stubby feet: in profile the leading foot moves forwards, seen from front or back it lifts.
    for (int f = -1; f <= 1; f += 2) {
        double fx = cx + f * 9.0, fy = ground - 2.0;
        if (side) {
            fx = cx + f * 7.0 + pose.step * f * 3.0;
        } else if (pose.step == f) {
            fy -= 3.0;
        }
        draw::ellipse(cr, fx, fy, 6.0, 3.8);
        draw::fillOutlined(cr, palette::sludgeShade.darker(0.15), kGruntOutline * 0.8);
    }

    const double lean = side ? 0.06 * pose.step : 0.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy + ry);
    cairo_rotate(cr, lean);
    cairo_translate(cr, -cx, -(cy + ry));
    draw::shaded(
        cr, [&](cairo_t* c) { blobPath(c, cx, cy, rx, ry); }, palette::sludge, palette::sludgeShade,
        palette::sludge.lighter(0.45), kGruntOutline, 3.5);

    // Glossy goo on top and lime drips running down the body.
    draw::ellipse(cr, cx - rx * 0.35, cy - ry * 0.55, rx * 0.28, ry * 0.16);
    draw::colour(cr, palette::white, 0.55);
    cairo_fill(cr);

    if (facing == 1) {
        // Back view: no face, a ridge of lime goo and a drip down the back.
        drip(cr, cx - 6, cy - ry * 0.2, 9);
        drip(cr, cx + 7, cy + ry * 0.1, 6);
        cairo_move_to(cr, cx - rx * 0.5, cy - ry * 0.65);
        cairo_curve_to(cr, cx - rx * 0.2, cy - ry * 0.9, cx + rx * 0.2, cy - ry * 0.9, cx + rx * 0.5, cy - ry * 0.65);
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        draw::colour(cr, palette::sludgeShade);
        cairo_stroke(cr);
    } else if (side) {
        drip(cr, cx - rx * 0.55, cy + ry * 0.25, 7);
        eye(cr, cx + 4.0, cy - 3.0, 6.8, 1.0, 0.1, 0.28);
        eye(cr, cx + 14.0, cy - 2.0, 5.4, 1.0, 0.1, 0.35);
        // Sulky mouth at the front.
        cairo_move_to(cr, cx + 6.0, cy + 9.5);
        cairo_curve_to(cr, cx + 9.0, cy + 6.5, cx + 13.0, cy + 6.5, cx + 15.5, cy + 9.0);
        cairo_set_line_width(cr, 2.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        draw::colour(cr, palette::outline);
        cairo_stroke(cr);
    } else {
        drip(cr, cx + rx * 0.6, cy + ry * 0.2, 8);
        eye(cr, cx - 7.5, cy - 3.5, 6.8, 0.0, 0.35, 0.3);
        eye(cr, cx + 7.5, cy - 3.5, 6.8, 0.0, 0.35, -0.3);
        cairo_move_to(cr, cx - 5.5, cy + 10.0);
        cairo_curve_to(cr, cx - 2.5, cy + 6.5, cx + 2.5, cy + 6.5, cx + 5.5, cy + 10.0);
        cairo_set_line_width(cr, 2.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        draw::colour(cr, palette::outline);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_restore(cr);
}

Image drawGruntSheet() {
    Image img(256, 256);
    Canvas cr(img);
    for (int facing = 0; facing < 4; ++facing) {
        for (int frame = 0; frame < 4; ++frame) {
            cairo_save(cr);
            cairo_rectangle(cr, frame * 64, facing * 64, 64, 64);
            cairo_clip(cr);
            cairo_translate(cr, frame * 64, facing * 64);
            paintGrunt(cr, facing, frame);
            cairo_restore(cr);
        }
    }
    return img;
}

namespace {

// Frames fade out over the last three steps of a burst.
double burstAlpha(int frame) { return frame <= 4 ? 1.0 : 1.0 - (frame - 4) * 0.25; }

void sludgeBurst(cairo_t* cr, int frame) {
    const double cx = 32, cy = 33;
    const double outline = 1.4;  // 2 px once the 64 px frame is drawn 96 px wide
    const double alpha = burstAlpha(frame);
    cairo_push_group(cr);
    if (frame == 0) {
        // The pop: a flattened splat under a bright flash.
        draw::star(cr, cx, cy, 22, 9, 8, 0.2);
        draw::fillOutlined(cr, palette::gold.lighter(0.4), outline);
        draw::shaded(
            cr, [&](cairo_t* c) { blobPath(c, cx, cy + 4, 15, 10); }, palette::sludge, palette::sludgeShade,
            palette::sludge.lighter(0.45), outline, 2.0);
        draw::ellipse(cr, cx - 5, cy + 1, 3.2, 3.5);
        draw::fillOutlined(cr, palette::sludgeGlow, outline * 0.8);
        draw::ellipse(cr, cx + 5, cy + 1, 3.2, 3.5);
        draw::fillOutlined(cr, palette::sludgeGlow, outline * 0.8);
    } else {
        const double p = frame / 7.0;
        const double spread = 8.0 + 16.0 * std::sqrt(p);
        // A central puff of goo that thins out as the blobs fly away.
        const double puff = 15.0 * (1.0 - p) + 4.0;
        draw::shaded(
            cr, [&](cairo_t* c) { blobPath(c, cx, cy, puff, puff * 0.85); }, palette::sludgeShade, palette::sludgeShade.darker(0.2),
            palette::sludge.lighter(0.3), outline, 1.5);
        Rng rng(17);
        for (int i = 0; i < 9; ++i) {
            const double a = i * 2.0 * M_PI / 9.0 + rng.range(-0.25, 0.25);
            const double d = spread * rng.range(0.8, 1.1);
            const double r = (7.5 - 3.5 * p) * rng.range(0.8, 1.2);
            const double bx = cx + d * std::cos(a), by = cy + d * std::sin(a) + 3.0 * p * p;
            const bool lime = i % 3 == 0;
            draw::shaded(
                cr, [&](cairo_t* c) { draw::ellipse(c, bx, by, r, r * 0.9); }, lime ? palette::sludgeGlow : palette::sludge,
                lime ? palette::sludgeGlow.darker(0.2) : palette::sludgeShade, palette::white, outline, r * 0.25);
        }
        // Gold stars spin outwards faster than the goo.
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2.0 * M_PI / 5.0 + 0.6 + p * 0.8;
            const double d = 6.0 + 20.0 * p;
            const double r = 7.5 * (1.0 - 0.5 * p);
            draw::star(cr, cx + d * std::cos(a), cy + d * std::sin(a), r, r * 0.45, 5, p * 2.0 + i);
            draw::fillOutlined(cr, palette::gold, outline);
        }
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// A burst of water: a splat with pointed lobes round a pale core. Used for the impact frame
// and, shrinking and thinning, as the crown the drops fly out of.
void splatPath(cairo_t* cr, double cx, double cy, double inner, double outer, int lobes, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < lobes * 2; ++i) {
        const double a = turn + i * M_PI / lobes;
        const double r = i % 2 ? inner : outer * (i % 4 == 0 ? 1.0 : 0.82);
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// A drop flung out of the splash, pointing the way it flies.
void flungDrop(cairo_t* cr, double x, double y, double angle, double r, double outline) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, r, -M_PI / 2, M_PI / 2);
    cairo_curve_to(cr, -r * 0.8, r, -r * 1.8, r * 0.3, -r * 2.4, 0);
    cairo_curve_to(cr, -r * 1.8, -r * 0.3, -r * 0.8, -r, 0, -r);
    cairo_close_path(cr);
    cairo_restore(cr);
    draw::fillOutlined(cr, palette::water, outline);
    draw::ellipse(cr, x - r * 0.2, y - r * 0.25, r * 0.45, r * 0.45);
    draw::colour(cr, palette::waterPale);
    cairo_fill(cr);
}

void waterSplash(cairo_t* cr, int frame) {
    const double cx = 32, cy = 32;
    const double outline = 3.4;  // 2 px once drawn 38.4 px wide
    const double alpha = burstAlpha(frame);
    cairo_push_group(cr);
    // The first frame is the one that stays (0.3 s): the drop flattening on what it hit, water
    // bursting out of it in lobes round a white-hot core, the first drops leaving.
    const double p = frame / 7.0;
    const double grow = 1.0 + 0.35 * std::sqrt(p);
    const double body = (frame == 0 ? 1.0 : 0.85 * (1.0 - p) + 0.15);
    if (body > 0.2) {
        draw::shaded(
            cr, [&](cairo_t* c) { splatPath(c, cx, cy, 11.0 * body * grow, 22.0 * body * grow, 7, 0.2 + p); },
            palette::water, palette::water.darker(0.3), palette::waterLight, outline, 2.0);
        draw::ellipse(cr, cx, cy, 8.5 * body, 8.0 * body);
        draw::colour(cr, palette::waterPale);
        cairo_fill(cr);
        draw::ellipse(cr, cx - 2.5 * body, cy - 2.5 * body, 4.0 * body, 3.2 * body);
        draw::colour(cr, palette::white);
        cairo_fill(cr);
    }
    // Drops flying out, farther and smaller each frame.
    const double spread = 22.0 + 6.0 * std::sqrt(p);
    const int drops = 7;
    for (int i = 0; i < drops; ++i) {
        const double a = 0.2 + (i + 0.5) * 2.0 * M_PI / drops;
        const double r = (frame == 0 ? 3.6 : 4.4 - 2.0 * p);
        flungDrop(cr, cx + spread * std::cos(a), cy + spread * std::sin(a), a, r, outline * 0.75);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

}  // namespace

Image drawExplosionSheet() {
    Image img(512, 128);
    Canvas cr(img);
    for (int row = 0; row < 2; ++row) {
        for (int frame = 0; frame < 8; ++frame) {
            cairo_save(cr);
            cairo_rectangle(cr, frame * 64 + 2, row * 64 + 2, 60, 60);
            cairo_clip(cr);
            cairo_translate(cr, frame * 64, row * 64);
            if (row == 0)
                sludgeBurst(cr, frame);
            else
                waterSplash(cr, frame);
            cairo_restore(cr);
        }
    }
    return img;
}

Image drawProjectile() {
    Image img(32, 32);
    Canvas cr(img);
    // Drawn 9.6 px wide: a fat drop filling its square, a thick dark rim, a pale core and a
    // white glint, so it reads on grass and on earth alike once shrunk.
    const double outline = 8.0;  // 2.4 px drawn: thinner blurs into the ground once shrunk
    auto drop = [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, 19.0, 16.0, 8.5, -M_PI / 2, M_PI / 2);
        cairo_curve_to(c, 13.0, 24.5, 8.5, 19.5, 4.5, 16.0);
        cairo_curve_to(c, 8.5, 12.5, 13.0, 7.5, 19.0, 7.5);
        cairo_close_path(c);
    };
    drop(cr);
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    draw::colour(cr, palette::outline);
    cairo_stroke_preserve(cr);
    draw::colour(cr, palette::water);
    cairo_fill(cr);
    draw::ellipse(cr, 18.5, 16.0, 5.5, 4.5);
    draw::colour(cr, palette::waterPale);
    cairo_fill(cr);
    draw::ellipse(cr, 17.0, 14.0, 3.0, 2.4);
    draw::colour(cr, palette::white);
    cairo_fill(cr);
    return img;
}

void paintTurret(cairo_t* cr) {
    const double cx = 32, cy = 32, outline = 2.0;
    draw::softShadow(cr, cx + 2.5, cy + 3.5, 26, 25, 0.35);
    // Round base plate with bolts.
    draw::shaded(
        cr, [&](cairo_t* c) { draw::ellipse(c, cx, cy, 23, 23); }, palette::metal, palette::metalDark,
        palette::metalLight.lighter(0.5), outline, 2.5);
    cairo_set_line_width(cr, 1.2);
    draw::ellipse(cr, cx, cy, 18.5, 18.5);
    draw::colour(cr, palette::metalDark, 0.8);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3.0 + M_PI / 6.0;
        draw::ellipse(cr, cx + 20.5 * std::cos(a), cy + 20.5 * std::sin(a), 1.6, 1.6);
        draw::fillOutlined(cr, palette::metalLight, 0.9);
    }
    // Nozzle towards the top right, with the company's orange stripe.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -M_PI / 4.0);
    draw::shaded(
        cr, [](cairo_t* c) { draw::roundedRect(c, 0, -4.5, 27, 9, 2.5); }, palette::metalLight, palette::metal,
        palette::white, outline, 1.5);
    draw::roundedRect(cr, 13, -4.5, 4.5, 9, 0.8);
    draw::fillOutlined(cr, palette::orange, 1.2);
    draw::roundedRect(cr, 22.5, -5.5, 5.5, 11, 1.5);
    draw::fillOutlined(cr, palette::metalDark, outline);
    cairo_restore(cr);
    // Water tank: a glass dome with the water inside.
    draw::ellipse(cr, cx, cy, 14, 14);
    draw::fillOutlined(cr, palette::metalDark, outline);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 4, cy - 4, 1, cx, cy, 11.5);
    cairo_pattern_add_color_stop_rgb(p, 0.0, palette::waterPale.r, palette::waterPale.g, palette::waterPale.b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, palette::waterLight.r, palette::waterLight.g, palette::waterLight.b);
    cairo_pattern_add_color_stop_rgb(p, 1.0, palette::water.r, palette::water.g, palette::water.b);
    cairo_set_source(cr, p);
    draw::ellipse(cr, cx, cy, 11, 11);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 1.2);
    draw::colour(cr, palette::outline, 0.8);
    cairo_stroke(cr);
    draw::ellipse(cr, cx - 4, cy - 4.5, 3.5, 2.2);
    draw::colour(cr, palette::white, 0.9);
    cairo_fill(cr);
}

Image drawTurret() {
    Image img(64, 64);
    Canvas cr(img);
    paintTurret(cr);
    return img;
}

Image drawTurretIcon() {
    Image img(64, 64);
    Canvas cr(img);
    // A grass tile in a metal frame: the turret as it will stand on the map.
    draw::roundedRect(cr, 4, 4, 56, 56, 10);
    draw::fillOutlined(cr, palette::metalDark, 2.0);
    cairo_save(cr);
    draw::roundedRect(cr, 7.5, 7.5, 49, 49, 7.5);
    cairo_clip_preserve(cr);
    draw::verticalGradient(cr, 8, 56, palette::grassLight, palette::grassShade);
    cairo_fill(cr);
    cairo_restore(cr);
    draw::roundedRect(cr, 7.5, 7.5, 49, 49, 7.5);
    cairo_set_line_width(cr, 1.5);
    draw::colour(cr, palette::orange);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, 32, 32);
    cairo_scale(cr, 0.78, 0.78);
    cairo_translate(cr, -32, -32);
    paintTurret(cr);
    cairo_restore(cr);
    return img;
}
