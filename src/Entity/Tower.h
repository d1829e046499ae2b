#ifndef ENTITY_TOWER_H
#define ENTITY_TOWER_H

#include <GL/gl.h>

#include "Entity/Entity.h"

// The water tower the player defends: a reservoir whose pure water pays for every shot
// and, after a cleared wave, becomes money; grunts that reach it pollute it.
class Tower : public Entity {
public:
    explicit Tower(const Vecteur2D& vect);
    Tower(const Tower&) = default;
    Tower& operator=(const Tower&) = default;

    void collide(Entity* e) override;
    void draw(const double& dt) const override;
    void update(const double& dt, const Game& game) override;
    void onCollideBeam(Beam* b) override;
    void onCollideEnnemi(Ennemi* e) override;
    void onCollideTower(Tower* t) override;
    Tower* copy() const override;

    double getWater() const;
    double getCapacity() const;
    double getPollution() const;
    double getRatio() const;
    double getPureWaterLeft() const;
    bool canRemoveWater(const double& water) const;
    void removeWater(const double& water);
    void refil(const double& water);
    void addPollution(const double& pollution);
    void removePollution();

private:
    double m_water;
    double m_capacity;
    double m_pollution;
    GLuint m_texture_eau;
    GLuint m_texture_fond;
    GLuint m_texture_devant;
};

#endif
