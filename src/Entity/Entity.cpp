/*
 * Holds the state and tests shared by everything that stands on the map. isColliding checks both
 * flags on both sides before it asks circlesOverlap for the distance, so an entity that is not
 * solid or not active collides with nothing. getPosCase and setPositionCase convert between pixels
 * and grid cells, using the cell size from Game.
 */
#include "Entity/Entity.h"

#include <cmath>

#include "Game/Game.h"

Entity::Entity(const Vecteur2D& position, const bool& _isSolide, const bool& isActivate,
               double collideBoxWidth, double collideBoxHeigth)
    : position(position), _isSolide(_isSolide), collideBoxWidth(collideBoxWidth),
      collideBoxHeigth(collideBoxHeigth), isActivate(isActivate) {}

Entity::~Entity() = default;

bool Entity::isSolide() const { return _isSolide; }

bool Entity::getIsActivate() const { return isActivate; }

Vecteur2D Entity::getPos() const { return position; }

Vecteur2D& Entity::getPos() { return position; }

void Entity::setPosition(const Vecteur2D& p) { position = p; }

double Entity::getCollideBoxWidth() const { return collideBoxWidth; }

double Entity::getCollideBoxHeigth() const { return collideBoxHeigth; }

bool Entity::isColliding(Entity& other) const {
    return isSolide() && other.isSolide() && &other != this && isActivate &&
           other.getIsActivate() && circlesOverlap(other);
}

// The radius is collideBoxWidth; the height plays no part. With radii 30 and 20, a distance of 50
// is no overlap and 49.9 is.
bool Entity::circlesOverlap(const Entity& other) const {
    // Same value as (other.position - position).norme(), without building vectors:
    // this runs for every pair of entities every frame.
    const double dx = other.position[0] - position[0];
    const double dy = other.position[1] - position[1];
    return std::sqrt(dx * dx + dy * dy) < collideBoxWidth + other.collideBoxWidth;
}

// Truncates to a cell index: with 32 px cells, (100, 70) gives (3, 2), which setPositionCase turns
// into the corner (96, 64).
Vecteur2D Entity::getPosCase() const {
    const int x = static_cast<int>(position[0]);
    const int y = static_cast<int>(position[1]);
    return Vecteur2D(x / static_cast<int>(Game::largeur_case), y / static_cast<int>(Game::hauteur_case));
}

void Entity::setPositionCase(const Vecteur2D& cell) {
    position = cell.scale(Vecteur2D(Game::largeur_case, Game::hauteur_case));
}
