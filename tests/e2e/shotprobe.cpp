// Measures screenshots of the game for the end-to-end scripts. Regions are given in the
// game's drawing coordinates (origin at the bottom-left of the 1024 x 768 window, y up), so
// the scripts can name the same rectangles the game draws into.
//
//   shotprobe mean  SHOT X Y W H          mean red, green, blue of the region (0..255)
//   shotprobe diff  A B X Y W H           mean absolute difference of the two shots there
//   shotprobe changed A B X Y W H         how many pixels of the region clearly differ (small
//                                         sprites hardly move a region's mean)
//   shotprobe match SHOT IMAGE X Y W H    mean absolute difference between the region and
//                                         IMAGE stretched over it, counting only the image's
//                                         opaque pixels (its transparent parts show the game)
//   shotprobe moving A B X Y W H          the centre "x y" of the 32-pixel cell of the region
//                                         where the two shots differ most (something moved
//                                         there); status 1 when nothing moved
//   shotprobe money SHOT DIGITS PANEL     the six digits of the money counter, each read as
//                                         the closest of the ten glyphs of the DIGITS strip
//                                         drawn over the PANEL image; "?" for a cell that
//                                         looks like none of them
//   shotprobe death SHOT GRUNTS BOOMS X Y W H
//                                         how closely the region shows a dying grunt: the best
//                                         mean difference "burst glitch" of the first frames of
//                                         the 96-pixel sludge burst (top row of BOOMS) and of
//                                         the 32-pixel glitched death (a slice of the GRUNTS
//                                         sheet), at most 99 each
//   shotprobe bounds A B LIMIT X Y W H    the box "x0 y0 x1 y1" (inclusive, drawing
//                                         coordinates) of the pixels whose channels differ by
//                                         more than LIMIT on average; status 1 when none do
//   shotprobe grunt SHOT GRUNTS X Y W H   how closely the region shows a walking grunt: the
//                                         best mean difference of any of the 16 walking frames
//                                         of the GRUNTS sheet at 32 pixels, at most 99
//   shotprobe regions                     the regions every test names, one NAME="X Y W H" a line
//   shotprobe same A B X Y W H [MASK]     whether two frames of one game show the same there;
//                                         status 1, and why, when they do not (see kRegions);
//                                         with MASK, an image stretched over the region, only
//                                         where it is opaque (a sprite compared without what
//                                         lies under it)
//   shotprobe alike A B X Y W H [MASK]    the same for frames of two renderers (the page's or
//                                         Wine's against the desktop's), with the allowance
//                                         measured for that named region
//   shotprobe beams BEFORE NOW X Y W H    how many beams NOW shows in flight, and where:
//                                         "N x,y x,y..." (against the frame before the press)
//   shotprobe samebeams BEFORE_A A BEFORE_B B X Y W H
//                                         whether frame B shows the beams of frame A at the same
//                                         moment: each where one of A's is, on the same line,
//                                         as far apart and in the same colours (each frame
//                                         against the one taken before its button went down)
//   shotprobe beamline BEFORE_A A BEFORE_B B X Y W H
//                                         the same for frames of two moments of one flight:
//                                         on the same line, as far apart, in the same colours
// Differences are on the 0..255 scale. Exit status 2 on bad arguments or unreadable files.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int SCREEN_H = 768;

struct Rgba {
    double r, g, b, a;
};

// An image as plain RGBA doubles, whatever format SDL_image handed over.
struct Picture {
    int w = 0, h = 0;
    std::vector<Rgba> px;

    const Rgba& at(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }

    // Bilinear sample at image position (u, v) in pixels, v counted from the top row.
    Rgba sample(double u, double v) const {
        u -= 0.5;
        v -= 0.5;
        const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
        const double fx = u - x0, fy = v - y0;
        auto clampedAt = [&](int x, int y) -> const Rgba& {
            x = x < 0 ? 0 : (x >= w ? w - 1 : x);
            y = y < 0 ? 0 : (y >= h ? h - 1 : y);
            return at(x, y);
        };
        const Rgba& a = clampedAt(x0, y0);
        const Rgba& b = clampedAt(x0 + 1, y0);
        const Rgba& c = clampedAt(x0, y0 + 1);
        const Rgba& d = clampedAt(x0 + 1, y0 + 1);
        auto mix = [&](double pa, double pb, double pc, double pd) {
            return (pa * (1 - fx) + pb * fx) * (1 - fy) + (pc * (1 - fx) + pd * fx) * fy;
        };
        return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b),
                mix(a.a, b.a, c.a, d.a)};
    }

    // The average over the stretch of image that one screen pixel covers (the game's
    // textures are mipmapped, so a shrunk image shows averaged texels): s0..s1 and t0..t1 in
    // texture coordinates, t = 1 at the top row.
    Rgba area(double s0, double s1, double t0, double t1) const {
        Rgba sum{0, 0, 0, 0};
        const int n = 4;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const double s = s0 + (s1 - s0) * (i + 0.5) / n;
                const double t = t0 + (t1 - t0) * (j + 0.5) / n;
                const Rgba p = sample(s * w, (1 - t) * h);
                sum.r += p.r; sum.g += p.g; sum.b += p.b; sum.a += p.a;
            }
        return {sum.r / (n * n), sum.g / (n * n), sum.b / (n * n), sum.a / (n * n)};
    }
};

Uint32 rawPixel(const SDL_Surface* s, int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
        case 1: return *p;
        case 2: return *reinterpret_cast<const Uint16*>(p);
        case 3: return SDL_BYTEORDER == SDL_BIG_ENDIAN ? (p[0] << 16 | p[1] << 8 | p[2]) : (p[0] | p[1] << 8 | p[2] << 16);
        default: return *reinterpret_cast<const Uint32*>(p);
    }
}

bool load(const char* path, Picture& out) {
    SDL_Surface* s = IMG_Load(path);
    if (!s) {
        std::fprintf(stderr, "shotprobe: cannot read %s: %s\n", path, IMG_GetError());
        return false;
    }
    SDL_LockSurface(s);
    out.w = s->w;
    out.h = s->h;
    out.px.resize(static_cast<std::size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            const Uint32 raw = rawPixel(s, x, y);
            SDL_GetRGBA(raw, s->format, &r, &g, &b, &a);
            // Palette images mark their one transparent colour with a colour key instead.
            if (!s->format->Amask) a = (s->flags & SDL_SRCCOLORKEY) && raw == s->format->colorkey ? 0 : 255;
            out.px[static_cast<std::size_t>(y) * s->w + x] = {double(r), double(g), double(b), a / 255.0};
        }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

// A region in drawing coordinates, as the screenshot's columns and rows it covers.
struct Region {
    int x0, x1, row0, row1;  // half-open
};

bool region(const Picture& shot, char** argv, Region& r) {
    const int x = std::atoi(argv[0]), y = std::atoi(argv[1]);
    const int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    r = {x, x + w, SCREEN_H - (y + h), SCREEN_H - y};
    if (w <= 0 || h <= 0 || r.x0 < 0 || r.row0 < 0 || r.x1 > shot.w || r.row1 > shot.h) {
        std::fprintf(stderr, "shotprobe: region %d %d %d %d lies outside the %dx%d shot\n", x, y, w, h,
                     shot.w, shot.h);
        return false;
    }
    return true;
}

double channelDiff(const Rgba& a, const Rgba& b) {
    return (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b)) / 3.0;
}

int mean(char** argv) {
    Picture shot;
    Region r;
    if (!load(argv[0], shot) || !region(shot, argv + 1, r)) return 2;
    double sr = 0, sg = 0, sb = 0;
    for (int y = r.row0; y < r.row1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            sr += shot.at(x, y).r;
            sg += shot.at(x, y).g;
            sb += shot.at(x, y).b;
        }
    const double n = double(r.x1 - r.x0) * (r.row1 - r.row0);
    std::printf("%.1f %.1f %.1f\n", sr / n, sg / n, sb / n);
    return 0;
}

// Two screenshots of the same size and a region of them, from "A B region...".
bool loadPair(char** argv, Picture& a, Picture& b, Region& r) {
    if (!load(argv[0], a) || !load(argv[1], b) || !region(a, argv + 2, r)) return false;
    if (a.w != b.w || a.h != b.h) {
        std::fprintf(stderr, "shotprobe: %s and %s differ in size\n", argv[0], argv[1]);
        return false;
    }
    return true;
}

// The channel difference of each pixel of the region of the pair "A B region...", row by row.
bool pixelDifferences(char** argv, std::vector<double>& differences) {
    Picture a, b;
    Region r;
    if (!loadPair(argv, a, b, r)) return false;
    for (int y = r.row0; y < r.row1; ++y)
        for (int x = r.x0; x < r.x1; ++x) differences.push_back(channelDiff(a.at(x, y), b.at(x, y)));
    return true;
}

int diff(char** argv) {
    std::vector<double> differences;
    if (!pixelDifferences(argv, differences)) return 2;
    double sum = 0;
    for (double d : differences) sum += d;
    std::printf("%.2f\n", sum / differences.size());
    return 0;
}

// A pixel counts as changed when its channels differ by more than this on average.
const double CHANGED = 40.0;

int changed(char** argv) {
    std::vector<double> differences;
    if (!pixelDifferences(argv, differences)) return 2;
    int n = 0;
    for (double d : differences) n += d > CHANGED;
    std::printf("%d\n", n);
    return 0;
}

int match(char** argv) {
    Picture shot, image;
    Region r;
    if (!load(argv[0], shot) || !load(argv[1], image) || !region(shot, argv + 2, r)) return 2;
    const double w = r.x1 - r.x0, h = r.row1 - r.row0;
    double sum = 0, weight = 0;
    for (int y = r.row0; y < r.row1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const double s0 = (x - r.x0) / w, s1 = (x + 1 - r.x0) / w;
            const double t1 = 1 - (y - r.row0) / h, t0 = 1 - (y + 1 - r.row0) / h;
            const Rgba p = image.area(s0, s1, t0, t1);
            if (p.a < 0.9) continue;
            sum += channelDiff(p, shot.at(x, y));
            weight += 1;
        }
    if (weight == 0) {
        std::fprintf(stderr, "shotprobe: %s has no opaque pixel\n", argv[1]);
        return 2;
    }
    std::printf("%.2f\n", sum / weight);
    return 0;
}

int moving(char** argv) {
    Picture a, b;
    Region r;
    if (!loadPair(argv, a, b, r)) return 2;
    const int cell = 32;
    int best = 0, bestX = 0, bestRow = 0;
    for (int row0 = r.row0; row0 < r.row1; row0 += cell)
        for (int x0 = r.x0; x0 < r.x1; x0 += cell) {
            int count = 0;
            for (int y = row0; y < row0 + cell && y < r.row1; ++y)
                for (int x = x0; x < x0 + cell && x < r.x1; ++x)
                    if (channelDiff(a.at(x, y), b.at(x, y)) > CHANGED) ++count;
            if (count > best) {
                best = count;
                bestX = x0;
                bestRow = row0;
            }
        }
    // A handful of pixels is noise from filtering, not a moving sprite.
    if (best < 8) return 1;
    std::printf("%d %d\n", bestX + cell / 2, SCREEN_H - (bestRow + cell / 2));
    return 0;
}

// The counter's geometry as the game draws it: six cells right to left from x 964, each
// 32 / 2.4 wide and 64 / 2.4 tall from y 698, over the money panel 844..1014 x 668..753.
int money(char** argv) {
    Picture shot, digits, panel;
    if (!load(argv[0], shot) || !load(argv[1], digits) || !load(argv[2], panel)) return 2;
    const double f = 2.4, cw = 32.0 / f, ch = 64.0 / f;
    const double px = 844, py = 668, pw = 170, ph = 85;
    std::string reading;
    for (int cell = 5; cell >= 0; --cell) {
        const double x0 = 964 - cell * cw, y0 = 698;
        double best = 1e9, second = 1e9;
        int bestDigit = -1;
        for (int d = 0; d < 10; ++d) {
            double sum = 0;
            int n = 0;
            // Whole screen pixels inside the cell; the partly covered edge ones are left out.
            for (int x = static_cast<int>(std::ceil(x0)); x + 1 <= x0 + cw; ++x)
                for (double yb = std::ceil(y0); yb + 1 <= y0 + ch; yb += 1) {
                    const int row = SCREEN_H - 1 - static_cast<int>(yb);
                    const Rgba g = digits.area(d / 10.0 + 0.1 * (x - x0) / cw, d / 10.0 + 0.1 * (x + 1 - x0) / cw,
                                               (yb - y0) / ch, (yb + 1 - y0) / ch);
                    const Rgba bg = panel.area((x - px) / pw, (x + 1 - px) / pw, (yb - py) / ph, (yb + 1 - py) / ph);
                    const Rgba expected{g.r * g.a + bg.r * (1 - g.a), g.g * g.a + bg.g * (1 - g.a),
                                        g.b * g.a + bg.b * (1 - g.a), 1};
                    sum += channelDiff(expected, shot.at(x, row));
                    ++n;
                }
            const double score = sum / n;
            if (score < best) {
                second = best;
                best = score;
                bestDigit = d;
            } else if (score < second) {
                second = score;
            }
        }
        // A cell counts as read when one glyph fits clearly better than every other.
        const bool clear = best < 45.0 && best < 0.8 * second;
        reading += clear ? static_cast<char>('0' + bestDigit) : '?';
    }
    std::printf("%s\n", reading.c_str());
    return 0;
}

// A picture as the game draws it stretched over a square: the opaque pixels only (the rest
// shows whatever lies under it), relative to the square's top-left corner.
struct Sprite {
    struct Texel {
        int dx, dy;
        Rgba c;
    };
    int size;
    std::vector<Texel> texels;
};

// A picture squeezed more one way than the other shows, through its mipmaps, the blur of the
// stronger squeeze both ways: each screen pixel averages a square of texels.
Sprite spriteOf(const Picture& sheet, double s0, double s1, double t0, double t1, int size) {
    Sprite sp{size, {}};
    const double texels = std::max((s1 - s0) * sheet.w, (t1 - t0) * sheet.h) / size;
    const double hs = 0.5 * std::max(texels / sheet.w, (s1 - s0) / size);
    const double ht = 0.5 * std::max(texels / sheet.h, (t1 - t0) / size);
    for (int dy = 0; dy < size; ++dy)
        for (int dx = 0; dx < size; ++dx) {
            const double s = s0 + (s1 - s0) * (dx + 0.5) / size, t = t1 - (t1 - t0) * (dy + 0.5) / size;
            const Rgba c = sheet.area(s - hs, s + hs, t - ht, t + ht);
            if (c.a >= 0.9) sp.texels.push_back({dx, dy, c});
        }
    return sp;
}

// Mean difference of the sprite with its top-left corner at (x, row); gives up (returning
// `limit`) once it cannot come under `limit`.
double placement(const Picture& shot, const Sprite& sp, int x, int row, double limit) {
    const double n = static_cast<double>(sp.texels.size());
    double sum = 0;
    for (const Sprite::Texel& t : sp.texels) {
        sum += channelDiff(t.c, shot.at(x + t.dx, row + t.dy));
        if (sum >= limit * n) return limit;
    }
    return sum / n;
}

// The lowest mean difference (at most 99) of the sprite placed anywhere in the region of the
// full shot: searched first in the shot at half size, then in full where that comes under
// `coarseLimit`.
double bestPlacement(const Picture& shot, const Picture& half, const Region& r, const Sprite& full, const Sprite& small,
                     double coarseLimit) {
    double best = 99;
    if (small.texels.size() < 10) return best;
    for (int row = r.row0 / 2; 2 * row + full.size <= r.row1; ++row)
        for (int x = r.x0 / 2; 2 * x + full.size <= r.x1; ++x) {
            if (placement(half, small, x, row, coarseLimit) >= coarseLimit) continue;
            for (int py = 2 * row - 2; py <= 2 * row + 2; ++py)
                for (int px = 2 * x - 2; px <= 2 * x + 2; ++px)
                    if (px >= r.x0 && py >= r.row0 && px + full.size <= r.x1 && py + full.size <= r.row1)
                        best = std::min(best, placement(shot, full, px, py, best));
        }
    return best;
}

// The shot at half its size, each pixel the mean of four: a search there is sixteen times
// quicker and still tells a sprite from its surroundings.
Picture halved(const Picture& p) {
    Picture h;
    h.w = p.w / 2;
    h.h = p.h / 2;
    h.px.resize(static_cast<std::size_t>(h.w) * h.h);
    for (int y = 0; y < h.h; ++y)
        for (int x = 0; x < h.w; ++x) {
            const Rgba& a = p.at(2 * x, 2 * y);
            const Rgba& b = p.at(2 * x + 1, 2 * y);
            const Rgba& c = p.at(2 * x, 2 * y + 1);
            const Rgba& d = p.at(2 * x + 1, 2 * y + 1);
            h.px[static_cast<std::size_t>(y) * h.w + x] = {(a.r + b.r + c.r + d.r) / 4, (a.g + b.g + c.g + d.g) / 4,
                                                           (a.b + b.b + c.b + d.b) / 4, 1};
        }
    return h;
}

int death(char** argv) {
    Picture shot, grunts, booms;
    Region r;
    if (!load(argv[0], shot) || !load(argv[1], grunts) || !load(argv[2], booms) || !region(shot, argv + 3, r)) return 2;
    const Picture half = halved(shot);
    // A death holds its first frame for 0.3 s and runs through the other seven in 0.14 s:
    // a screenshot nearly always catches one of the first two.
    double burst = 99, glitch = 99;
    for (int frame = 0; frame < 2; ++frame) {
        const double s0 = frame / 8.0, s1 = s0 + 0.125;
        burst = std::min(burst, bestPlacement(shot, half, r, spriteOf(booms, s0, s1, 0.5, 1.0, 96),
                                              spriteOf(booms, s0, s1, 0.5, 1.0, 48), 45));
        glitch = std::min(glitch, bestPlacement(shot, half, r, spriteOf(grunts, s0, s1, 0.5, 1.0, 32),
                                                spriteOf(grunts, s0, s1, 0.5, 1.0, 16), 32));
    }
    std::printf("%.2f %.2f\n", burst, glitch);
    return 0;
}

// A faint shape (the reach disc is drawn at a tenth of full red) changes pixels by only a
// few levels, so the caller names the limit.
int bounds(char** argv) {
    Picture a, b;
    Region r;
    if (!load(argv[0], a) || !load(argv[1], b) || !region(a, argv + 3, r)) return 2;
    if (a.w != b.w || a.h != b.h) {
        std::fprintf(stderr, "shotprobe: %s and %s differ in size\n", argv[0], argv[1]);
        return 2;
    }
    const double limit = std::atof(argv[2]);
    int x0 = r.x1, x1 = -1, row0 = r.row1, row1 = -1;
    for (int y = r.row0; y < r.row1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            if (channelDiff(a.at(x, y), b.at(x, y)) > limit) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                row0 = std::min(row0, y);
                row1 = std::max(row1, y);
            }
    if (x1 < 0) return 1;
    std::printf("%d %d %d %d\n", x0, SCREEN_H - 1 - row1, x1, SCREEN_H - 1 - row0);
    return 0;
}

// The regions the tests look at, in drawing coordinates, and how far a frame of another
// renderer (the page's, the Windows game's under Wine) may differ there from the desktop
// game's: the largest mean difference of an 8 x 8 tile, in levels of a channel on the 0..255
// scale beyond what the frames' depths and sharp edges allow (see sameness). Two frames of the
// same game get none; a region compared only within one game has -1. Each allowance is about
// twice the largest tile measured in that region between the desktop game (classic SDL 1.2 and
// sdl12-compat), the page in chromium and firefox and the Windows game under Wine. No pixel
// may be clearly off, and none was.
struct Named {
    const char* name;
    int x, y, w, h;
    double tile;
};
const Named kRegions[] = {
    {"WHOLE", 0, 0, 1024, 768, 2},    // the title screen: 1.48, both browsers
    {"SHOP", 896, 412, 128, 256, 1},  // where the panel is opaque: 0.01, both browsers
    {"ICON", 960, 563, 64, 64, -1},
    {"PAUSE", 480, 352, 64, 64, 1},     // 0.00
    {"COUNTER", 848, 692, 160, 50, 2},  // 1.53, firefox
    {"TOWER", 448, 288, 128, 128, 2},   // 1.00, chromium
    // The beams' flight from the turret the browser and Windows tests place towards their aim,
    // to the end of its reach.
    {"BEAMS", 704, 224, 128, 256, -1},
    // The top of the gauge's water column with a full tower (liquid from 144 to 803 of 1024,
    // the bottle 512 tall): the part that empties first when turrets fire.
    {"GAUGE_TOP", 8, 330, 48, 75, -1},
    // Strips of the map that are grass in every game: the sand patches lie in the corners and
    // round the tower, and the HUD leaves them bare. 0.05 in both browsers.
    {"GRASS_BELOW", 480, 0, 160, 224, 1},
    {"GRASS_ABOVE", 480, 576, 160, 192, 1},
    {"GRASS_RIGHT", 704, 352, 192, 96, 1},
};

int regions() {
    for (const Named& n : kRegions) std::printf("%s=\"%d %d %d %d\"\n", n.name, n.x, n.y, n.w, n.h);
    return 0;
}

// A channel clearly off: past what filtering and rounding do, as a wrong texture or colour is.
const double kClearly = 48;
// Between renderers, the share of a pixel's contrast with its neighbours in the reference frame
// that it may be off besides: two renderers sample a picture's sharp edges (text, outlines,
// the counter's shrunk digits) a fraction of a pixel apart. Without it the title's letters
// are 26 levels off in an 8 x 8 tile, the counter's digits 14; with it, no tile of any
// compared frame is more than 1.6 levels off.
const double kEdge = 0.5;
const int kTile = 8;

double channel(const Rgba& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : c.b; }

// The bits a channel of a frame holds, read from its pixels: a frame of a 16-bit screen holds
// at most 32 reds, 64 greens and 32 blues.
int bitsOf(const Picture& p, int i) {
    bool seen[256] = {};
    int n = 0;
    for (const Rgba& c : p.px) {
        const int v = static_cast<int>(channel(c, i));
        if (!seen[v]) ++n;
        seen[v] = true;
    }
    int bits = 1;
    while ((1 << bits) < n) ++bits;
    return bits;
}

// Half a step of a channel that deep, on the 0..255 scale: how far a colour moves on its way
// to such a screen.
double halfStep(int bits) { return 255.0 / ((1 << bits) - 1) / 2; }

// How far a channel of the pixel at (x, row) and of its eight neighbours spread: what a
// renderer that samples a picture half a pixel apart, or filters it otherwise, can change.
double contrast(const Picture& p, int x, int row, int c) {
    double lo = 255, hi = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int qx = std::clamp(x + dx, 0, p.w - 1), qy = std::clamp(row + dy, 0, p.h - 1);
            lo = std::min(lo, channel(p.at(qx, qy), c));
            hi = std::max(hi, channel(p.at(qx, qy), c));
        }
    return hi - lo;
}

int sameness(char** argv, const char* maskPath, bool across) {
    Picture a, b, mask;
    Region r;
    if (!loadPair(argv, a, b, r) || (maskPath && !load(maskPath, mask))) return 2;
    double tileAllowed = 0;
    if (across) {
        const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), w = std::atoi(argv[4]), h = std::atoi(argv[5]);
        const Named* named = nullptr;
        for (const Named& n : kRegions)
            if (n.x == x && n.y == y && n.w == w && n.h == h && n.tile >= 0) named = &n;
        if (!named) {
            std::fprintf(stderr, "shotprobe: no allowance measured for region %d %d %d %d\n", x, y, w, h);
            return 2;
        }
        tileAllowed = named->tile;
    }
    const double edge = across ? kEdge : 0;
    int bitsA[3], bitsB[3];
    double slack[3];
    for (int c = 0; c < 3; ++c) {
        bitsA[c] = bitsOf(a, c);
        bitsB[c] = bitsOf(b, c);
        slack[c] = halfStep(bitsA[c]) + halfStep(bitsB[c]);
    }
    const double w = r.x1 - r.x0, h = r.row1 - r.row0;
    double total[3] = {0, 0, 0}, worst = -1e9, worstTile = 0;
    int worstChannel = 0, worstX = 0, worstRow = 0, clearly = 0, counted = 0;
    for (int row0 = r.row0; row0 < r.row1; row0 += kTile)
        for (int x0 = r.x0; x0 < r.x1; x0 += kTile) {
            double sum[3] = {0, 0, 0};
            int n = 0;
            for (int y = row0; y < std::min(row0 + kTile, r.row1); ++y)
                for (int x = x0; x < std::min(x0 + kTile, r.x1); ++x) {
                    if (maskPath) {
                        const double s0 = (x - r.x0) / w, s1 = (x + 1 - r.x0) / w;
                        const double t1 = 1 - (y - r.row0) / h, t0 = 1 - (y + 1 - r.row0) / h;
                        if (mask.area(s0, s1, t0, t1).a < 0.9) continue;
                    }
                    bool off = false;
                    for (int c = 0; c < 3; ++c) {
                        const double d = std::max(0.0, std::fabs(channel(a.at(x, y), c) - channel(b.at(x, y), c)) -
                                                           edge * contrast(a, x, y, c));
                        sum[c] += d;
                        off = off || d >= kClearly + slack[c];
                    }
                    clearly += off;
                    ++n;
                }
            counted += n;
            for (int c = 0; c < 3; ++c) total[c] += sum[c];
            // A tile mostly outside the mask says little on its own; its pixels still count.
            if (n < kTile * kTile / 2) continue;
            for (int c = 0; c < 3; ++c) {
                const double excess = sum[c] / n - (tileAllowed + slack[c]);
                if (excess > worst) {
                    worst = excess;
                    worstTile = sum[c] / n;
                    worstChannel = c;
                    worstX = x0;
                    worstRow = row0;
                }
            }
        }
    if (counted == 0) {
        std::fprintf(stderr, "shotprobe: %s has no opaque pixel\n", maskPath);
        return 2;
    }
    const char* names[] = {"red", "green", "blue"};
    std::printf(
        "largest 8x8 tile difference %.2f levels of %s at x %d y %d (allowed %.2f); %d pixels clearly off; "
        "mean %.2f %.2f %.2f; channel bits %d%d%d and %d%d%d\n",
        worstTile, names[worstChannel], worstX, SCREEN_H - std::min(worstRow + kTile, r.row1),
        tileAllowed + slack[worstChannel], clearly, total[0] / counted, total[1] / counted, total[2] / counted,
        bitsA[0], bitsA[1], bitsA[2], bitsB[0], bitsB[1], bitsB[2]);
    return worst <= 0 && clearly == 0 ? 0 : 1;
}

// What changed from the frame before the button went down: pixels joined by their edges and
// corners. A beam is no larger than a beam's picture; a grunt walking by or a splash is.
struct Blob {
    double x, y;  // centre, drawing coordinates
    Rgba colour;
    bool beam;
    double left, bottom, right, top;
};

std::vector<Blob> beamsOf(const Picture& before, const Picture& now, const Region& r) {
    const int w = r.x1 - r.x0, h = r.row1 - r.row0;
    std::vector<char> changed(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            changed[static_cast<std::size_t>(y) * w + x] =
                channelDiff(before.at(r.x0 + x, r.row0 + y), now.at(r.x0 + x, r.row0 + y)) > CHANGED;
    std::vector<Blob> blobs;
    std::vector<std::pair<int, int>> todo;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!changed[static_cast<std::size_t>(y) * w + x]) continue;
            double sx = 0, sy = 0;
            Rgba sum{0, 0, 0, 0};
            int n = 0, minX = x, maxX = x, minY = y, maxY = y;
            changed[static_cast<std::size_t>(y) * w + x] = 0;
            todo.assign(1, {x, y});
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                const Rgba& c = now.at(r.x0 + px, r.row0 + py);
                sx += px;
                sy += py;
                sum.r += c.r;
                sum.g += c.g;
                sum.b += c.b;
                ++n;
                minX = std::min(minX, px), maxX = std::max(maxX, px);
                minY = std::min(minY, py), maxY = std::max(maxY, py);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int qx = px + dx, qy = py + dy;
                        if (qx < 0 || qy < 0 || qx >= w || qy >= h) continue;
                        char& q = changed[static_cast<std::size_t>(qy) * w + qx];
                        if (q) todo.push_back({qx, qy});
                        q = 0;
                    }
            }
            // The beam's picture is a tenth of a 32 px cell square, turned along its flight; one
            // cut by the region's edge shows only part of it.
            if (n < 3) continue;
            const bool beam =
                maxX - minX <= 16 && maxY - minY <= 16 && minX > 0 && minY > 0 && maxX < w - 1 && maxY < h - 1;
            blobs.push_back({r.x0 + sx / n + 0.5,
                             SCREEN_H - (r.row0 + sy / n + 0.5),
                             {sum.r / n, sum.g / n, sum.b / n, 1},
                             beam,
                             double(r.x0 + minX),
                             double(SCREEN_H - (r.row0 + maxY + 1)),
                             double(r.x0 + maxX + 1),
                             double(SCREEN_H - (r.row0 + minY))});
        }
    return blobs;
}

// The beams of MINE clear of everything else that changed in either frame: a grunt may walk
// through a beam's flight in one game and not in the other, and a beam that hit it splashes.
std::vector<Blob> clearBeams(const std::vector<Blob>& mine, const std::vector<Blob>& other) {
    const double margin = 12;
    std::vector<Blob> clear;
    for (const Blob& b : mine) {
        if (!b.beam) continue;
        bool near = false;
        for (const std::vector<Blob>* frame : {&mine, &other})
            for (const Blob& o : *frame)
                near = near || (!o.beam && b.x > o.left - margin && b.x < o.right + margin && b.y > o.bottom - margin &&
                                b.y < o.top + margin);
        if (!near) clear.push_back(b);
    }
    return clear;
}

int beams(char** argv) {
    Picture before, now;
    Region r;
    if (!loadPair(argv, before, now, r)) return 2;
    const std::vector<Blob> blobs = clearBeams(beamsOf(before, now, r), {});
    std::printf("%zu", blobs.size());
    for (const Blob& b : blobs) std::printf(" %.1f,%.1f", b.x, b.y);
    std::printf("\n");
    return 0;
}

// How far another renderer's beams may lie from the desktop's: across their line of flight and
// from where the desktop's are at the same moment (pixels), apart from one another along it
// (pixels; the turret's speed times its second between shots), and in their mean colour
// (levels of a channel). Between the desktop, both browsers and Wine the beams lay at most
// 0.1 px off the line, 0.2 px off in spacing and 3 levels off in colour.
const double kBeamAcross = 2;
const double kBeamSpacing = 2;
const double kBeamColour = 8;

int sameBeams(char** argv, bool sameMoment) {
    Picture beforeA, a, beforeB, b;
    Region r;
    if (!load(argv[0], beforeA) || !load(argv[1], a) || !load(argv[2], beforeB) || !load(argv[3], b) ||
        !region(a, argv + 4, r))
        return 2;
    for (const Picture* p : {&beforeA, &beforeB, &b})
        if (p->w != a.w || p->h != a.h) {
            std::fprintf(stderr, "shotprobe: the four frames differ in size\n");
            return 2;
        }
    const std::vector<Blob> all = beamsOf(beforeA, a, r), allGot = beamsOf(beforeB, b, r);
    const std::vector<Blob> want = clearBeams(all, allGot), got = clearBeams(allGot, all);
    if (want.size() < 2) {
        std::printf("%s shows %zu beams clear of grunts and splashes, not two or more\n", argv[1], want.size());
        return 1;
    }
    // The line of flight: through the reference's beams, along their principal axis.
    double mx = 0, my = 0;
    for (const Blob& w : want) mx += w.x / want.size(), my += w.y / want.size();
    double sxx = 0, sxy = 0, syy = 0;
    for (const Blob& w : want)
        sxx += (w.x - mx) * (w.x - mx), sxy += (w.x - mx) * (w.y - my), syy += (w.y - my) * (w.y - my);
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy), ux = std::cos(angle), uy = std::sin(angle);
    auto along = [&](const Blob& p) { return (p.x - mx) * ux + (p.y - my) * uy; };
    auto across = [&](const Blob& p) { return std::fabs(-(p.x - mx) * uy + (p.y - my) * ux); };
    auto spacings = [&](const std::vector<Blob>& blobs) {
        std::vector<double> t, gaps;
        for (const Blob& p : blobs) t.push_back(along(p));
        std::sort(t.begin(), t.end());
        for (std::size_t i = 1; i < t.size(); ++i) gaps.push_back(t[i] - t[i - 1]);
        return gaps;
    };
    auto colour = [](const std::vector<Blob>& blobs) {
        Rgba m{0, 0, 0, 0};
        for (const Blob& p : blobs)
            m.r += p.colour.r / blobs.size(), m.g += p.colour.g / blobs.size(), m.b += p.colour.b / blobs.size();
        return m;
    };
    double off = 0, gapOff = 0;
    for (const Blob& p : got) off = std::max(off, across(p));
    const std::vector<double> wantGaps = spacings(want), gotGaps = spacings(got);
    for (double g : gotGaps) {
        double nearest = 1e9;
        for (double w : wantGaps) nearest = std::min(nearest, std::fabs(g - w));
        gapOff = std::max(gapOff, nearest);
    }
    // At the same moment each beam is where the reference's nearest one is.
    double misplaced = 0;
    for (const Blob& p : got) {
        double nearest = 1e9;
        for (const Blob& w : want) nearest = std::min(nearest, std::hypot(p.x - w.x, p.y - w.y));
        misplaced = std::max(misplaced, nearest);
    }
    const Rgba cw = colour(want), cg = got.empty() ? Rgba{0, 0, 0, 0} : colour(got);
    const double colourOff = std::max({std::fabs(cw.r - cg.r), std::fabs(cw.g - cg.g), std::fabs(cw.b - cg.b)});
    char where[32] = "at another moment";
    if (sameMoment) std::snprintf(where, sizeof where, "allowed %.1f", kBeamAcross);
    std::printf(
        "%zu beams against %zu; furthest %.1f px off the line (allowed %.1f) and %.1f px from a beam of the "
        "reference (%s); spacing %.1f px off (allowed %.1f); colour %.0f %.0f %.0f against %.0f %.0f %.0f "
        "(allowed %.0f)\n",
        got.size(), want.size(), off, kBeamAcross, misplaced, where, gapOff, kBeamSpacing, cg.r, cg.g, cg.b, cw.r, cw.g,
        cw.b, kBeamColour);
    const bool count = sameMoment ? got.size() == want.size()
                                  : got.size() + 1 >= want.size() && got.size() <= want.size() + 1 && got.size() >= 2;
    const bool placed = !sameMoment || misplaced <= kBeamAcross;
    return count && placed && off <= kBeamAcross && gapOff <= kBeamSpacing && colourOff <= kBeamColour ? 0 : 1;
}

int grunt(char** argv) {
    Picture shot, grunts;
    Region r;
    if (!load(argv[0], shot) || !load(argv[1], grunts) || !region(shot, argv + 2, r)) return 2;
    const Picture half = halved(shot);
    // The sheet holds four walking frames (columns) for each of four directions (rows), drawn
    // with the same inset texture coordinates as the game.
    double best = 99;
    for (int dir = 0; dir < 4; ++dir)
        for (int frame = 0; frame < 4; ++frame) {
            const double s0 = frame / 4.0 + 0.001, s1 = frame / 4.0 + 0.25 - 0.001;
            const double t1 = 1.0 - dir / 4.0 - 0.003, t0 = 1.0 - dir / 4.0 - 0.25 + 0.01;
            best = std::min(best, bestPlacement(shot, half, r, spriteOf(grunts, s0, s1, t0, t1, 32),
                                                spriteOf(grunts, s0, s1, t0, t1, 16), 32));
        }
    std::printf("%.2f\n", best);
    return 0;
}
}

int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "mean" && argc == 7) return mean(argv + 2);
    if (cmd == "diff" && argc == 8) return diff(argv + 2);
    if (cmd == "changed" && argc == 8) return changed(argv + 2);
    if (cmd == "match" && argc == 8) return match(argv + 2);
    if (cmd == "moving" && argc == 8) return moving(argv + 2);
    if (cmd == "money" && argc == 5) return money(argv + 2);
    if (cmd == "death" && argc == 9) return death(argv + 2);
    if (cmd == "bounds" && argc == 9) return bounds(argv + 2);
    if (cmd == "grunt" && argc == 8) return grunt(argv + 2);
    if (cmd == "regions" && argc == 2) return regions();
    if ((cmd == "same" || cmd == "alike") && (argc == 8 || argc == 9))
        return sameness(argv + 2, argc == 9 ? argv[8] : nullptr, cmd == "alike");
    if (cmd == "beams" && argc == 8) return beams(argv + 2);
    if ((cmd == "samebeams" || cmd == "beamline") && argc == 10) return sameBeams(argv + 2, cmd == "samebeams");
    std::fprintf(stderr,
                 "usage: shotprobe mean SHOT X Y W H | diff A B X Y W H | changed A B X Y W H | "
                 "match SHOT IMAGE X Y W H | "
                 "moving A B X Y W H | money SHOT DIGITS PANEL | death SHOT GRUNTS BOOMS X Y W H | "
                 "bounds A B LIMIT X Y W H | grunt SHOT GRUNTS X Y W H | regions | "
                 "same A B X Y W H [MASK] | alike A B X Y W H [MASK] | beams BEFORE NOW X Y W H | "
                 "samebeams BEFORE_A A BEFORE_B B X Y W H | beamline BEFORE_A A BEFORE_B B X Y W H\n");
    return 2;
}
