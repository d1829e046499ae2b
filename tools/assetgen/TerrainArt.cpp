#include "TerrainArt.h"

#include "Palette.h"
#include "Rng.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kTile = 32;
constexpr double kBulge = 9.0;  // how far the earth reaches into a border cell at mid-edge

// Which sides of a tile touch the spot, and which corner (between two such sides) is filled.
struct TileShape {
    bool east, north, west, south;
    bool earthAll;
    int crumbCorner;  // outer corners: a crumb of earth points at the diagonal spot (-1 none)
};

// Corners: 0 north-east, 1 north-west, 2 south-west, 3 south-east.
TileShape shapeOf(int k) {
    switch (k) {
        case 0: return {false, false, false, false, false, 3};
        case 1: return {false, false, false, true, false, -1};
        case 2: return {false, false, false, false, false, 2};
        case 3: return {true, false, false, false, false, -1};
        case 4: return {false, false, false, false, true, -1};
        case 5: return {false, false, true, false, false, -1};
        case 6: return {false, false, false, false, false, 0};
        case 7: return {false, true, false, false, false, -1};
        case 8: return {false, false, false, false, false, 1};
        case 9: return {false, true, true, false, false, -1};
        case 11: return {true, true, false, false, false, -1};
        case 15: return {false, false, true, true, false, -1};
        case 17: return {true, false, false, true, false, -1};
        default: return {false, false, false, false, false, -1};
    }
}

double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Depth of the earth wave at position s (0..32) along a side touching the spot. It falls to
// nothing at the cell corners, leaving them diagonally so the earth side stays earth and the
// grass side grass right up to the corner, where the neighbouring tile may draw plain grass.
double wave(double s) { return kBulge * std::sin(M_PI * s / kTile); }

// Signed distance-like value: negative inside the earth. u right, v down, both 0..32.
double earthField(const TileShape& t, double u, double v) {
    if (t.earthAll) return -kTile;
    double d = kTile;
    if (t.south) d = std::min(d, (kTile - v) - wave(u));
    if (t.north) d = std::min(d, v - wave(u));
    if (t.west) d = std::min(d, u - wave(v));
    if (t.east) d = std::min(d, (kTile - u) - wave(v));
    // A concave corner: fill the notch where the two waves meet, so the hole's corner is round.
    auto fillet = [&](double cu, double cv) {
        d = std::min(d, std::hypot(u - cu, v - cv) - kBulge * 0.95);
    };
    if (t.north && t.west) fillet(0, 0);
    if (t.north && t.east) fillet(kTile, 0);
    if (t.south && t.west) fillet(0, kTile);
    if (t.south && t.east) fillet(kTile, kTile);
    return d;
}

// Smooth noise with a period of one tile, so every tile's texture joins every other.
class TileNoise {
public:
    TileNoise(unsigned seed, int cells) : m_cells(cells), m_values(cells * cells) {
        Rng rng(seed);
        for (double& v : m_values) v = rng.uniform();
    }
    double at(double u, double v) const {
        const double x = u / kTile * m_cells, y = v / kTile * m_cells;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const double fx = x - x0, fy = y - y0;
        auto val = [&](int i, int j) { return m_values[((j % m_cells + m_cells) % m_cells) * m_cells + (i % m_cells + m_cells) % m_cells]; };
        const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
        const double a = val(x0, y0) + (val(x0 + 1, y0) - val(x0, y0)) * sx;
        const double b = val(x0, y0 + 1) + (val(x0 + 1, y0 + 1) - val(x0, y0 + 1)) * sx;
        return a + (b - a) * sy;
    }

private:
    int m_cells;
    std::vector<double> m_values;
};

struct Speck {
    double u, v, r;
};

// Small details, kept 4 px away from the tile edges so they never straddle two tiles.
std::vector<Speck> makeSpecks(unsigned seed, int count) {
    Rng rng(seed);
    std::vector<Speck> out;
    for (int i = 0; i < count; ++i) out.push_back({rng.range(5, 27), rng.range(5, 27), rng.range(0.9, 1.8)});
    return out;
}

double segmentDistance(double u, double v, double u0, double v0, double u1, double v1) {
    const double du = u1 - u0, dv = v1 - v0;
    const double t = std::clamp(((u - u0) * du + (v - v0) * dv) / (du * du + dv * dv), 0.0, 1.0);
    return std::hypot(u - (u0 + t * du), v - (v0 + t * dv));
}

Colour grassAt(const TileNoise& n1, const TileNoise& n2, const std::vector<Speck>& tufts, double u, double v) {
    const double a = n1.at(u, v), b = n2.at(u, v);
    Colour c = palette::grass.mix(palette::grassLight, std::clamp((a - 0.45) * 0.7, 0.0, 0.25));
    c = c.mix(palette::grassShade, std::clamp((b - 0.55) * 0.9, 0.0, 0.3));
    for (const Speck& t : tufts) {
        // A tuft: three blades fanning up from a shaded base, lit on the left.
        const double spread = 1.6 * t.r, height = 2.6 * t.r;
        const double blades[3][2] = {{-spread, height * 0.75}, {0.2, height}, {spread, height * 0.7}};
        double nearest = 9.0;
        int which = 0;
        for (int k = 0; k < 3; ++k) {
            const double d = segmentDistance(u, v, t.u, t.v, t.u + blades[k][0], t.v - blades[k][1]);
            if (d < nearest) {
                nearest = d;
                which = k;
            }
        }
        if (nearest < 0.6) c = c.mix(which == 0 ? palette::grassLight.lighter(0.15) : palette::grassLight, 0.6);
        else if (std::abs(u - t.u) < spread && v > t.v && v < t.v + 1.2) c = c.mix(palette::grassShade.darker(0.15), 0.5);
    }
    return c;
}

Colour earthAt(const TileNoise& n1, const std::vector<Speck>& pebbles, double u, double v) {
    const double a = n1.at(u, v);
    Colour c = palette::earth.mix(palette::earthLight, std::clamp((a - 0.5) * 0.6, 0.0, 0.2));
    c = c.mix(palette::earthShade, std::clamp((0.45 - a) * 0.6, 0.0, 0.2));
    for (const Speck& p : pebbles) {
        const double d = std::hypot(u - p.u, v - p.v);
        if (d < p.r) {
            const bool lit = (u - p.u) + (v - p.v) < -p.r * 0.3;
            c = c.mix(lit ? palette::earthLight : palette::earthShade, 0.7);
        } else if (d < p.r + 0.8 && u > p.u && v > p.v) {
            c = c.mix(palette::earthShade, 0.6);
        }
    }
    return c;
}

}  // namespace

Image drawTileAtlas() {
    Image img(3 * kTile, 6 * kTile);
    const TileNoise grassBroad(11, 4), grassFine(12, 8), earthNoise(13, 4);
    // Tufts spread over the tile (a diagonal lattice hides the 32 px repeat best).
    const std::vector<Speck> tufts = {{8, 12, 1.5}, {24, 8, 1.2}, {17, 26, 1.4}, {28, 22, 1.0}};
    const std::vector<Speck> pebbles = makeSpecks(22, 2);
    constexpr int kSamples = 4;
    for (int k = 0; k < 18; ++k) {
        const TileShape shape = shapeOf(k);
        const int ox = (k % 3) * kTile, oy = (k / 3) * kTile;
        for (int py = 0; py < kTile; ++py) {
            for (int px = 0; px < kTile; ++px) {
                double r = 0, g = 0, b = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const double u = px + (sx + 0.5) / kSamples, v = py + (sy + 0.5) / kSamples;
                        const double d = earthField(shape, u, v);
                        // Rims fade out near the tile edges, where neighbours may draw none.
                        const double edge = std::min(std::min(u, kTile - u), std::min(v, kTile - v));
                        const double rim = smoothstep(1.5, 5.0, edge);
                        Colour c;
                        if (d < 0) {
                            // Earth: in the grass's shadow just inside the border.
                            c = earthAt(earthNoise, pebbles, u, v);
                            c = c.mix(palette::earthShade.darker(0.08), 0.75 * rim * (1 - smoothstep(0.0, 2.5, -d)));
                        } else {
                            // Grass: a lit fringe of blades overhanging the earth.
                            c = grassAt(grassBroad, grassFine, tufts, u, v);
                            c = c.mix(palette::grassLight, 0.8 * rim * (1 - smoothstep(0.0, 1.8, d)));
                            c = c.mix(palette::grassShade, 0.35 * rim * (smoothstep(1.8, 2.6, d) - smoothstep(2.6, 4.5, d)));
                        }
                        if (shape.crumbCorner >= 0) {
                            // Outer corners: a small clod of earth pointing at the spot.
                            const double cu = (shape.crumbCorner == 0 || shape.crumbCorner == 3) ? 26.5 : 5.5;
                            const double cv = (shape.crumbCorner <= 1) ? 5.5 : 26.5;
                            const double dc = std::hypot(u - cu, v - cv);
                            if (dc < 2.2) c = (u - cu) + (v - cv) < -0.8 ? palette::earthLight : palette::earth;
                            else if (dc < 3.0 && (u - cu) + (v - cv) > 0) c = c.mix(palette::grassShade, 0.7);
                        }
                        r += c.r;
                        g += c.g;
                        b += c.b;
                    }
                }
                const double n = kSamples * kSamples;
                img.setPixel(ox + px, oy + py, r / n, g / n, b / n, 1.0);
            }
        }
    }
    return img;
}
