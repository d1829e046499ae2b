/*
 * Lays the generated pictures out on one large page and writes it as a PNG, so that they can be
 * looked over together. Most pictures are painted straight onto the page at a chosen scale, some
 * with a caption above. The tower is composed through a small model of the game's window, which
 * turns coordinates with y up into cairo's with y down. Painting is immediate, so backgrounds must
 * come before what stands on them. Positions are fixed numbers; in the lower half they hang on a
 * running `y`.
 */
#include "ContactSheet.h"

#include "Draw.h"
#include "IconArt.h"
#include "Palette.h"

#include <cmath>
#include <string>

namespace {

// Draws pictures onto one 1024 × 768 "window" of the page the way OpenGL would: texture
// coordinates with t = 1 at the image's top, drawing coordinates with y up.
class Screen {
public:
    Screen(cairo_t* cr, double left, double top, double scale) : m_cr(cr), m_left(left), m_top(top), m_scale(scale) {}

    // Stretches the part of the picture between (s0, t0) and (s1, t1) over the rectangle from (x0,
    // y0) to (x1, y1), after multiplying its colours by r, g, b and a. Both spans of the texture
    // must be non-zero, because the scale divides by them.
    void quad(const Image& img, double s0, double t0, double s1, double t1, double x0, double y0, double x1, double y1,
              double r = 1, double g = 1, double b = 1, double a = 1, double angleDeg = 0, double pivotX = 0,
              double pivotY = 0) const {
        const Image tinted = img.tinted(r, g, b, a);
        const double sx0 = s0 * img.width(), sx1 = s1 * img.width();
        // Image rows count from the top while t counts from the bottom. For a picture 128 high, t
        // from 0 to 0.5 is rows 64 to 128.
        const double syTop = (1 - t1) * img.height(), syBottom = (1 - t0) * img.height();
        cairo_save(m_cr);
        toWindow();
        if (angleDeg != 0) {
            // Moves the pivot to the origin, turns, and moves it back. The angle is negated
            // because a positive angle in cairo turns clockwise on a page with y down.
            cairo_translate(m_cr, pivotX, 768 - pivotY);
            cairo_rotate(m_cr, -angleDeg * M_PI / 180.0);
            cairo_translate(m_cr, -pivotX, -(768 - pivotY));
        }
        // The clip is set in window coordinates, so it must come before the scaling below. Without
        // it the paint would also show the parts of the picture outside the chosen region.
        cairo_rectangle(m_cr, x0, 768 - y1, x1 - x0, y1 - y0);
        cairo_clip(m_cr);
        cairo_translate(m_cr, x0, 768 - y1);
        cairo_scale(m_cr, (x1 - x0) / (sx1 - sx0), (y1 - y0) / (syBottom - syTop));
        // The negative offset puts the region's top left corner on the rectangle's corner.
        cairo_set_source_surface(m_cr, tinted.surface(), -sx0, -syTop);
        cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_GOOD);
        cairo_paint(m_cr);
        cairo_restore(m_cr);
    }
    void whole(const Image& img, double x0, double y0, double w, double h, double a = 1) const {
        quad(img, 0, 0, 1, 1, x0, y0, x0 + w, y0 + h, 1, 1, 1, a);
    }

private:
    // Changes the transform and the clip for good, so it must run between a save and a restore, as
    // in `quad`.
    void toWindow() const {
        cairo_translate(m_cr, m_left, m_top);
        cairo_scale(m_cr, m_scale, m_scale);
        cairo_rectangle(m_cr, 0, 0, 1024, 768);
        cairo_clip(m_cr);
    }
    cairo_t* m_cr;
    double m_left, m_top, m_scale;
};

void drawTower(const Screen& s, const ImageSet& img, double x, double y, double water, double ratio) {
    const double bx = x - 64, by = y - 64;
    s.whole(img.get("QuoltTower_back_128.PNG"), bx, by, 128, 128);
    // The water picture is squeezed to the fill level and lifted as it empties. At 0.5 it is 64 px
    // high and starts 31 px above the tower's base; at 1.0 it covers the full 128.
    const double dec = (1 - water) * 62.0;
    // Pollution takes away green and blue: at ratio 0.5 both are halved, at 1 only red is left.
    s.quad(img.get("QuoltTower_water_128.PNG"), 0, 0, 1, 1, bx, by + dec, bx + 128, by + dec + water * 128, 1,
           1 - ratio, 1 - ratio, 1);
    s.whole(img.get("QuoltTower_front_128.PNG"), bx, by, 128, 128);
}

// A sheet shown at the size it is drawn and, below, enlarged with hard pixels.
void sheetAt(cairo_t* cr, const Image& img, double x, double y, double scale, bool pixelated) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, img.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), pixelated ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void captioned(cairo_t* cr, const ImageSet& images, const char* file, const std::string& caption, double x, double y,
               double scale) {
    // An empty caption draws no label, for a picture that shares its neighbour's.
    if (!caption.empty())
        draw::label(cr, caption, 22, x, y - 10, draw::Align::Left, palette::white, 0, palette::outline);
    sheetAt(cr, images.get(file), x, y, scale, false);
}

}  // namespace

void writeContactSheet(const ImageSet& images, const std::string& path) {
    // The size is fixed by hand. The lowest patch ends at 1190 + 512 = 1702 and the widest at 760
    // + 1400 = 2160, so further rows or columns need a larger page.
    Image page(2200, 1820);
    Canvas cr(page);
    cairo_set_source_rgb(cr, 0.22, 0.24, 0.3);
    cairo_paint(cr);
    // The screens and panels as pictures; how they look in the game is what the screenshots
    // of the real game (docs/) are for.
    const double y0 = 60;
    captioned(cr, images, "TitleScreen.jpg", "Title screen (half size)", 40, y0, 0.5);
    captioned(cr, images, "EndRoundPanel_1024.png", "Wave-end report (3/8 size)", 600, y0, 0.375);
    captioned(cr, images, "WavePanel_512x256.png", "Wave panel", 1040, y0, 1.0);
    captioned(cr, images, "PressRToRestart_1024x256.png", "Restart banner (half size)", 1600, y0, 0.5);
    captioned(cr, images, "Numbers_320x64.png", "Digits", 1600, y0 + 200, 1.0);
    captioned(cr, images, "DollarSign_64.png", "Sign", 1960, y0 + 200, 1.0);
    captioned(cr, images, "PauseButton_64.png", "Pause", 2080, y0 + 200, 1.0);
    const double y1 = 520;
    captioned(cr, images, "WeaponPanel_128x256.png", "Shop", 40, y1, 1.0);
    captioned(cr, images, "MoneyPanel_512x256.png", "Money panel (half size)", 200, y1, 0.5);
    captioned(cr, images, "BlueCircle_512.png", "Chart: water", 500, y1, 0.25);
    captioned(cr, images, "RedCircle_512.png", "fouled", 660, y1, 0.25);
    captioned(cr, images, "SkinCircle_512.png", "frame", 820, y1, 0.25);
    captioned(cr, images, "BottleContent_128x1024.png", "Bottle liquid, frame", 1000, y1, 0.25);
    captioned(cr, images, "BottleGauge_128x1024.png", "", 1040, y1, 0.25);

    // Tower states: full clean, half, nearly empty, polluted.
    const double states[][2] = {{1.0, 0.0}, {0.5, 0.0}, {0.1, 0.0}, {1.0, 0.5}, {0.6, 1.0}};
    double y = 900;
    draw::label(cr, "Tower: full, half, low, half polluted, fully polluted (128 px)", 22, 40, y - 10, draw::Align::Left,
                palette::white, 0, palette::outline);
    for (int i = 0; i < 5; ++i) {
        // A small window region showing just the tower.
        const Screen cell(cr, 40 + i * 150 - 448, y - 36, 1.0);
        cairo_save(cr);
        cairo_rectangle(cr, 40 + i * 150, y, 140, 140);
        cairo_clip(cr);
        // `cairo_clip` uses up the path, so the same rectangle is laid again for the fill.
        cairo_rectangle(cr, 40 + i * 150, y, 140, 140);
        draw::colour(cr, palette::grass);
        cairo_fill(cr);
        drawTower(cell, images, 518, 662, states[i][0], states[i][1]);
        cairo_restore(cr);
    }
    draw::label(cr, "Desktop icons, 16 to 512 px (512 at half size)", 22, 820, y - 10, draw::Align::Left, palette::white, 0,
                palette::outline);
    double iconX = 820;
    for (int size : {16, 32, 48, 64, 128, 256, 512}) {
        const Image icon = drawAppIcon(size);
        sheetAt(cr, icon, iconX, y, size == 512 ? 0.5 : 1.0, false);
        // Moves on by the width as shown plus a gap of 16; the 512 px icon takes up only 256.
        iconX += (size == 512 ? 256 : size) + 16;
    }
    // The tallest icons end at 900 + 256 = 1156, which leaves room for the next captions above
    // 1190.
    y += 290;
    draw::label(cr, "Grunts at 32 px and enlarged 2x (rows: right, up, left, down)", 22, 40, y - 10, draw::Align::Left,
                palette::white, 0, palette::outline);
    // Both rectangles join one path and are filled by a single call. They are 128 and 512 px wide,
    // to match one sheet drawn at 0.5 and at 2.0.
    cairo_rectangle(cr, 40, y, 128, 128);
    cairo_rectangle(cr, 200, y, 512, 512);
    draw::colour(cr, palette::grass);
    cairo_fill(cr);
    sheetAt(cr, images.get("QuoltDefense_grunts.PNG"), 40, y, 0.5, false);
    sheetAt(cr, images.get("QuoltDefense_grunts.PNG"), 200, y, 2.0, true);
    draw::label(cr, "Bursts at 96 px, splashes at 38.4 px, drop at 9.6 px and 4x", 22, 760, y - 10, draw::Align::Left,
                palette::white, 0, palette::outline);
    cairo_rectangle(cr, 760, y, 1400, 420);
    draw::colour(cr, palette::grass);
    cairo_fill(cr);
    const Image& boom = images.get("QuoltDefense_explosions_64.png");
    for (int f = 0; f < 8; ++f) {
        cairo_save(cr);
        cairo_rectangle(cr, 760 + f * 100, y, 96, 96);
        cairo_clip(cr);
        // Shows frame f by sliding the whole sheet left behind a fixed clip. A 64 px frame is 96
        // px at 1.5, so for f = 3 the clip starts at 1060 and the sheet at 1060 - 288 = 772.
        sheetAt(cr, boom, 760 + f * 100 - f * 96, y, 1.5, false);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_rectangle(cr, 760 + f * 100, y + 110, 38.4, 38.4);
        cairo_clip(cr);
        // The same trick at 0.6, where a frame is 38.4 px; moving the sheet up by one frame as
        // well brings its second row into the clip.
        sheetAt(cr, boom, 760 + f * 100 - f * 38.4, y + 110 - 38.4, 0.6, false);
        cairo_restore(cr);
    }
    sheetAt(cr, images.get("QuoltDefence_projectile.PNG"), 760, y + 170, 0.3, false);
    sheetAt(cr, images.get("QuoltDefence_projectile.PNG"), 800, y + 170, 4.0, true);
    sheetAt(cr, images.get("tileSet_v2_32x32.png"), 960, y + 170, 1.0, false);
    sheetAt(cr, images.get("tileSet_v2_32x32.png"), 1080, y + 170, 2.0, true);
    sheetAt(cr, images.get("WaterTurret_64x64.PNG"), 1300, y + 170, 1.0, false);
    sheetAt(cr, images.get("TurretIcon_64.png"), 1380, y + 170, 1.0, false);
    sheetAt(cr, images.get("WaterTurret_64x64.PNG"), 1300, y + 250, 2.0, true);
    sheetAt(cr, images.get("TurretIcon_64.png"), 1440, y + 250, 2.0, true);
    page.writePng(path);
}
