/*
 * Moves a shot in a straight line, turns it into a splash when it meets a grunt, and reports when
 * it can be deleted. Activity is worked out from the distance to the starting point, so a shot
 * ends either by passing its range or by playing its splash to the end.
 */
#include "Entity/Beam.h"

#include <cmath>

#include "Game/Game.h"
#include "sdlglutils.h"

Mix_Chunk* Beam::son_splash = nullptr;

Beam::Beam(const double& width, const double& speed, const double& range,
           const Vecteur2D& positionOrigine, const double& damage, const double& length,
           const Vecteur2D& dir)
    : Entity(positionOrigine, true, true, width, length), length(length), width(width),
      range(range), speed(speed), positionRelative(0.0, 0.0), origine(positionOrigine),
      damage(damage), isActive(true), needToBeDelete(false), m_texture(0), m_explosion(0),
      sprite(0), explose(false), delta_temps(0.0), dir(dir) {
    // One beam per shot: the pictures are shared, never decoded again.
    m_texture = sharedTexture("Assets/img/QuoltDefence_projectile.PNG");
    m_explosion = sharedTexture("Assets/img/QuoltDefense_explosions_64.png");
}

// The grunt loses health only while explose is false, so this has to run before onCollideEnnemi
// sets the flag for the same hit.
void Beam::collide(Entity* e) { e->onCollideBeam(this); }

void Beam::onCollideBeam(Beam*) {}

void Beam::onCollideEnnemi(Ennemi*) {
    if (!explose) Mix_PlayChannelTimed(-1, son_splash, 0, -1);
    explose = true;
}

void Beam::onCollideTower(Tower*) {}

Beam* Beam::copy() const { return new Beam(*this); }

// A splashing beam stays solid until its last frame; explose is what stops it from hurting further
// grunts or replaying the sound.
bool Beam::isSolide() const { return _isSolide && getIsActive(); }

bool Beam::getIsActive() const {
    if (!isActive) return false;
    const double dx = position[0] - origine[0];
    const double dy = position[1] - origine[1];
    return std::sqrt(dx * dx + dy * dy) <= range;
}

bool Beam::isNeedToBeDelete() const { return needToBeDelete || !getIsActive(); }

bool Beam::getExplose() const { return explose; }

double Beam::getDamage() const { return damage; }

int Beam::getSprite() const { return sprite; }

void Beam::update(const double& dt, const Game&) {
    // Normalising dir makes the step depend on speed and dt alone, not on how far away the aim
    // was.
    if (getIsActive() && !explose) getPos() += dir.normalise() * dt * speed;
    // Same timing as a grunt's explosion: frame 0 held 0.3 s, then one frame per update.
    if (explose) {
        delta_temps += dt;
        if (delta_temps > 0.3) {
            sprite += 1;
            // Frames run from 0 to 7; reaching 8 ends the beam before that frame could be drawn.
            if (sprite > 7) isActive = false;
        }
    }
}

void Beam::draw(const double&) const {
    if (!getIsActive()) return;
    const double x = position[0];
    const double y = position[1];
    const double t = 0.3;

    glPushMatrix();
    const double angle = dir.getAngle();
    // OpenGL applies these in reverse: the centre goes to the origin, is rotated, then goes back.
    glTranslated(x + width / 2, y + length / 2, 0);
    glRotated(angle, 0, 0, 1);
    glTranslated(-x - width / 2, -y - length / 2, 0);

    glEnable(GL_TEXTURE_2D);
    if (explose) {
        const double side = 4.0 * t * Game::largeur_case;
        // Eight frames share the row, so sprite 3 spans 0.375 to 0.5.
        const double cx = sprite / 8.0;
        const double cy = 0.0;
        glBindTexture(GL_TEXTURE_2D, m_explosion);
        drawTexturedQuad(x, y, x + side, y + side, cx, cy, cx + 0.125, cy + 0.5);
    } else {
        const double side = t * Game::largeur_case;
        glBindTexture(GL_TEXTURE_2D, m_texture);
        drawTexturedQuad(x, y, x + side, y + side);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glColor4d(1, 1, 1, 1);
    glPopMatrix();
}
