#ifndef ENTITY_BEAM_H
#define ENTITY_BEAM_H

#include <GL/gl.h>
#include <SDL_mixer.h>

#include "Entity/Entity.h"

// One shot of water: flies from its turret towards the aimed point until it leaves its
// range or splashes on a grunt; its turret deletes it once it is finished.
class Beam : public Entity {
public:
    Beam(const double& width, const double& speed, const double& range,
         const Vecteur2D& positionOrigine, const double& damage, const double& length,
         const Vecteur2D& dir);
    Beam(const Beam&) = default;
    Beam& operator=(const Beam&) = default;

    void collide(Entity* e) override;
    void draw(const double& dt) const override;
    void update(const double& dt, const Game& game) override;
    void onCollideBeam(Beam* b) override;
    void onCollideEnnemi(Ennemi* e) override;
    void onCollideTower(Tower* t) override;
    Beam* copy() const override;
    bool isSolide() const override;

    bool getIsActive() const;
    bool isNeedToBeDelete() const;
    bool getExplose() const;
    double getDamage() const;
    int getSprite() const;

    static Mix_Chunk* son_splash;

private:
    double length;
    double width;
    double range;
    double speed;
    Vecteur2D positionRelative;
    Vecteur2D origine;
    double damage;
    bool isActive;
    bool needToBeDelete;
    GLuint m_texture;
    GLuint m_explosion;
    int sprite;
    bool explose;
    double delta_temps;
    Vecteur2D dir;
};

#endif
