#include "Game/CollisionPass.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Entity/Entity.h"

namespace {

// The solid, active entities of one side, with copies of their positions and radii.
struct Side {
    std::vector<std::size_t> entry;
    std::vector<double> x, y, radius;
    double largestRadius = -std::numeric_limits<double>::infinity();

    void gather(std::vector<CollisionPass::Entry>& collisions, std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            Entity* e = collisions[i].getFirst();
            if (!e->isSolide() || !e->getIsActivate()) continue;
            const Vecteur2D& p = e->getPos();  // the position itself, not a copy
            // A non-finite position is at no finite distance from anything: it never touches.
            if (!std::isfinite(p[0]) || !std::isfinite(p[1])) continue;
            entry.push_back(i);
            x.push_back(p[0]);
            y.push_back(p[1]);
            radius.push_back(e->getCollideBoxWidth());
            if (e->getCollideBoxWidth() > largestRadius) largestRadius = e->getCollideBoxWidth();
        }
    }
};

// Entity::isColliding's distance test, on the copies.
bool touch(const Side& a, std::size_t i, const Side& b, std::size_t j) {
    const double dx = b.x[j] - a.x[i];
    const double dy = b.y[j] - a.y[i];
    return std::sqrt(dx * dx + dy * dy) < a.radius[i] + b.radius[j];
}

// The grunts bucketed in square cells at least as wide as the largest touching distance,
// so a hitter only tests the grunts of the 3 x 3 cells around its own.
class GruntGrid {
public:
    // False when no usable grid exists (a spread or a radius too large for doubles).
    bool build(const Side& grunts, const Side& hitters, double reach) {
        double x0 = grunts.x[0], x1 = x0, y0 = grunts.y[0], y1 = y0;
        for (const Side* s : {&grunts, &hitters}) {
            for (std::size_t k = 0; k < s->x.size(); ++k) {
                x0 = std::min(x0, s->x[k]);
                x1 = std::max(x1, s->x[k]);
                y0 = std::min(y0, s->y[k]);
                y1 = std::max(y1, s->y[k]);
            }
        }
        const double span = std::max(x1 - x0, y1 - y0);
        // The widening covers the rounding of the cell index and of the distance test, so
        // a touching pair never falls two cells apart; at most 256 cells a side.
        cell = std::max({reach, span / 256.0, 1e-300}) * (1 + 1e-9);
        if (!std::isfinite(span) || !std::isfinite(cell)) return false;
        left = x0;
        bottom = y0;
        nx = column(x1) + 1;
        ny = row(y1) + 1;

        // Counting sort by cell: cells[start[c] .. start[c + 1]) are the grunts of cell c.
        std::vector<int> cellOf(grunts.x.size());
        start.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) + 1, 0);
        for (std::size_t k = 0; k < grunts.x.size(); ++k) {
            cellOf[k] = row(grunts.y[k]) * nx + column(grunts.x[k]);
            start[static_cast<std::size_t>(cellOf[k]) + 1] += 1;
        }
        for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
        cells.resize(grunts.x.size());
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (std::size_t k = 0; k < grunts.x.size(); ++k)
            cells[static_cast<std::size_t>(fill[static_cast<std::size_t>(cellOf[k])]++)] = k;
        return true;
    }

    // Appends the grunts of the 3 x 3 cells around (x, y), a point inside the bounds.
    void neighbours(double x, double y, std::vector<std::size_t>& out) const {
        const int cx = column(x), cy = row(y);
        for (int r = std::max(0, cy - 1); r <= std::min(ny - 1, cy + 1); ++r) {
            const int first = start[static_cast<std::size_t>(r * nx + std::max(0, cx - 1))];
            const int last = start[static_cast<std::size_t>(r * nx + std::min(nx - 1, cx + 1)) + 1];
            out.insert(out.end(), cells.begin() + first, cells.begin() + last);
        }
    }

private:
    int column(double x) const { return static_cast<int>((x - left) / cell); }
    int row(double y) const { return static_cast<int>((y - bottom) / cell); }

    double cell = 0, left = 0, bottom = 0;
    int nx = 0, ny = 0;
    std::vector<int> start;
    std::vector<std::size_t> cells;
};

}

void CollisionPass::findTouching(std::vector<Entry>& collisions, std::size_t firstGrunt) {
    Side hitters, grunts;
    hitters.gather(collisions, 0, firstGrunt);
    grunts.gather(collisions, firstGrunt, collisions.size());
    if (hitters.x.empty() || grunts.x.empty()) return;
    const double reach = hitters.largestRadius + grunts.largestRadius;
    if (!(reach > 0)) return;  // a distance is never below a sum of radii at or below 0

    GruntGrid grid;
    const bool gridded = grid.build(grunts, hitters, reach);
    std::vector<std::size_t> candidates, touching;
    for (std::size_t h = 0; h < hitters.x.size(); ++h) {
        candidates.clear();
        if (gridded) {
            grid.neighbours(hitters.x[h], hitters.y[h], candidates);
        } else {
            for (std::size_t g = 0; g < grunts.x.size(); ++g) candidates.push_back(g);
        }
        touching.clear();
        for (std::size_t g : candidates)
            if (touch(hitters, h, grunts, g)) touching.push_back(g);
        // Grunts in list order; the hitters reach each grunt's list in list order already.
        std::sort(touching.begin(), touching.end());
        Entity* hitter = collisions[hitters.entry[h]].getFirst();
        std::vector<Entity*>& list = collisions[hitters.entry[h]].getSecond();
        for (std::size_t g : touching) {
            list.push_back(collisions[grunts.entry[g]].getFirst());
            collisions[grunts.entry[g]].getSecond().push_back(hitter);
        }
    }
}
