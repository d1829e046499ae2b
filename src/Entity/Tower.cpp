/*
 * Keeps an amount of water and the pollution in it, and draws both. Pure water is the difference
 * of the two: shots and the end-of-wave drain take from it, while contact with a grunt raises the
 * pollution. removeWater stops at 0, refil at the capacity, and addPollution at the water present.
 */
#include "Entity/Tower.h"

#include <cmath>

#include "Entity/Ennemi.h"
#include "Game/Game.h"
#include "sdlglutils.h"

Tower::Tower(const Vecteur2D& vect)
    : Entity(vect, true, true, 30.0, 30.0), m_water(100.0), m_capacity(100.0), m_pollution(0.0),
      m_texture_eau(loadTexture("Assets/img/QuoltTower_water_128.PNG", true)),
      m_texture_fond(loadTexture("Assets/img/QuoltTower_back_128.PNG", true)),
      m_texture_devant(loadTexture("Assets/img/QuoltTower_front_128.PNG", true)) {}

void Tower::collide(Entity* e) { e->onCollideTower(this); }

void Tower::update(const double&, const Game&) {}

void Tower::onCollideBeam(Beam*) {}

void Tower::onCollideEnnemi(Ennemi* e) { addPollution(e->getPolution()); }

void Tower::onCollideTower(Tower*) {}

Tower* Tower::copy() const { return new Tower(*this); }

double Tower::getWater() const { return m_water; }

double Tower::getCapacity() const { return m_capacity; }

double Tower::getPollution() const { return m_pollution; }

// The polluted share of the water, from 0 to 1; it is NaN for an empty tower, so callers test it
// before use.
double Tower::getRatio() const { return m_pollution / m_water; }

double Tower::getPureWaterLeft() const { return m_water - m_pollution; }

bool Tower::canRemoveWater(const double& water) const { return m_water - m_pollution >= water; }

// Leaves the pollution alone: canRemoveWater must have agreed first, or the pollution could exceed
// the water.
void Tower::removeWater(const double& water) {
    m_water -= water;
    if (m_water < 0) m_water = 0;
}

void Tower::refil(const double& water) {
    m_water += water;
    if (m_water > m_capacity) m_water = m_capacity;
}

// With 30 units of water and 25 of pollution, adding 10 gives 30, and no pure water is left.
void Tower::addPollution(const double& pollution) {
    m_pollution += pollution;
    if (m_pollution > m_water)
        m_pollution = m_water;
    else if (m_pollution < 0)
        m_pollution = 0;
}

void Tower::removePollution() { m_pollution = 0; }

void Tower::draw(const double&) const {
    const double x = static_cast<int>(position[0]);
    const double y = static_cast<int>(position[1]);
    const double t = 4.0;
    const double side = t * Game::largeur_case;

    glPushMatrix();
    glTranslated(-t * Game::largeur_case / 2, -t * Game::hauteur_case / 2, 0);

    glColor4d(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_texture_fond);
    drawTexturedQuad(x, y, x + side, y + side);

    // The water picture is squeezed towards its middle line as the tower empties and
    // loses green and blue as it is polluted. An empty tower has a 0/0 ratio: its
    // layer has no height then, and no NaN may reach the colour.
    const double posy = 62.0;
    // At half water, factor is 0.5 and decallage 31, so the 128 px layer is drawn 64 px high, from
    // y + 31 to y + 95.
    const double factor = m_water / m_capacity;
    const double decallage = (1 - factor) * posy;
    double r = getRatio();
    if (std::isnan(r)) r = 0;
    glColor4d(1, 1 - r, 1 - r, 1);
    glBindTexture(GL_TEXTURE_2D, m_texture_eau);
    drawTexturedQuad(x, y + decallage, x + side, y + decallage + factor * side);

    glColor4d(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, m_texture_devant);
    drawTexturedQuad(x, y, x + side, y + side);

    glDisable(GL_TEXTURE_2D);
    glColor4d(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopMatrix();
}
