/*
 * Runs a turret that pays for its beams with the tower's water. shoot tests cooldown, range and
 * water in turn, then starts the cooldown, takes the water and adds a beam; update counts the
 * cooldown down, moves the beams and frees the finished ones. The turret is not solid and its
 * collision handlers are empty, so it takes no part in collisions; its beams are separate entities
 * that the game collects through getBeams.
 */
#include "Entity/Weapon.h"

#include <cmath>

#include "Entity/Tower.h"
#include "Game/Game.h"
#include "sdlglutils.h"
#include "utility/utility.h"

const int Weapon::price = 1000;
Mix_Chunk* Weapon::son_stream = nullptr;
Mix_Chunk* Weapon::son_construct = nullptr;

Weapon::Weapon(const Vecteur2D& vect, const std::string&, const double& waterConsume,
               const double& radius, const double& beamRadius, const double& damage,
               const double& shotCoolldowmnTime, const double& beamLength,
               const double& beamWidth, const double& beamSpeed)
    : Entity(vect, false, true, 30.0, 30.0),
      m_texture(sharedTexture("Assets/img/WaterTurret_64x64.PNG")), waterConsume(waterConsume),
      radius(radius), beamRadius(beamRadius), damage(damage), beamWidth(beamWidth),
      shotCoolldowmnTime(shotCoolldowmnTime), cooldownStatue(0.0), beamLength(beamLength),
      beamSpeed(beamSpeed) {}

// Written by hand because the beam pointers must not be copied: both destructors would delete
// them. The running cooldown is copied.
Weapon::Weapon(const Weapon& w)
    : Entity(w.getPos(), w.isSolide(), w.getIsActivate(), w.getCollideBoxWidth(),
             w.getCollideBoxHeigth()),
      m_texture(w.m_texture), waterConsume(w.waterConsume), radius(w.radius),
      beamRadius(w.beamRadius), damage(w.damage), beamWidth(w.beamWidth),
      shotCoolldowmnTime(w.shotCoolldowmnTime), cooldownStatue(w.cooldownStatue),
      beamLength(w.beamLength), beamSpeed(w.beamSpeed) {}

Weapon::~Weapon() {
    if (!beams.empty()) deletePointerInVector(beams);
}

void Weapon::collide(Entity*) {}

void Weapon::onCollideBeam(Beam*) {}

void Weapon::onCollideEnnemi(Ennemi*) {}

void Weapon::onCollideTower(Tower*) {}

Weapon* Weapon::copy() const { return new Weapon(*this); }

const std::vector<Beam*>& Weapon::getBeams() const { return beams; }

double Weapon::getRadius() const { return radius; }

double Weapon::getCooldown() const { return cooldownStatue; }

// The three refusals change nothing, so a failed call costs neither water nor cooldown. A point
// exactly at the radius is in range.
bool Weapon::shoot(Vecteur2D pos, Tower& tower) {
    if (cooldownStatue > 0) return false;
    const double dx = pos[0] - position[0];
    const double dy = pos[1] - position[1];
    if (std::sqrt(dx * dx + dy * dy) > radius) return false;
    if (!tower.canRemoveWater(waterConsume)) return false;

    cooldownStatue = shotCoolldowmnTime;
    tower.removeWater(waterConsume);
    // The last argument is the offset from the turret to the aimed point, not normalised here.
    beams.push_back(new Beam(beamWidth, beamSpeed, beamRadius, position, damage, beamLength,
                             pos - position));
    Mix_PlayChannelTimed(-1, son_stream, 0, -1);
    return true;
}

void Weapon::update(const double& time, const Game& game) {
    // Not clamped: the cooldown may end a little below 0.
    if (cooldownStatue > 0) cooldownStatue -= time;

    // A reference to the slot, so that setting it to null changes the vector and not a copy.
    for (Beam*& beam : beams) {
        if (!beam) continue;
        beam->update(time, game);
        if (beam->isNeedToBeDelete()) {
            delete beam;
            beam = nullptr;
        }
    }

    // Drop the finished beams: each hole takes the last beam, and the scan goes back
    // one step so that the moved beam is looked at again.
    size_t start = 0;
    bool found = true;
    while (found) {
        found = false;
        for (size_t i = start; i < beams.size(); ++i) {
            if (!beams[i]) {
                removeInVectorFromPosNoOrder(beams, i);
                // A hole found at 3 restarts the scan at 2. The test for small indices keeps the
                // unsigned i - 1 from wrapping around at 0.
                start = i <= 1 ? 0 : i - 1;
                found = true;
                break;
            }
        }
    }
}

void Weapon::draw(const double& time) const {
    const double x = position[0];
    const double y = position[1];
    const double t = 2.0;
    const double side = t * Game::largeur_case;

    glPushMatrix();
    glTranslated(-t * Game::largeur_case / 2, -t * Game::hauteur_case / 2, 0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    drawTexturedQuad(x, y, x + side, y + side);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();

    for (const Beam* beam : beams) beam->draw(time);
}
