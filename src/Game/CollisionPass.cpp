#include "Game/CollisionPass.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Entity/Entity.h"

namespace {

void gather(CollisionSide& side, std::vector<CollisionPass::Entry>& collisions, std::size_t first, std::size_t last) {
    side.entry.clear();
    side.x.clear();
    side.y.clear();
    side.radius.clear();
    side.largestRadius = -std::numeric_limits<double>::infinity();
    for (std::size_t i = first; i < last; ++i) {
        Entity* e = collisions[i].getFirst();
        if (!e->isSolide() || !e->getIsActivate()) continue;
        const Vecteur2D& p = e->getPos();  // the position itself, not a copy
        // A non-finite position is at no finite distance from anything: it never touches.
        if (!std::isfinite(p[0]) || !std::isfinite(p[1])) continue;
        side.entry.push_back(i);
        side.x.push_back(p[0]);
        side.y.push_back(p[1]);
        side.radius.push_back(e->getCollideBoxWidth());
        side.largestRadius = std::max(side.largestRadius, e->getCollideBoxWidth());
    }
}

// Entity::isColliding's distance test, on the copies.
bool touch(const CollisionSide& a, std::size_t i, const CollisionSide& b, std::size_t j) {
    const double dx = b.x[j] - a.x[i];
    const double dy = b.y[j] - a.y[i];
    return std::sqrt(dx * dx + dy * dy) < a.radius[i] + b.radius[j];
}

int column(const CollisionGrid& g, double x) { return static_cast<int>((x - g.left) / g.cell); }
int row(const CollisionGrid& g, double y) { return static_cast<int>((y - g.bottom) / g.cell); }

// Cells at least as wide as the largest touching distance, so a hitter only tests the grunts
// of the 3 x 3 cells around its own. False when no usable grid exists (a spread or a radius
// too large for doubles).
bool build(CollisionGrid& g, const CollisionSide& grunts, const CollisionSide& hitters, double reach) {
    double x0 = grunts.x[0], x1 = x0, y0 = grunts.y[0], y1 = y0;
    for (const CollisionSide* s : {&grunts, &hitters}) {
        for (std::size_t k = 0; k < s->x.size(); ++k) {
            x0 = std::min(x0, s->x[k]);
            x1 = std::max(x1, s->x[k]);
            y0 = std::min(y0, s->y[k]);
            y1 = std::max(y1, s->y[k]);
        }
    }
    const double span = std::max(x1 - x0, y1 - y0);
    // The widening covers the rounding of the cell index and of the distance test, so a
    // touching pair never falls two cells apart; at most 256 cells a side.
    g.cell = std::max({reach, span / 256.0, 1e-300}) * (1 + 1e-9);
    if (!std::isfinite(span) || !std::isfinite(g.cell)) return false;
    g.left = x0;
    g.bottom = y0;
    g.nx = column(g, x1) + 1;
    g.ny = row(g, y1) + 1;

    // Counting sort by cell.
    const std::size_t n = grunts.x.size();
    g.cellOf.resize(n);
    g.start.assign(static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.ny) + 1, 0);
    for (std::size_t k = 0; k < n; ++k) {
        g.cellOf[k] = row(g, grunts.y[k]) * g.nx + column(g, grunts.x[k]);
        g.start[static_cast<std::size_t>(g.cellOf[k]) + 1] += 1;
    }
    for (std::size_t c = 1; c < g.start.size(); ++c) g.start[c] += g.start[c - 1];
    g.cells.resize(n);
    g.fill.assign(g.start.begin(), g.start.end() - 1);
    for (std::size_t k = 0; k < n; ++k)
        g.cells[static_cast<std::size_t>(g.fill[static_cast<std::size_t>(g.cellOf[k])]++)] = k;
    return true;
}

// Appends the grunts of the 3 x 3 cells around (x, y), a point inside the bounds.
void neighbours(const CollisionGrid& g, double x, double y, std::vector<std::size_t>& out) {
    const int cx = column(g, x), cy = row(g, y);
    for (int r = std::max(0, cy - 1); r <= std::min(g.ny - 1, cy + 1); ++r) {
        const int first = g.start[static_cast<std::size_t>(r * g.nx + std::max(0, cx - 1))];
        const int last = g.start[static_cast<std::size_t>(r * g.nx + std::min(g.nx - 1, cx + 1)) + 1];
        out.insert(out.end(), g.cells.begin() + first, g.cells.begin() + last);
    }
}

}

void CollisionPass::touchingGrunts(std::size_t h, bool gridded) {
    candidates.clear();
    if (gridded) {
        neighbours(grid, hitters.x[h], hitters.y[h], candidates);
    } else {
        for (std::size_t g = 0; g < grunts.x.size(); ++g) candidates.push_back(g);
    }
    touching.clear();
    for (std::size_t g : candidates)
        if (touch(hitters, h, grunts, g)) touching.push_back(g);
    // Grunts in list order; the hitters reach each grunt's list in list order already.
    std::sort(touching.begin(), touching.end());
}

void CollisionPass::findTouching(std::vector<Entry>& collisions, std::size_t firstGrunt) {
    gather(hitters, collisions, 0, firstGrunt);
    gather(grunts, collisions, firstGrunt, collisions.size());
    if (hitters.x.empty() || grunts.x.empty()) return;
    const double reach = hitters.largestRadius + grunts.largestRadius;
    if (!(reach > 0)) return;  // a distance is never below a sum of radii at or below 0

    const bool gridded = build(grid, grunts, hitters, reach);
    for (std::size_t h = 0; h < hitters.x.size(); ++h) {
        touchingGrunts(h, gridded);
        Entity* hitter = collisions[hitters.entry[h]].getFirst();
        std::vector<Entity*>& list = collisions[hitters.entry[h]].getSecond();
        for (std::size_t g : touching) {
            list.push_back(collisions[grunts.entry[g]].getFirst());
            collisions[grunts.entry[g]].getSecond().push_back(hitter);
        }
    }
}
