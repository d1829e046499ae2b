#include "Wave/Wave.h"

#include <GL/gl.h>

#include "sdlglutils.h"

int Wave::ID = 0;

Wave::Wave(const double& timeDiffBetwenSpawn)
    : m_id(ID), currentPosToSpawnEnnemi(0), timeDiffBetwenSpawn(timeDiffBetwenSpawn) {
    ID += 1;
}

Wave::~Wave() = default;

void Wave::addEnnemi(const Ennemi& ennemi, const unsigned int& number) {
    m_ennemis.insert(m_ennemis.end(), number, ennemi);
}

void Wave::spawnEnnemi(const Vecteur2D& pos) {
    if (currentPosToSpawnEnnemi >= m_ennemis.size()) return;
    m_ennemis[currentPosToSpawnEnnemi].setPosition(pos);
    ennemisInGame.push_back(m_ennemis[currentPosToSpawnEnnemi]);
    currentPosToSpawnEnnemi += 1;
}

std::size_t Wave::getEnnmisNumber() const { return m_ennemis.size(); }

double Wave::getTimeDiffBetwenSpawn() const { return timeDiffBetwenSpawn; }

std::vector<Ennemi>& Wave::getEnnemisInGame() { return ennemisInGame; }

const std::vector<Ennemi>& Wave::getEnnemisInGame() const { return ennemisInGame; }

int Wave::getId() const { return m_id; }

void Wave::update(const double& dt, const Game& game) {
    for (Ennemi& e : ennemisInGame) e.update(dt, game);
}

void Wave::draw(const double&) const {
    // Consecutive grunts that show the same sheet with the same shift go out as one batch
    // of quads, in list order, so the overlaps stay as they were. Matrix, vertices and
    // colours are those of each grunt's own draw: it ends in white, so only the first quad
    // of a run takes the colour the wave was given. That quad goes out alone: a colour that
    // changes inside a batch after its first vertex is lost by OpenGL emulations that fix a
    // batch's vertex layout at its first vertex, as browsers' do.
    Ennemi::Sprite first{}, next{};
    std::size_t i = 0;
    while (i < ennemisInGame.size()) {
        if (!ennemisInGame[i++].sprite(first)) continue;
        glPushMatrix();
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, first.texture);
        glTranslated(-first.shift, -first.shift, 0);
        glBegin(GL_QUADS);
        texturedQuadVertices(first.x0, first.y0, first.x1, first.y1, first.s0, first.t0, first.s1, first.t1);
        glEnd();
        glColor4d(1, 1, 1, 1);
        glBegin(GL_QUADS);
        for (; i < ennemisInGame.size(); ++i) {
            if (!ennemisInGame[i].sprite(next)) continue;
            if (next.texture != first.texture || next.shift != first.shift) break;
            texturedQuadVertices(next.x0, next.y0, next.x1, next.y1, next.s0, next.t0, next.s1, next.t1);
        }
        glEnd();
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        glColor4d(1, 1, 1, 1);
        glPopMatrix();
    }
}

bool Wave::isFinish() const {
    if (ennemisInGame.size() != m_ennemis.size()) return false;
    for (const Ennemi& e : ennemisInGame)
        if (e.getIsActivate()) return false;
    return true;
}
