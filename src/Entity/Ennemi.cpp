#include "Entity/Ennemi.h"

#include <cmath>
#include <cstdlib>

#include "Entity/Beam.h"
#include "Game/Game.h"
#include "sdlglutils.h"

Mix_Chunk* Ennemi::son_explosion = nullptr;
Mix_Chunk* Ennemi::son_grunt = nullptr;

Ennemi::Ennemi(const Vecteur2D& vect, const double& health, const double& speed,
               const double& polution, const double& w, const double& h, const std::string& name)
    : Entity(vect, true, true, w, h), m_texture(0), direction(0), n_sprite(0), delta_temps(0.0),
      m_explosion(0), e_sprite(0), explose(false), e_delta_temps(0.0), glitch(false),
      health(health), speed(speed), polution(polution), name(name) {
    // Every grunt of the run shows the same two sheets: they are decoded once.
    m_texture = sharedTexture("Assets/img/QuoltDefense_grunts.PNG");
    m_explosion = sharedTexture("Assets/img/QuoltDefense_explosions_64.png");
}

void Ennemi::collide(Entity* e) { e->onCollideEnnemi(this); }

void Ennemi::onCollideBeam(Beam* b) {
    if (!b->getExplose()) removeHealth(b->getDamage());
}

void Ennemi::onCollideEnnemi(Ennemi*) {}

void Ennemi::onCollideTower(Tower*) { isActivate = false; }

Ennemi* Ennemi::copy() const { return new Ennemi(*this); }

bool Ennemi::isAlive() const { return health > 0; }

double Ennemi::getPolution() const { return polution; }

double Ennemi::getHealth() const { return health; }

int Ennemi::getDirection() const { return direction; }

int Ennemi::getWalkFrame() const { return n_sprite; }

int Ennemi::getExplosionFrame() const { return e_sprite; }

bool Ennemi::getExplose() const { return explose; }

bool Ennemi::getGlitch() const { return glitch; }

const std::string& Ennemi::getName() const { return name; }

void Ennemi::removeHealth(const double& healthMinus) {
    health -= healthMinus;
    // Runs on every hit at or below 0 health: each further beam replays the death.
    if (health <= 0) {
        Mix_PlayChannelTimed(-1, son_explosion, 0, -1);
        Mix_PlayChannelTimed(-1, son_grunt, 0, -1);
        glitch = rand() % 100 > 80;
        explose = true;
    }
}

void Ennemi::update(const double& dt, const Game& game) {
    // position + normalise(tower - position) * speed * dt, computed in the same order as the
    // vector operations but without their temporaries: every grunt walks every frame.
    const Vecteur2D tower = game.getTower().getPos();
    double dx = tower[0] - position[0];
    double dy = tower[1] - position[1];
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length != 0) {
        const double inverse = 1.0 / length;
        position[0] = position[0] + dx * inverse * speed * dt;
        position[1] = position[1] + dy * inverse * speed * dt;
    }

    delta_temps += dt;
    if (delta_temps >= 0.1666) {
        delta_temps = 0;
        n_sprite = (n_sprite + 1) % 4;
    }

    // The explosion timer is not reset when a frame advances: frame 0 is held for
    // 0.3 s, the following frames go by one per update.
    if (explose) {
        e_delta_temps += dt;
        if (e_delta_temps > 0.3) {
            e_sprite += 1;
            if (e_sprite > 7) isActivate = false;
        }
    }

    dx = tower[0] - position[0];
    dy = tower[1] - position[1];
    const double alpha = Vecteur2D::normaliserAngle(Vecteur2D(dx, dy).getAngle());
    if (-45 < alpha && alpha < 45)
        direction = 0;
    else if (45 < alpha && alpha < 135)
        direction = 1;
    else if (alpha > 135 || alpha < -135)
        direction = 2;
    else
        direction = 3;
}

// The picture of draw below, as the wave's batches draw it.
bool Ennemi::sprite(Sprite& out) const {
    if (!isActivate) return false;
    const double x = position[0];
    const double y = position[1];
    if (explose) {
        const double f = glitch ? 1.0 : 3.0;
        const double side = f * Game::largeur_case;
        const double cx = e_sprite / 8.0;
        const double cy = 0.5;
        const GLuint sheet = glitch ? m_texture : m_explosion;
        out = {sheet, f * Game::largeur_case / 2, x, y, x + side, y + side, cx, cy, cx + 0.125, cy + 0.5};
    } else {
        const double cx = n_sprite / 4.0;
        const double cy = 1.0 - direction / 4.0;
        out = {m_texture, 16, x, y, x + 32, y + 32, cx + 0.001, cy - 0.25 + 0.01, cx + 0.25 - 0.001, cy - 0.003};
    }
    return true;
}

void Ennemi::draw(const double&) const {
    if (!isActivate) return;
    const double x = position[0];
    const double y = position[1];

    glPushMatrix();
    glEnable(GL_TEXTURE_2D);
    if (explose) {
        // A glitched death shows a stretched slice of the grunt sheet instead of the burst.
        glBindTexture(GL_TEXTURE_2D, glitch ? m_texture : m_explosion);
        const double f = glitch ? 1.0 : 3.0;
        const double side = f * Game::largeur_case;
        const double cx = e_sprite / 8.0;
        const double cy = 0.5;
        glTranslated(-f * Game::largeur_case / 2, -f * Game::hauteur_case / 2, 0);
        drawTexturedQuad(x, y, x + side, y + side, cx, cy, cx + 0.125, cy + 0.5);
    } else {
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTranslated(-16, -16, 0);
        const double cx = n_sprite / 4.0;
        const double cy = 1.0 - direction / 4.0;
        // Inset texture coordinates keep the neighbouring frames from bleeding in.
        drawTexturedQuad(x, y, x + 32, y + 32, cx + 0.001, cy - 0.25 + 0.01, cx + 0.25 - 0.001, cy - 0.003);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glColor4d(1, 1, 1, 1);
    glPopMatrix();
}
