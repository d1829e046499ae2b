#ifndef ENTITY_WEAPON_H
#define ENTITY_WEAPON_H

#include <string>
#include <vector>

#include <GL/gl.h>
#include <SDL_mixer.h>

#include "Entity/Beam.h"
#include "Entity/Entity.h"

// A water turret: fires a beam at the aimed point when its cooldown has run out, the
// point is within its radius and the tower can spare the water; owns its beams.
class Weapon : public Entity {
public:
    Weapon(const Vecteur2D& vect, const std::string& path, const double& waterConsume,
           const double& radius, const double& beamRadius, const double& damage,
           const double& shotCoolldowmnTime, const double& beamLength, const double& beamWidth,
           const double& beamSpeed);
    // A copy starts with no beams, so no beam ever has two owners.
    Weapon(const Weapon& w);
    Weapon& operator=(const Weapon&) = delete;
    ~Weapon() override;

    void collide(Entity* e) override;
    void draw(const double& time) const override;
    void update(const double& time, const Game& game) override;
    void onCollideBeam(Beam* b) override;
    void onCollideEnnemi(Ennemi* e) override;
    void onCollideTower(Tower* t) override;
    Weapon* copy() const override;

    const std::vector<Beam*>& getBeams() const;
    double getRadius() const;
    double getCooldown() const;
    bool shoot(Vecteur2D pos, Tower& tower);

    static const int price;
    static Mix_Chunk* son_stream;
    static Mix_Chunk* son_construct;

private:
    GLuint m_texture;
    double waterConsume;
    double radius;
    double beamRadius;
    double damage;
    const double beamWidth;
    double shotCoolldowmnTime;
    std::vector<Beam*> beams;
    double cooldownStatue;
    double beamLength;
    double beamSpeed;
};

#endif
