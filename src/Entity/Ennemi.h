#ifndef ENTITY_ENNEMI_H
#define ENTITY_ENNEMI_H

#include <string>

#include <GL/gl.h>
#include <SDL_mixer.h>

#include "Entity/Entity.h"

// A grunt: walks straight at the tower with a four-frame waddle, loses health to water
// beams and explodes at 0 health; one that reaches the tower pollutes it and is gone.
class Ennemi : public Entity {
public:
    Ennemi(const Vecteur2D& vect, const double& health, const double& speed, const double& polution,
           const double& w, const double& h, const std::string& name);
    Ennemi(const Ennemi&) = default;
    Ennemi& operator=(const Ennemi&) = default;

    // What a grunt shows in a frame: a rectangle of one of its two sheets, drawn shifted
    // back by `shift` on both axes so that the picture is centred on the grunt.
    struct Sprite {
        GLuint texture;
        double shift;
        double x0, y0, x1, y1;
        double s0, t0, s1, t1;
    };

    void collide(Entity* e) override;
    void draw(const double& dt) const override;
    void update(const double& dt, const Game& game) override;
    void onCollideBeam(Beam* b) override;
    void onCollideEnnemi(Ennemi* e) override;
    void onCollideTower(Tower* t) override;
    Ennemi* copy() const override;

    // This frame's picture; false when the grunt is inactive and shows nothing.
    bool sprite(Sprite& out) const;
    bool isAlive() const;
    double getPolution() const;
    void removeHealth(const double& healthMinus);

    // Read access for the game's statistics and tests.
    double getHealth() const;
    int getDirection() const;
    int getWalkFrame() const;
    int getExplosionFrame() const;
    bool getExplose() const;
    bool getGlitch() const;
    const std::string& getName() const;

    static Mix_Chunk* son_explosion;
    static Mix_Chunk* son_grunt;

private:
    GLuint m_texture;
    int direction;
    int n_sprite;
    double delta_temps;
    GLuint m_explosion;
    int e_sprite;
    bool explose;
    double e_delta_temps;
    bool glitch;
    double health;
    double speed;
    double polution;
    std::string name;
};

#endif
