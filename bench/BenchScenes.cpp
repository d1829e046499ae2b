/*
 * Builds repeatable game scenes for the benchmarks to time, and draws or counts what is in them. A
 * scene leaves the title, gets its turrets from the game or by copying one, and moves the wave
 * clock so that grunts come in; the two crowd scenes then replace wave 1 with clones of a real
 * grunt. The builders change the caller's Game in place and do not reset it, so it has to be
 * restarted before another scene is built on it.
 */
#include "BenchScenes.h"

#include <cmath>
#include <random>
#include <stdexcept>

#include <GL/gl.h>

#include "sdlglutils.h"
#include "support/GameProbe.h"
#include "support/TestWindow.h"

namespace benchscenes {

void drawFrame(const Game& game, double mouseX, double mouseY) {
    testsupport::beginFrame();
    game.draw(20.0, mouseX, mouseY);
    glFinish();
}

void drawFloor(const Game& game) {
    testsupport::beginFrame();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GameProbe::titleTexture(game));
    drawTexturedQuad(0, 0, 1024, 768);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glFinish();
}

void leaveTitle(Game& game) { game.setIsInTitleScreen(false); }

// Rings are 48 px apart, with slots about 52 px apart along each. Radius 160 gives 2 * pi * 160 /
// 52 = 19 slots, so a 20th turret goes to the ring at 208. Both loops watch the weapon count
// rather than the tries, so a refused spot is just passed over.
void placeTurrets(Game& game, std::size_t count, double radius) {
    const std::size_t wanted = game.getWeapons().size() + count;
    for (double r = radius; game.getWeapons().size() < wanted && r < 400; r += 48) {
        const int steps = static_cast<int>(2 * M_PI * r / 52);
        for (int i = 0; i < steps && game.getWeapons().size() < wanted; ++i) {
            const double a = 2 * M_PI * i / steps;
            GameProbe::argent(game) += Weapon::price;
            game.poserTourelle(static_cast<int>(512 + r * std::cos(a)), static_cast<int>(352 + r * std::sin(a)));
        }
    }
    if (game.getWeapons().size() != wanted) throw std::runtime_error("no room left for the turrets");
}

void releaseWave(Game& game, std::size_t wave) {
    while (game.getCurrentWave() < wave) game.startNewWave();
    // The clock is put half a unit past the roster size, 60.5 for 60 grunts, before the single
    // step that lets them in.
    GameProbe::time(game) = static_cast<double>(game.getWaves()[wave].getEnnmisNumber()) + 0.5;
    game.update(0.02);
}

void run(Game& game, int frames) {
    for (int i = 0; i < frames; ++i) game.update(0.02);
}

// The pointer leads into the wave's own container, so use it before that container changes.
// Exploding grunts are passed over although they are still active; on a tie the first one found
// wins.
const Ennemi* nearestGrunt(const Game& game) {
    const Vecteur2D tower = game.getTower().getPos();
    const Ennemi* best = nullptr;
    double bestDistance = 0;
    for (const Ennemi& e : game.getWaves()[game.getCurrentWave()].getEnnemisInGame()) {
        if (!e.getIsActivate() || e.getExplose()) continue;
        const double d = e.getPos().distance(tower);
        if (!best || d < bestDistance) {
            best = &e;
            bestDistance = d;
        }
    }
    return best;
}

Vecteur2D holdOnNearest(Game& game) {
    const Ennemi* target = nearestGrunt(game);
    // The point is copied before the step, which moves the grunts: the caller gets the position
    // that was shot at.
    const Vecteur2D aim = target ? target->getPos() : game.getTower().getPos();
    game.shoot(aim);
    game.update(0.02);
    Tower& tower = GameProbe::tower(game);
    tower.refil(tower.getCapacity());
    return aim;
}

void clearWave(Game& game) {
    leaveTitle(game);
    releaseWave(game, 1);
    // Calling the grunt's side of the collision only switches it off: no health is lost and no
    // explosion starts.
    for (Ennemi& e : GameProbe::waves(game)[1].getEnnemisInGame()) e.onCollideTower(&GameProbe::tower(game));
    run(game, 100);  // the panel is halfway in, the water about to be drained
}

void stress(Game& game, std::size_t grunts, std::size_t turrets) {
    // The grunt and the turret are copied from ones the game made itself.
    leaveTitle(game);
    releaseWave(game, 1);
    // Copied by value because wave 1 is overwritten below; front() needs at least one grunt in the
    // roster.
    const Ennemi grunt = game.getWaves()[1].getEnnemisInGame().front();
    placeTurrets(game, 1, 100);
    const Weapon turret(*game.getWeapons().front());

    // The fixed seed gives the same layout on each call, as long as the order of the draws stays
    // the same.
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> angle(0, 2 * M_PI);
    std::uniform_real_distribution<double> ring(150, 450);
    Wave crowd(1.0);
    crowd.addEnnemi(grunt, static_cast<unsigned int>(grunts));
    for (std::size_t i = 0; i < grunts; ++i) {
        const double a = angle(rng), r = ring(rng);
        crowd.spawnEnnemi(Vecteur2D(512 + r * std::cos(a), 352 + r * std::sin(a)));
    }
    GameProbe::waves(game)[1] = crowd;
    // Undoes the clock jump made by releaseWave.
    GameProbe::time(game) = 0;

    std::uniform_real_distribution<double> near(80, 300);
    // The turret placed above counts too, so 200 turrets take 199 copies. They skip the placement
    // rule and may overlap.
    while (game.getWeapons().size() < turrets) {
        Weapon copy(turret);
        const double a = angle(rng), r = near(rng);
        copy.setPosition(Vecteur2D(512 + r * std::cos(a), 352 + r * std::sin(a)));
        game.addWeapon(copy);
    }
    // The tower holds water for 100 shots: it is topped up between them.
    Tower& tower = GameProbe::tower(game);
    for (Weapon* w : GameProbe::weapons(game)) {
        tower.refil(tower.getCapacity());
        w->shoot(tower.getPos(), tower);
    }
    tower.refil(tower.getCapacity());
    if (beamCount(game) != turrets) throw std::runtime_error("not every turret fired");
}

void ring(Game& game, std::size_t grunts, double radius) {
    leaveTitle(game);
    releaseWave(game, 1);
    const Ennemi grunt = game.getWaves()[1].getEnnemisInGame().front();
    Wave crowd(1.0);
    crowd.addEnnemi(grunt, static_cast<unsigned int>(grunts));
    const Vecteur2D tower = game.getTower().getPos();
    for (std::size_t i = 0; i < grunts; ++i) {
        // Equal angles: 30 grunts stand 12 degrees apart.
        const double a = 2 * M_PI * static_cast<double>(i) / static_cast<double>(grunts);
        crowd.spawnEnnemi(Vecteur2D(tower[0] + radius * std::cos(a), tower[1] + radius * std::sin(a)));
    }
    GameProbe::waves(game)[1] = crowd;
    GameProbe::time(game) = 0;
}

void wave20(Game& game) {
    leaveTitle(game);
    placeTurrets(game, 20, 160);
    releaseWave(game, 20);
    // 1000 steps of 0.02 make 20 s of game time.
    run(game, 1000);
}

std::size_t beamCount(const Game& game) {
    std::size_t n = 0;
    for (const Weapon* w : game.getWeapons()) n += w->getBeams().size();
    return n;
}

// A grunt that is exploding still counts until its last explosion frame has passed.
std::size_t activeGrunts(const Game& game) {
    std::size_t n = 0;
    for (const Ennemi& e : game.getWaves()[game.getCurrentWave()].getEnnemisInGame()) n += e.getIsActivate();
    return n;
}

}
