#ifndef ENTITY_ENTITY_H
#define ENTITY_ENTITY_H

#include "Vecteur/Vecteur2D.h"

class Game;
class Beam;
class Ennemi;
class Tower;

// Everything that stands on the map: a position, a collision circle and two flags.
// Collisions are resolved by double dispatch: `collide` tells the other side which
// kind of entity touched it, and that side's onCollide... handler applies the effect.
class Entity {
public:
    Entity(const Vecteur2D& position, const bool& _isSolide, const bool& isActivate,
           double collideBoxWidth, double collideBoxHeigth);
    Entity(const Entity&) = default;
    Entity& operator=(const Entity&) = default;

    virtual void collide(Entity* e) = 0;
    virtual void draw(const double& dt) const = 0;
    virtual void update(const double& dt, const Game& game) = 0;
    virtual void onCollideBeam(Beam* b) = 0;
    virtual void onCollideEnnemi(Ennemi* e) = 0;
    virtual void onCollideTower(Tower* t) = 0;
    virtual ~Entity();
    virtual Entity* copy() const = 0;
    virtual bool isSolide() const;
    virtual bool getIsActivate() const;

    Vecteur2D getPos() const;
    Vecteur2D& getPos();
    void setPosition(const Vecteur2D& p);
    double getCollideBoxWidth() const;
    double getCollideBoxHeigth() const;

    bool isColliding(Entity& other) const;
    // The last test of isColliding alone: the circles overlap (strictly).
    bool circlesOverlap(const Entity& other) const;

    Vecteur2D getPosCase() const;
    void setPositionCase(const Vecteur2D& cell);

protected:
    Vecteur2D position;
    bool _isSolide;
    double collideBoxWidth;
    double collideBoxHeigth;
    bool isActivate;
};

#endif
