// Thousands of seeded random input sequences fed through the real event handler and the
// frame step of the main loop, with the game's invariants checked after every frame.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "Game/Game.h"
#include "Tessik.h"
#include "support/BuildAssetsTest.h"
#include "support/FixedSpawnSeeds.h"
#include "support/GameProbe.h"
#include "support/TestEvents.h"
#include "support/TestWindow.h"

namespace {

// SDL 1.2 reports mouse positions as unsigned 16-bit values: a negative coordinate reaches
// the game wrapped around, and the flip 768 - y then gives large negative drawing values.
Uint16 wrap(int v) { return static_cast<Uint16>(v); }

// One random player: picks events with weights and aims partly where things are.
class RandomInput {
public:
    explicit RandomInput(std::uint32_t seed) : rng(seed) {}

    // The events of one frame, appended to `out` (often none).
    void frameEvents(const Game& game, std::vector<SDL_Event>& out, std::ostringstream& log) {
        if (holdFrames > 0) {
            --holdFrames;
            if (chance(0.5)) out.push_back(motion(aim(game), log));
            if (holdFrames == 0) out.push_back(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, aim(game), log));
            return;
        }
        if (chance(0.55)) return;
        const int n = uniform(1, 3);
        for (int i = 0; i < n; ++i) out.push_back(randomEvent(game, log));
    }

private:
    struct Point { int x, y; };

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // A window point (y from the top, as SDL reports it).
    Point aim(const Game& game) {
        const int kind = uniform(0, 9);
        if (kind == 0) return {uniform(-200, 1300), uniform(-200, 1000)};       // off the window too
        if (kind == 1) return {uniform(0, 65535), uniform(0, 65535)};           // any 16-bit value
        if (kind == 2) return {uniform(960, 1024), 768 - uniform(564, 627)};    // the turret icon
        if (kind == 3) return {uniform(960, 1024), 768 - uniform(412, 668)};    // the shop panel
        if (kind <= 5) return {512 + uniform(-250, 250), 768 - (352 + uniform(-250, 250))};  // near the tower
        const auto& grunts = game.getWaves()[game.getCurrentWave()].getEnnemisInGame();
        if (kind <= 7 && !grunts.empty()) {
            const Vecteur2D p = grunts[static_cast<std::size_t>(uniform(0, static_cast<int>(grunts.size()) - 1))].getPos();
            return {static_cast<int>(p[0]) + uniform(-8, 8), 768 - static_cast<int>(p[1]) + uniform(-8, 8)};
        }
        return {uniform(0, 1023), uniform(0, 767)};
    }

    SDL_Event motion(Point p, std::ostringstream& log) {
        const SDL_Event e = testsupport::motion(wrap(p.x), wrap(p.y));
        log << " motion(" << e.motion.x << "," << e.motion.y << ")";
        return e;
    }

    SDL_Event button(Uint8 type, Uint8 which, Point p, std::ostringstream& log) {
        const SDL_Event e = testsupport::mouseButton(type, which, wrap(p.x), wrap(p.y));
        log << (type == SDL_MOUSEBUTTONDOWN ? " down" : " up") << int(which) << "(" << e.button.x << ","
            << e.button.y << ")";
        return e;
    }

    SDL_Event key(SDLKey sym, std::ostringstream& log) {
        const SDL_Event e = testsupport::keyDown(sym);
        log << " key(" << int(sym) << ")";
        return e;
    }

    SDL_Event randomEvent(const Game& game, std::ostringstream& log) {
        const int kind = uniform(0, 99);
        if (kind < 8) return key(SDLK_SPACE, log);
        if (kind < 9) return key(SDLK_ESCAPE, log);
        if (kind < 11) return key(SDLK_r, log);
        if (kind < 15) {
            static const SDLKey others[] = {SDLK_a, SDLK_RETURN, SDLK_LEFT, SDLK_F1, SDLK_LSHIFT,
                                            SDLK_0, SDLK_p, SDLK_TAB, SDLK_UNKNOWN, SDLK_LAST};
            return key(others[uniform(0, 9)], log);
        }
        if (kind < 40) return motion(aim(game), log);
        if (kind < 55) {
            // A hold: the left button stays down for a while and follows the aim.
            holdFrames = uniform(1, 120);
            return button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, aim(game), log);
        }
        if (kind < 75) return button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, aim(game), log);
        if (kind < 80) return button(SDL_MOUSEBUTTONDOWN, static_cast<Uint8>(uniform(2, 5)), aim(game), log);
        if (kind < 92) return button(SDL_MOUSEBUTTONUP, static_cast<Uint8>(uniform(1, 5)), aim(game), log);
        if (kind < 93) {
            SDL_Event e{};
            e.type = SDL_QUIT;
            log << " quit";
            return e;
        }
        // Types the loop ignores.
        SDL_Event e{};
        static const Uint8 ignored[] = {SDL_KEYUP, SDL_ACTIVEEVENT, SDL_VIDEOEXPOSE, SDL_USEREVENT};
        e.type = ignored[uniform(0, 3)];
        log << " other(" << int(e.type) << ")";
        return e;
    }

    std::mt19937 rng;
    int holdFrames = 0;
};

// Where a sequence starts: mostly a fresh game; otherwise a game some waves on, with money,
// turrets, a drained or polluted tower or a wave about to be cleared, so that short
// sequences also reach the later waves, the wave ends and the loss.
void randomStart(Game& game, std::mt19937& rng) {
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    game.restart();
    if (uniform(0, 1) < 0.4) return;
    game.setIsInTitleScreen(false);
    const int waves = static_cast<int>(uniform(0, 15));
    for (int i = 0; i < waves; ++i) game.startNewWave();
    GameProbe::time(game) = uniform(0, 3.0 * waves + 5);
    GameProbe::argent(game) = static_cast<int>(uniform(0, 6000));
    for (int i = static_cast<int>(uniform(0, 5)); i > 0; --i)
        game.poserTourelle(static_cast<int>(uniform(0, 1024)), static_cast<int>(uniform(0, 768)));
    Tower& tower = GameProbe::tower(game);
    tower.removeWater(uniform(0, 100));
    tower.addPollution(uniform(0, 40));
    game.update(0.02);
    if (uniform(0, 1) < 0.3)
        for (Ennemi& e : GameProbe::waves(game)[game.getCurrentWave()].getEnnemisInGame()) e.onCollideTower(&tower);
}

bool finite(const Vecteur2D& p) { return std::isfinite(p[0]) && std::isfinite(p[1]); }

// Every rule that must hold between two frames; empty when all hold.
std::string brokenInvariant(Game& game, const LoopState& state) {
    if (game.getCurrentWave() >= game.getWaves().size()) return "currentWave is not a valid wave index";
    if (game.getIsInBetwenWave() && game.hasLoos()) return "between waves and lost at once";
    if (game.getArgent() < 0) return "money below 0";
    if (state.pause && game.getIsInTitleScreen()) return "paused on the title screen";
    const Tower& t = game.getTower();
    if (!(t.getWater() >= 0 && t.getWater() <= t.getCapacity())) return "tower water outside 0..capacity";
    if (!(t.getPollution() >= 0 && t.getPollution() <= t.getWater())) return "pollution outside 0..water";
    Wave& wave = GameProbe::waves(game)[game.getCurrentWave()];
    if (wave.getEnnemisInGame().size() > wave.getEnnmisNumber()) return "more grunts released than the roster holds";
    for (const Ennemi& e : wave.getEnnemisInGame())
        if (!finite(e.getPos())) return "a grunt left the plane";
    for (const Weapon* w : game.getWeapons()) {
        if (!w) return "a null turret in the list";
        for (const Beam* b : w->getBeams())
            if (!b || !finite(b->getPos())) return "a null or lost beam";
    }
    return "";
}

class RandomInputTest : public testsupport::BuildAssetsTest {};

TEST_F(RandomInputTest, InvariantsHoldOnEveryFrameOfThousandsOfSequences) {
    // Entry points from a seeded sequence rather than the clock, so that a failing sequence
    // plays out the same when it is run again.
    const testsupport::FixedSpawnSeeds seeded;
    srand(7);
    Game game(1024.0, 768.0);
    const int sequences = 2000;
    long frames = 0;
    struct { long paused = 0, betweenWaves = 0, lost = 0, placing = 0, withTurret = 0, laterWave = 0; } reached;
    for (int seq = 0; seq < sequences; ++seq) {
        const std::uint32_t seed = static_cast<std::uint32_t>(seq) * 2654435761u + 1;
        RandomInput input(seed);
        std::mt19937 lengths(seed);
        // Mostly short sequences, some long enough to clear waves and lose.
        const int length = seq % 80 == 0 ? 2500 : std::uniform_int_distribution<int>(10, 150)(lengths);

        testsupport::FixedSpawnSeeds::restart(seed);
        srand(seed);
        randomStart(game, lengths);
        LoopState state;
        std::ostringstream log;
        std::vector<SDL_Event> events;
        for (int frame = 0; frame < length && state.continuer; ++frame, ++frames) {
            std::ostringstream frameLog;
            events.clear();
            input.frameEvents(game, events, frameLog);
            if (!events.empty()) log << "\n  frame " << frame << ":" << frameLog.str();

            state.gameStart = false;
            for (const SDL_Event& e : events) handleEvent(state, game, e, nullptr);
            const double timeBefore = game.getTime();
            const double timeLoosBefore = game.getTimeLoos();
            if (!state.pause) {
                if (state.clic && game.isPlaying())
                    game.shoot(Vecteur2D(state.coord_souris_x, state.coord_souris_y));
                game.update(0.02);
            }
            // The frames drawn show any state the input can reach, mouse point included.
            if (frames % 1999 == 0) {
                testsupport::beginFrame();
                game.draw(20.0, state.coord_souris_x, state.coord_souris_y);
                glFinish();
            }

            std::string broken = brokenInvariant(game, state);
            if (broken.empty() && state.pause && (game.getTime() != timeBefore || game.getTimeLoos() != timeLoosBefore))
                broken = "the game ran while paused";
            if (!broken.empty()) {
                FAIL() << broken << " in sequence " << seq << " (seed " << seed << ") at frame " << frame
                       << "; events so far:" << log.str();
            }
            reached.paused += state.pause;
            reached.betweenWaves += game.getIsInBetwenWave();
            reached.lost += game.hasLoos();
            reached.placing += game.tourelleActivite();
            reached.withTurret += !game.getWeapons().empty();
            reached.laterWave += game.getCurrentWave() > 0;
        }
    }
    // The sequences must reach every state worth checking, or they prove little.
    EXPECT_GT(frames, 100000);
    EXPECT_GT(reached.paused, 1000);
    EXPECT_GT(reached.betweenWaves, 1000);
    EXPECT_GT(reached.lost, 1000);
    EXPECT_GT(reached.placing, 1000);
    EXPECT_GT(reached.withTurret, 1000);
    EXPECT_GT(reached.laterWave, 1000);
}

}
