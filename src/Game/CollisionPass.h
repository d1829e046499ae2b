#ifndef GAME_COLLISIONPASS_H
#define GAME_COLLISIONPASS_H

#include <cstddef>
#include <vector>

#include "utility/HeterogeneousContainer.h"

class Entity;

// Fills the touched lists of a frame's collision list: the tower, then each turret and its
// beams, then the wave's grunts from index `firstGrunt` on. Only the pairs whose dispatch
// does something are listed: a grunt with the tower or with a beam. For every other pair
// (grunt-grunt, beam-beam, tower-beam, a turret) both handlers do nothing, so leaving it
// out changes nothing but the cost. Each list holds its touching entities in list order,
// so the dispatch runs exactly as over every ordered pair.
class CollisionPass {
public:
    using Entry = Duo<Entity*, std::vector<Entity*>>;

    static void findTouching(std::vector<Entry>& collisions, std::size_t firstGrunt);
};

#endif
