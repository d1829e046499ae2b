#include "ContactSheet.h"

#include "Draw.h"
#include "IconArt.h"
#include "Palette.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Draws pictures onto one 1024 × 768 "window" of the page the way OpenGL would: texture
// coordinates with t = 1 at the image's top, drawing coordinates with y up.
class Screen {
public:
    Screen(cairo_t* cr, double left, double top, double scale) : m_cr(cr), m_left(left), m_top(top), m_scale(scale) {}

    void quad(const Image& img, double s0, double t0, double s1, double t1, double x0, double y0, double x1, double y1,
              double r = 1, double g = 1, double b = 1, double a = 1, double angleDeg = 0, double pivotX = 0,
              double pivotY = 0) const {
        const Image tinted = img.tinted(r, g, b, a);
        const double sx0 = s0 * img.width(), sx1 = s1 * img.width();
        const double syTop = (1 - t1) * img.height(), syBottom = (1 - t0) * img.height();
        cairo_save(m_cr);
        toWindow();
        if (angleDeg != 0) {
            cairo_translate(m_cr, pivotX, 768 - pivotY);
            cairo_rotate(m_cr, -angleDeg * M_PI / 180.0);
            cairo_translate(m_cr, -pivotX, -(768 - pivotY));
        }
        cairo_rectangle(m_cr, x0, 768 - y1, x1 - x0, y1 - y0);
        cairo_clip(m_cr);
        cairo_translate(m_cr, x0, 768 - y1);
        cairo_scale(m_cr, (x1 - x0) / (sx1 - sx0), (y1 - y0) / (syBottom - syTop));
        cairo_set_source_surface(m_cr, tinted.surface(), -sx0, -syTop);
        cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_GOOD);
        cairo_paint(m_cr);
        cairo_restore(m_cr);
    }
    void whole(const Image& img, double x0, double y0, double w, double h, double a = 1) const {
        quad(img, 0, 0, 1, 1, x0, y0, x0 + w, y0 + h, 1, 1, 1, a);
    }
    // A disc slice of a chart picture mapped as the game's polygon fans do.
    void fan(const Image& img, double cx, double cy, double radius, int from, int to, double a) const {
        cairo_save(m_cr);
        toWindow();
        cairo_move_to(m_cr, cx, 768 - cy);
        for (int i = from; i <= to; ++i) {
            const double ang = 2 * M_PI * i / 40.0;
            cairo_line_to(m_cr, cx + radius * std::cos(ang), 768 - (cy + radius * std::sin(ang)));
        }
        cairo_close_path(m_cr);
        cairo_clip(m_cr);
        const Image tinted = img.tinted(1, 1, 1, a);
        cairo_translate(m_cr, cx - radius, 768 - cy - radius);
        cairo_scale(m_cr, 2 * radius / img.width(), 2 * radius / img.height());
        cairo_set_source_surface(m_cr, tinted.surface(), 0, 0);
        cairo_paint(m_cr);
        cairo_restore(m_cr);
    }
    void disc(double cx, double cy, double radius, double r, double g, double b, double a) const {
        cairo_save(m_cr);
        toWindow();
        cairo_arc(m_cr, cx, 768 - cy, radius, 0, 2 * M_PI);
        cairo_set_source_rgba(m_cr, r, g, b, a);
        cairo_fill(m_cr);
        cairo_restore(m_cr);
    }
    void frame(const std::string& title) const {
        cairo_save(m_cr);
        toWindow();
        cairo_rectangle(m_cr, 0, 0, 1024, 768);
        cairo_set_line_width(m_cr, 3);
        draw::colour(m_cr, palette::outline);
        cairo_stroke(m_cr);
        cairo_restore(m_cr);
        draw::label(m_cr, title, 22, m_left, m_top - 10, draw::Align::Left, palette::white, 0, palette::outline);
    }

private:
    void toWindow() const {
        cairo_translate(m_cr, m_left, m_top);
        cairo_scale(m_cr, m_scale, m_scale);
        cairo_rectangle(m_cr, 0, 0, 1024, 768);
        cairo_clip(m_cr);
    }
    cairo_t* m_cr;
    double m_left, m_top, m_scale;
};

// A spot map like the game's, smoothed with the game's tile rules, for the ground preview.
std::vector<std::vector<int>> previewGround() {
    std::vector<std::vector<int>> spots(32, std::vector<int>(24, 0));
    const double discs[][3] = {{4, 4, 2.5}, {5, 5, 2.0}, {27, 3, 3.0}, {28, 1, 2.2}, {16, 12, 2.0},
                               {17, 11, 2.6}, {3, 20, 2.8}, {27, 20, 2.4}, {29, 21, 2.0}, {12, 19, 1.5}};
    for (const auto& d : discs)
        for (int i = 0; i < 32; ++i)
            for (int j = 0; j < 24; ++j)
                if ((i - d[0]) * (i - d[0]) + (j - d[1]) * (j - d[1]) <= d[2] * d[2]) spots[i][j] = 1;
    auto at = [&](int x, int y) { return x >= 0 && x < 32 && y >= 0 && y < 24 && spots[x][y] == 1; };
    std::vector<std::vector<int>> tiles(32, std::vector<int>(24, 13));
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 24; ++y) {
            const std::string code = std::string() + (at(x + 1, y) ? '1' : '0') + (at(x, y + 1) ? '1' : '0') +
                                     (at(x - 1, y) ? '1' : '0') + (at(x, y - 1) ? '1' : '0');
            const bool ne = at(x + 1, y + 1), nw = at(x - 1, y + 1), sw = at(x - 1, y - 1), se = at(x + 1, y - 1);
            int k = 13;
            if (spots[x][y] != 0) k = 4;
            else if (se && code == "0000") k = 0;
            else if (code == "0001") k = 1;
            else if (sw && code == "0000") k = 2;
            else if (code == "1000") k = 3;
            else if (code == "1111") k = 4;
            else if (code == "0010") k = 5;
            else if (ne && code == "0000") k = 6;
            else if (code == "0100") k = 7;
            else if (nw && code == "0000") k = 8;
            else if (nw && code == "0110") k = 9;
            else if (ne && code == "1100") k = 11;
            else if (sw && code == "0011") k = 15;
            else if (se && code == "1001") k = 17;
            tiles[x][y] = k;
        }
    }
    return tiles;
}

void drawGround(const Screen& s, const ImageSet& img) {
    const Image& atlas = img.get("tileSet_v2_32x32.png");
    const auto tiles = previewGround();
    const double d = 0.01;
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 24; ++y) {
            const int k = tiles[x][y];
            const double s0 = (k % 3) / 3.0, t0 = 1.0 - (k - k % 3) / 18.0 - 1.0 / 6.0;
            s.quad(atlas, s0 + d, t0 + d, s0 + 1.0 / 3 - d, t0 + 1.0 / 6 - d, 32 * x, 32 * y, 32 * x + 32, 32 * y + 32);
        }
    }
}

void drawTower(const Screen& s, const ImageSet& img, double x, double y, double water, double ratio) {
    const double bx = x - 64, by = y - 64;
    s.whole(img.get("QuoltTower_back_128.PNG"), bx, by, 128, 128);
    const double dec = (1 - water) * 62.0;
    s.quad(img.get("QuoltTower_water_128.PNG"), 0, 0, 1, 1, bx, by + dec, bx + 128, by + dec + water * 128, 1,
           1 - ratio, 1 - ratio, 1);
    s.whole(img.get("QuoltTower_front_128.PNG"), bx, by, 128, 128);
}

void drawCounter(const Screen& s, const ImageSet& img, int value, double ox, double oy, double scale, double a) {
    const double f = 2.4, w = 32.0 / f, h = 64.0 / f;
    for (int i = 0; i < 6; ++i) {
        const int d = value % 10;
        value /= 10;
        s.quad(img.get("Numbers_320x64.png"), d / 10.0, 0, d / 10.0 + 0.1, 1, ox + scale * (-i * w), oy,
               ox + scale * (-i * w + w), oy + scale * h, 1, 1, 1, a);
    }
    s.quad(img.get("DollarSign_64.png"), 0, 0, 1, 1, ox + scale * (-7 * w), oy, ox + scale * (-7 * w + 64.0 / f),
           oy + scale * h, 1, 1, 1, a);
}

void drawWavePanel(const Screen& s, const ImageSet& img, int wave, double a) {
    s.quad(img.get("WavePanel_512x256.png"), 0, 0, 1, 1, 150, 500, 662, 756, 1, 1, 1, a);
    for (int i = 0; i < 2; ++i) {
        const int d = wave % 10;
        wave /= 10;
        s.quad(img.get("Numbers_320x64.png"), d / 10.0, 0, d / 10.0 + 0.1, 1, 650 - 64 * i, 545, 714 - 64 * i, 673, 1, 1,
               1, a);
    }
}

void drawPlaying(const Screen& s, const ImageSet& img, double water, double ratio) {
    drawGround(s, img);
    drawTower(s, img, 512, 352, water, ratio);
    const Image& grunts = img.get("QuoltDefense_grunts.PNG");
    const double walkers[][4] = {{300, 360, 0, 0}, {700, 330, 2, 1}, {520, 180, 1, 2}, {480, 560, 3, 3},
                                 {250, 420, 0, 2}, {790, 420, 2, 3}};
    for (const auto& w : walkers) {
        const double cx = w[3] / 4.0, cy = 1.0 - w[2] / 4.0;
        s.quad(grunts, cx + 0.001, cy - 0.25 + 0.01, cx + 0.25 - 0.001, cy - 0.003, w[0] - 16, w[1] - 16, w[0] + 16,
               w[1] + 16);
    }
    const Image& boom = img.get("QuoltDefense_explosions_64.png");
    s.quad(boom, 3 / 8.0, 0.5, 4 / 8.0, 1.0, 600 - 48, 500 - 48, 600 + 48, 500 + 48);
    for (const auto& t : {std::array<double, 2>{384, 320}, std::array<double, 2>{640, 448}}) {
        s.whole(img.get("WaterTurret_64x64.PNG"), t[0] - 32, t[1] - 32, 64, 64);
    }
    // Drops flying from the turret towards the grunts, and a splash on one of them.
    const Image& drop = img.get("QuoltDefence_projectile.PNG");
    for (int i = 1; i <= 3; ++i) {
        const double x = 384 - 16 * i, y = 320 + 8 * i;
        const double ang = std::atan2(40, -84) * 180 / M_PI;
        s.quad(drop, 0, 0, 1, 1, x, y, x + 9.6, y + 9.6, 1, 1, 1, 1, ang, x + 5, y + 5);
    }
    s.quad(boom, 2 / 8.0, 0, 3 / 8.0, 0.5, 296, 356, 296 + 38.4, 356 + 38.4);
    s.disc(640, 448, 300, 1, 0, 0, 0.1);
    // Placement preview.
    s.quad(img.get("TurretIcon_64.png"), 0, 0, 1, 1, 160, 160, 224, 224, 1, 1, 1, 0.4);
    s.disc(192, 192, 300, 1, 0, 0, 0.1);
    // HUD.
    s.whole(img.get("WeaponPanel_128x256.png"), 896, 412, 128, 256);
    s.whole(img.get("TurretIcon_64.png"), 960, 563, 64, 64);
    const double level = 144 + (803 - 144) * water, level2 = 144 + (level - 144) * ratio;
    const Image& content = img.get("BottleContent_128x1024.png");
    s.quad(content, 0, 0, 1, level / 1024, 0, 0, 64, 512 * level / 1024, 0, 0, 1, 1);
    s.quad(content, 0, 0, 1, level2 / 1024, 0, 0, 64, 512 * level2 / 1024, 1, 0, 0, 1);
    s.whole(img.get("BottleGauge_128x1024.png"), 0, 0, 64, 512);
    s.whole(img.get("MoneyPanel_512x256.png"), 844, 668, 170, 85);
    drawCounter(s, img, 2000, 964, 698, 1.0, 1.0);
}

void drawRoundEnd(const Screen& s, const ImageSet& img, double ratio) {
    drawPlaying(s, img, 0.6, 0.3);
    s.quad(img.get("EndRoundPanel_1024.png"), 0, 0.125, 1, 0.875, 0, 0, 1024, 768);
    const int split = static_cast<int>(ratio * 40);
    s.fan(img.get("RedCircle_512.png"), 745, 376, 50, 0, split, 1);
    s.fan(img.get("BlueCircle_512.png"), 745, 376, 50, split, 40, 1);
    s.fan(img.get("SkinCircle_512.png"), 765, 381, 50, 0, 40, 1);
    // The earnings counter, doubled: (px, py) lands at (2 (px - 670), 2 (py - 550)).
    drawCounter(s, img, 1260, 2 * (964 - 670), 2 * (698 - 550), 2.0, 1.0);
    drawWavePanel(s, img, 3, 1.0);
}

void drawLost(const Screen& s, const ImageSet& img) {
    drawPlaying(s, img, 0.05, 0.9);
    s.quad(img.get("PressRToRestart_1024x256.png"), 0, 0, 1, 1, 0, 256, 1024, 512);
    drawWavePanel(s, img, 12, 1.0);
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

}  // namespace

void writeContactSheet(const ImageSet& images, const std::string& path) {
    Image page(2200, 2060);
    Canvas cr(page);
    cairo_set_source_rgb(cr, 0.22, 0.24, 0.3);
    cairo_paint(cr);
    const Screen playing(cr, 40, 60, 1.0), roundEnd(cr, 1120, 60, 1.0), title(cr, 40, 880, 0.5), lost(cr, 600, 880, 0.5);
    drawPlaying(playing, images, 0.7, 0.25);
    playing.frame("Playing (water 70 %, pollution 25 %)");
    drawRoundEnd(roundEnd, images, 0.3);
    roundEnd.frame("Wave cleared (30 % fouled)");
    title.whole(images.get("TitleScreen.jpg"), 0, 0, 1024, 768);
    title.frame("Title screen (half size)");
    drawLost(lost, images);
    lost.frame("Lost (half size)");

    // Tower states: full clean, half, nearly empty, polluted.
    const double states[][2] = {{1.0, 0.0}, {0.5, 0.0}, {0.1, 0.0}, {1.0, 0.5}, {0.6, 1.0}};
    double y = 1300;
    draw::label(cr, "Tower: full, half, low, half polluted, fully polluted (128 px)", 22, 40, y - 10, draw::Align::Left,
                palette::white, 0, palette::outline);
    for (int i = 0; i < 5; ++i) {
        // A small window region showing just the tower.
        const Screen cell(cr, 40 + i * 150 - 448, y - 36, 1.0);
        cairo_save(cr);
        cairo_rectangle(cr, 40 + i * 150, y, 140, 140);
        cairo_clip(cr);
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
        iconX += (size == 512 ? 256 : size) + 16;
    }
    y += 290;
    draw::label(cr, "Grunts at 32 px and enlarged 2x (rows: right, up, left, down)", 22, 40, y - 10, draw::Align::Left,
                palette::white, 0, palette::outline);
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
        sheetAt(cr, boom, 760 + f * 100 - f * 96, y, 1.5, false);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_rectangle(cr, 760 + f * 100, y + 110, 38.4, 38.4);
        cairo_clip(cr);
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
    sheetAt(cr, images.get("PauseButton_64.png"), 1600, y + 170, 1.0, false);
    sheetAt(cr, images.get("Numbers_320x64.png"), 1700, y + 170, 1.0, false);
    sheetAt(cr, images.get("DollarSign_64.png"), 1700, y + 250, 1.0, false);
    sheetAt(cr, images.get("BottleGauge_128x1024.png"), 2040, y, 0.4, false);
    page.writePng(path);
}
