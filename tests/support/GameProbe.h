#ifndef TESTSUPPORT_GAMEPROBE_H
#define TESTSUPPORT_GAMEPROBE_H

#include <cstddef>
#include <vector>

#include "Game/Game.h"

// Reaches into a Game to set up the states the tests and benchmarks need
// (a polluted tower, a countdown at a given second, a given amount of money...).
class GameProbe {
public:
    static Tower& tower(Game& g) { return g.m_tower; }
    static std::vector<Wave>& waves(Game& g) { return g.m_waves; }
    static std::vector<Weapon*>& weapons(Game& g) { return g.weapons; }
    static std::size_t& currentWave(Game& g) { return g.currentWave; }
    static int& argent(Game& g) { return g.argent; }
    static double& argentGain(Game& g) { return g.argentGain; }
    static double& waterDepart(Game& g) { return g.waterDepart; }
    static double& time(Game& g) { return g.time; }
    static double& timeLoos(Game& g) { return g.timeLoos; }
    static double& timeBeforeNextWave(Game& g) { return g.timeBeforeNextWave; }
    static bool& loos(Game& g) { return g.loos; }
    static bool& isInBetwenWave(Game& g) { return g.isInBetwenWave; }
    static bool& finalWaterLeft(Game& g) { return g.finalWaterLeft; }
    static int& tempsSon(Game& g) { return g.temps_son; }
    static std::vector<std::vector<int>>& sol(Game& g) { return g.m_sol; }
    static Vecteur2D spawnEnnemi(const Game& g) { return g.spawnEnnemi(); }
    static void drawLoosScreen(const Game& g) { g.drawLoosScreen(); }
    static void drawRoudEnd(const Game& g) { g.drawRoudEnd(20.0, 0, 0); }

    // Texture names, for tests that check what was bound.
    static GLuint titleTexture(const Game& g) { return g.m_texture_Title_screen; }
    static GLuint groundTexture(const Game& g) { return g.m_texture_sol; }
};

#endif
