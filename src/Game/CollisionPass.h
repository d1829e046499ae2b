#ifndef GAME_COLLISIONPASS_H
#define GAME_COLLISIONPASS_H

#include <cstddef>
#include <vector>

#include "utility/HeterogeneousContainer.h"

class Entity;

// The solid, active entities of one side of the pairs, with copies of their positions
// and radii.
struct CollisionSide {
    std::vector<std::size_t> entry;
    std::vector<double> x, y, radius;
    double largestRadius = 0;
};

// The grunts bucketed in square cells: cells[start[c] .. start[c + 1]) are those of cell c.
struct CollisionGrid {
    double cell = 0, left = 0, bottom = 0;
    int nx = 0, ny = 0;
    std::vector<int> start, fill, cellOf;
    std::vector<std::size_t> cells;
};

// Fills the touched lists of a frame's collision list: the tower, then each turret and its
// beams, then the wave's grunts from index `firstGrunt` on. Only the pairs whose dispatch
// does something are listed: a grunt with the tower or with a beam. For every other pair
// (grunt-grunt, beam-beam, tower-beam, a turret) both handlers do nothing, so leaving it
// out changes nothing but the cost. Each list holds its touching entities in list order,
// so the dispatch runs exactly as over every ordered pair.
class CollisionPass {
public:
    using Entry = Duo<Entity*, std::vector<Entity*>>;

    void findTouching(std::vector<Entry>& collisions, std::size_t firstGrunt);

private:
    // The grunts hitter `h` touches, in list order, into `touching`.
    void touchingGrunts(std::size_t h, bool gridded);

    // Kept from frame to frame, so a frame's pass allocates nothing once they have grown.
    CollisionSide hitters, grunts;
    CollisionGrid grid;
    std::vector<std::size_t> candidates, touching;
};

#endif
