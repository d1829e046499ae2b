#include "Wave/Wave.h"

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

void Wave::draw(const double& time) const {
    for (const Ennemi& e : ennemisInGame) e.draw(time);
}

bool Wave::isFinish() const {
    if (ennemisInGame.size() != m_ennemis.size()) return false;
    for (const Ennemi& e : ennemisInGame)
        if (e.getIsActivate()) return false;
    return true;
}
