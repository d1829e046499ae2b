#ifndef WAVE_WAVE_H
#define WAVE_WAVE_H

#include <cstddef>
#include <vector>

#include "Entity/Ennemi.h"

class Game;

// A roster of grunts released one after another at a fixed interval. Released grunts
// stay in the wave after they die or reach the tower; they only report themselves inactive.
class Wave {
public:
    explicit Wave(const double& timeDiffBetwenSpawn);
    Wave(const Wave&) = default;
    Wave& operator=(const Wave&) = default;
    virtual ~Wave();

    void addEnnemi(const Ennemi& ennemi, const unsigned int& number);
    void spawnEnnemi(const Vecteur2D& pos);
    std::size_t getEnnmisNumber() const;
    double getTimeDiffBetwenSpawn() const;
    std::vector<Ennemi>& getEnnemisInGame();
    const std::vector<Ennemi>& getEnnemisInGame() const;
    int getId() const;

    void update(const double& dt, const Game& game);
    // Draws the released grunts in list order, runs of the same picture sheet as one batch:
    // the same pixels as each grunt's own draw in turn.
    void draw(const double& time) const;
    bool isFinish() const;

private:
    static int ID;

    int m_id;
    std::vector<Ennemi> m_ennemis;
    std::vector<Ennemi> ennemisInGame;
    std::size_t currentPosToSpawnEnnemi;
    double timeDiffBetwenSpawn;
};

#endif
