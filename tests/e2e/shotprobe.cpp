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
//   shotprobe channels A B X Y W H [MASK] mean absolute difference of the two shots there, each
//                                         channel on its own: "red green blue"; with MASK, an
//                                         image stretched over the region, only where it is
//                                         opaque (a sprite compared without what lies under it)
//   shotprobe bounds A B LIMIT X Y W H    the box "x0 y0 x1 y1" (inclusive, drawing
//                                         coordinates) of the pixels whose channels differ by
//                                         more than LIMIT on average; status 1 when none do
//   shotprobe grunt SHOT GRUNTS X Y W H   how closely the region shows a walking grunt: the
//                                         best mean difference of any of the 16 walking frames
//                                         of the GRUNTS sheet at 32 pixels, at most 99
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

int channels(char** argv, const char* maskPath) {
    Picture a, b, mask;
    Region r;
    if (!loadPair(argv, a, b, r) || (maskPath && !load(maskPath, mask))) return 2;
    const double w = r.x1 - r.x0, h = r.row1 - r.row0;
    double sr = 0, sg = 0, sb = 0, n = 0;
    for (int y = r.row0; y < r.row1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            if (maskPath) {
                const double s0 = (x - r.x0) / w, s1 = (x + 1 - r.x0) / w;
                const double t1 = 1 - (y - r.row0) / h, t0 = 1 - (y + 1 - r.row0) / h;
                if (mask.area(s0, s1, t0, t1).a < 0.9) continue;
            }
            sr += std::fabs(a.at(x, y).r - b.at(x, y).r);
            sg += std::fabs(a.at(x, y).g - b.at(x, y).g);
            sb += std::fabs(a.at(x, y).b - b.at(x, y).b);
            n += 1;
        }
    if (n == 0) {
        std::fprintf(stderr, "shotprobe: %s has no opaque pixel\n", maskPath);
        return 2;
    }
    std::printf("%.2f %.2f %.2f\n", sr / n, sg / n, sb / n);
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
    if (cmd == "channels" && (argc == 8 || argc == 9)) return channels(argv + 2, argc == 9 ? argv[8] : nullptr);
    if (cmd == "bounds" && argc == 9) return bounds(argv + 2);
    if (cmd == "grunt" && argc == 8) return grunt(argv + 2);
    std::fprintf(stderr,
                 "usage: shotprobe mean SHOT X Y W H | diff A B X Y W H | changed A B X Y W H | "
                 "match SHOT IMAGE X Y W H | "
                 "moving A B X Y W H | money SHOT DIGITS PANEL | death SHOT GRUNTS BOOMS X Y W H | "
                 "channels A B X Y W H [MASK] | bounds A B LIMIT X Y W H | grunt SHOT GRUNTS X Y W H\n");
    return 2;
}
