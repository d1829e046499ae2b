/*
 * Runs the game: the simulation step, the waves, the generated ground, turret placement and the
 * screens. update moves the wave, the tower and the turrets, releases grunts, resolves collisions,
 * then settles the pause, a defeat or the end of the wave; draw paints the same state without
 * changing it. isInTitleScreen, isInBetwenWave and loos select the mode, and isPlaying means that
 * none of them is set. currentWave must be a valid index into m_waves, which init and startNewWave
 * ensure by adding the wave it points to.
 */
#include "Game/Game.h"

#include <chrono>
#include <cmath>
#include <random>

#include "Entity/Beam.h"
#include "Entity/Ennemi.h"
#include "Game/CollisionPass.h"
#include "openglDrawCircle.h"
#include "sdlglutils.h"
#include "utility/utility.h"

// Size of the map in cells; with 32 px cells it covers 1024 by 768 px.
const int Game::largeur = 32;
const int Game::hauteur = 24;
const double Game::largeur_case = 32.0;
const double Game::hauteur_case = 32.0;
// Fade-in, full view and fade-out of the wave-end panel, in seconds; drawRoudEnd derives its
// opacity from them.
const double Game::timeApearRoundMenu = 2.0;
const double Game::timeStayRoundMenu = 5.0;
const double Game::timeDisapearRoundMenu = 2.0;

Mix_Music* Game::son_start = nullptr;
Mix_Chunk* Game::son_good_job = nullptr;
Mix_Chunk* Game::son_defeat = nullptr;
Mix_Chunk* Game::son_cashregister = nullptr;
Mix_Chunk* Game::son_coinsound = nullptr;
Mix_Chunk* Game::son_pourwater = nullptr;

namespace {

// The rules and the layout, named once.
const int kStartingMoney = 2000;
const double kTurretReach = 300.0;    // how far a turret shoots, shown as a disc while placing one
// An int because the snapping uses %. It equals largeur_case and hauteur_case, so turrets line up
// with the ground tiles.
const int kGrid = 32;                 // a turret stands on the lower-left corner of its 32 px cell
const double kTowerClearance = 70.0;  // from a turret to the tower's centre, at least
const double kTurretSpacing = 50.0;   // from a turret to every other one, at least
// The countdown between waves, in seconds left: it runs alone down to kHoldAt, then waits
// for the click. The pure water drains into the gain from kDrainDelay after the wave's end,
// for kDrainLength, with a coin sound every kCoinSoundFrames + 1 draining frames; the gain is
// paid out when the drain ends.
const double kHoldAt = 10.0;
const double kDrainDelay = 2.0;
const double kDrainLength = 2.0;
const double kDrainStart = TIME_BETTWENN_WAVE - kDrainDelay;
const double kDrainEnd = kDrainStart - kDrainLength;
const int kCoinSoundFrames = 20;
// The bottle picture's liquid runs from row 144 (empty) to row 803 (full) of its 1024.
const double kBottleEmptyRow = 144.0;
const double kBottleFullRow = 803.0;
const double kBottleRows = 1024.0;
// The end-of-wave and defeat jingles have a channel and a volume of their own.
const int kJingleChannel = 8;
const int kJingleVolume = 50;

void playJingle(Mix_Chunk* jingle) {
    // Channel numbers start at 0 and SDL_mixer has eight by default, so channel 8 exists once more
    // have been allocated. A jingle still playing there is cut off by the next one.
    Mix_Volume(kJingleChannel, kJingleVolume);
    Mix_PlayChannelTimed(kJingleChannel, jingle, 0, -1);
}

// A picture of the interface in its own colours, from (x, y), w by h.
void drawPanel(GLuint texture, int x, int y, int w, int h) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4d(1, 1, 1, 1);
    drawTexturedQuad(x, y, x + w, y + h);
}

std::uint32_t clockNanoseconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Keeps the low 32 bits, which wrap about every 4.3 s; that is enough for a seed.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// One digit of the digit strip (ten digits side by side) as a quad of a running batch.
void digitQuad(int d, double x0, double w, double h) {
    // Digit 7 covers 0.7 to 0.8 of the strip's width.
    const double s = d / 10.0;
    glTexCoord2d(s, 0); glVertex2d(x0, 0);
    glTexCoord2d(s + 0.1, 0); glVertex2d(x0 + w, 0);
    glTexCoord2d(s + 0.1, 1); glVertex2d(x0 + w, h);
    glTexCoord2d(s, 1); glVertex2d(x0, h);
}

// Money paid per unit of pure water left after a wave.
const double argentParWater = 20.0;

}

// A replaceable function, so that another seed source can make the entry points repeatable.
std::uint32_t (*Game::spawnSeed)() = clockNanoseconds;

Game::Game(const double& width, const double& heigth, GroundCache::Copy ground)
    : temps_son(0), m_texture_sol(0), m_groundCache(largeur * largeur_case, hauteur * hauteur_case, ground),
      m_tower(Vecteur2D(512.0, 352.0)), x_onglet(0), y_onglet(0), w_onglet(50), h_onglet(50), x_shop(896), y_shop(412),
      w_shop(128), h_shop(256), shop_active(false), m_texture_shop(0), x_tourelle(960), y_tourelle(563), w_tourelle(64),
      h_tourelle(64), tourelle_active(false), m_texture_tourelle(0), x_bouteille(0), y_bouteille(0), w_bouteille(64),
      h_bouteille(512), m_texture_bouteille(0), m_texture_bouteille_eau(0), x_argent(844), y_argent(668), w_argent(170),
      h_argent(85), m_texture_argent_fond(0), m_texture_argent(0), m_texture_dollar(0), m_texture_welldone(0),
      m_texture_Piechart_water(0), m_texture_Piechart_evil(0), m_texture_Piechart_skin(0), m_texture_Title_screen(0),
      m_texture_loos_screen(0), m_texture_wave(0), time(0.0), argentGain(0.0), waterDepart(0.0), finalWaterLeft(false),
      currentWave(0), isInTitleScreen(true), isInBetwenWave(false), timeBeforeNextWave(0.0), argent(kStartingMoney),
      loos(false), width(width), heigth(heigth), posYWelldone(0.0f), timeLoos(0.0), continueToPlay(true) {
    m_texture_tourelle = loadTexture("Assets/img/TurretIcon_64.png", true);
    m_texture_sol = loadTexture("Assets/img/tileSet_v2_32x32.png", true);
    m_texture_shop = loadTexture("Assets/img/WeaponPanel_128x256.png", true);
    m_texture_bouteille = loadTexture("Assets/img/BottleGauge_128x1024.png", true);
    m_texture_bouteille_eau = loadTexture("Assets/img/BottleContent_128x1024.png", true);
    m_texture_argent_fond = loadTexture("Assets/img/MoneyPanel_512x256.png", true);
    m_texture_argent = loadTexture("Assets/img/Numbers_320x64.png", true);
    m_texture_dollar = loadTexture("Assets/img/DollarSign_64.png", true);
    m_texture_welldone = loadTexture("Assets/img/EndRoundPanel_1024.png", true);
    m_texture_Piechart_water = loadTexture("Assets/img/BlueCircle_512.png", true);
    m_texture_Piechart_evil = loadTexture("Assets/img/RedCircle_512.png", true);
    m_texture_Piechart_skin = loadTexture("Assets/img/SkinCircle_512.png", true);
    m_texture_Title_screen = loadTexture("Assets/img/TitleScreen.jpg", true);
    m_texture_loos_screen = loadTexture("Assets/img/PressRToRestart_1024x256.png", true);
    m_texture_wave = loadTexture("Assets/img/WavePanel_512x256.png", true);

    for (int i = 0; i < 32; ++i) m_grille.emplace_back(32, nullptr);
    // creation_sol marks each cell 0 or 1, and lisser turns the marks into the tile numbers that
    // drawTiles reads.
    m_sol = lisser(creation_sol());
    init();
}

// These are the copies made by addWeapon; a turret frees its own beams in its destructor.
Game::~Game() { deletePointerInVector(weapons); }

void Game::init() {
    // m_waves must be empty at this point, so that this wave of one grunt lands at index 0, where
    // currentWave starts.
    Wave first(1.0);
    first.addEnnemi(standardGrunt(), 1);
    m_waves.push_back(first);
}

void Game::restart() {
    argent = kStartingMoney;
    // m_waves stays empty from here until init() at the end, so nothing in between may index it
    // with currentWave.
    m_waves.clear();
    deletePointerInVector(weapons);
    // Empties the list so that no deleted turret can be reached through it.
    weapons.clear();
    currentWave = 0;
    loos = false;
    time = 0;
    timeLoos = 0;
    continueToPlay = false;
    tourelle_active = false;
    isInTitleScreen = true;
    isInBetwenWave = false;
    shop_active = false;
    posYWelldone = 0;
    argentGain = 0;
    waterDepart = 0;
    finalWaterLeft = false;
    m_tower.removePollution();
    m_tower.refil(m_tower.getCapacity());
    init();
}

bool Game::isPlaying() const { return !hasLoos() && !isInBetwenWave && !isInTitleScreen; }
bool Game::hasLoos() const { return loos; }
bool Game::getIsInTitleScreen() const { return isInTitleScreen; }
void Game::setIsInTitleScreen(bool value) { isInTitleScreen = value; }
bool Game::getIsInBetwenWave() const { return isInBetwenWave; }
double Game::getTimeBeforeNextWave() const { return timeBeforeNextWave; }
bool Game::isContinueToPlay() const { return continueToPlay; }
void Game::setContinueToPlay(bool value) { continueToPlay = value; }
bool Game::tourelleActivite() const { return tourelle_active; }
void Game::activeTourelle() { tourelle_active = true; }
void Game::desactiveTourelle() { tourelle_active = false; }
const Tower& Game::getTower() const { return m_tower; }
int Game::getArgent() const { return argent; }
double Game::getArgentGain() const { return argentGain; }
double Game::getWaterDepart() const { return waterDepart; }
double Game::getTime() const { return time; }
double Game::getTimeLoos() const { return timeLoos; }
std::size_t Game::getCurrentWave() const { return currentWave; }
const std::vector<Wave>& Game::getWaves() const { return m_waves; }
const std::vector<Weapon*>& Game::getWeapons() const { return weapons; }
const std::vector<std::vector<int>>& Game::getSol() const { return m_sol; }

// ---------------------------------------------------------------- simulation

void Game::update(const double& dt) {
    m_waves[currentWave].update(dt, *this);
    m_tower.update(dt, *this);
    // Turrets go before collisionPass because their update deletes finished beams, and the pass
    // collects raw pointers to the beams that remain.
    for (Weapon* w : weapons) w->update(dt, *this);
    // Grunts are released after the wave's own update, so a new one is still at its entry point
    // when this frame's collisions are tested.
    spawnStep();
    collisionPass();
    if (isInBetwenWave) betweenWaves(dt);

    // Less than one unit of pure water is a defeat, except in the first second of a wave. The loos
    // test keeps the jingle from starting again on later frames.
    if (m_tower.getPureWaterLeft() < 1.0 && !isInBetwenWave && time > 1.0 && !loos) {
        loos = true;
        playJingle(son_defeat);
    }
    // Tested after the defeat, so a frame that meets both conditions counts as lost.
    if (m_waves[currentWave].isFinish() && !isInBetwenWave && !hasLoos()) {
        isInBetwenWave = true;
        continueToPlay = false;
        playJingle(son_good_job);
        // The drain works from this starting amount: later frames compute from it how much should
        // be left.
        waterDepart = m_tower.getPureWaterLeft();
        argentGain = 0.0;
        timeBeforeNextWave = TIME_BETTWENN_WAVE;
    }

    // Wave time stops at a defeat, and timeLoos then drives the fade-in of the defeat screen.
    if (loos)
        timeLoos += dt;
    else
        time += dt;
}

void Game::betweenWaves(const double& dt) {
    // Without the click, the countdown stops in the first frame that brings it to 10 s or below.
    if (continueToPlay || timeBeforeNextWave > kHoldAt) timeBeforeNextWave -= dt;

    // The refill uses the full capacity, so the next wave starts with clean water however much was
    // drained. finalWaterLeft is cleared to allow one payout in the next pause.
    if (timeBeforeNextWave <= 0.0) {
        isInBetwenWave = false;
        m_tower.removePollution();
        m_tower.refil(m_tower.getCapacity());
        finalWaterLeft = false;
        startNewWave();
    }

    // From 13 s down to 11 s the pure water drains linearly into the gain.
    const double t = timeBeforeNextWave;
    if (kDrainEnd < t && t < kDrainStart) {
        // At 12 s left, one of the two draining seconds has passed and ratioWater is 0.5: from 60
        // units, 30 should remain. The 30 removed by then have added 600 to the gain, whatever the
        // frame rate.
        const double ratioWater = 1 - ((TIME_BETTWENN_WAVE - t) - kDrainDelay) / kDrainLength;
        const double wateToLeav = waterDepart * ratioWater;
        const double diffWater = m_tower.getPureWaterLeft() - wateToLeav;
        // When the tower already holds no more than the target, diffWater is 0 or less, and
        // nothing is taken or paid.
        if (diffWater > 0 && wateToLeav >= 0 && m_tower.canRemoveWater(diffWater)) {
            argentGain += diffWater * argentParWater;
            temps_son += 1;
            if (temps_son > kCoinSoundFrames) {
                Mix_PlayChannelTimed(-1, son_coinsound, 0, -1);
                Mix_PlayChannelTimed(-1, son_pourwater, 0, -1);
                temps_son = 0;
            }
            m_tower.removeWater(diffWater);
        }
    }

    // Pays for the water that the last draining frame left, once per pause. In the frame that
    // starts a wave, finalWaterLeft has just been cleared and the countdown is below kDrainEnd;
    // without the isInBetwenWave test the gain would be paid a second time.
    if (timeBeforeNextWave < kDrainEnd && !finalWaterLeft && isInBetwenWave) {
        finalWaterLeft = true;
        argentGain += m_tower.getPureWaterLeft() * argentParWater;
        // The cast drops the fraction of the new total.
        argent = static_cast<int>(argent + argentGain);
        Mix_PlayChannelTimed(-1, son_cashregister, 0, -1);
    }
}

// Every pair is found before any is dispatched: a collision never changes what else touches.
void Game::collisionPass() {
    std::vector<CollisionPass::Entry> collisions;
    const std::size_t firstGrunt = gatherCollisions(collisions);
    collisionFinder.findTouching(collisions, firstGrunt);
    // findTouching puts a touching pair in both lists, so each side gets its own collide call with
    // the other as argument.
    for (auto& entry : collisions)
        for (Entity* other : entry.getSecond()) entry.getFirst()->collide(other);
}

// The frame's list: the tower, each turret followed by its beams, then the current wave's
// grunts; returns where the grunts start.
std::size_t Game::gatherCollisions(std::vector<CollisionPass::Entry>& collisions) {
    const std::vector<Entity*> none;
    collisions.emplace_back(&m_tower, none);
    for (Weapon* w : weapons) {
        collisions.emplace_back(w, none);
        for (Beam* b : w->getBeams()) collisions.emplace_back(b, none);
    }
    const std::size_t firstGrunt = collisions.size();
    // These are addresses inside the wave's own container, good for this frame's pass; the next
    // frame builds a new list.
    for (Ennemi& e : m_waves[currentWave].getEnnemisInGame()) collisions.emplace_back(&e, none);
    return firstGrunt;
}

void Game::shoot(const Vecteur2D& target) {
    if (!isPlaying()) return;
    // Turrets are asked in list order and decide for themselves. They share one tower, so the
    // earlier ones get the last of the water.
    for (Weapon* w : weapons) w->shoot(target, m_tower);
}

// Both overloads store a copy that the game owns and deletes; the caller keeps its own turret.
void Game::addWeapon(const Weapon& weapon) { weapons.push_back(weapon.copy()); }

void Game::addWeapon(Weapon* weapon) { weapons.push_back(weapon->copy()); }

// ---------------------------------------------------------------- waves

void Game::startNewWave() {
    // spawnStep measures the releases from the start of the wave, so the clock must restart with
    // it.
    time = 0.0;
    currentWave += 1;
    // Adds a wave when none is stored at the new index. Index 1 gets 3 grunts, index 2 gets 6.
    if (m_waves.size() == currentWave) {
        Wave next(1.0);
        next.addEnnemi(standardGrunt(), static_cast<unsigned int>(currentWave * 3));
        m_waves.push_back(next);
    }
}

Vecteur2D Game::spawnEnnemi() const {
    // A fresh generator per grunt, seeded from the clock.
    std::minstd_rand0 generator(spawnSeed());
    std::uniform_real_distribution<double> distribution(0.0, 2 * width + 2 * heigth);
    return entryPoint(distribution(generator));
}

Vecteur2D Game::entryPoint(const double& p) const {
    if (p < width) return Vecteur2D(-30.0, p);
    if (p < width + heigth) return Vecteur2D(p - width, heigth + 30.0);
    if (p < 2 * width + heigth) return Vecteur2D(width + 30.0, p - width - heigth);
    return Vecteur2D(p - 2 * width - heigth, -30.0);
}

void Game::spawnStep() {
    Wave& wave = m_waves[currentWave];
    // With a spacing of 0 the whole wave is due at once. Otherwise, at time 3.4 with a spacing of
    // 1.0, due is 3, and the first grunt comes after one second.
    std::size_t due = wave.getEnnmisNumber();
    if (wave.getTimeDiffBetwenSpawn() != 0.0)
        due = static_cast<std::size_t>(time / wave.getTimeDiffBetwenSpawn());
    const std::size_t released = wave.getEnnemisInGame().size();
    // isPlaying holds the release back on the title screen, in the pause and after a defeat. due
    // keeps growing with time, so the wave's size is a second limit.
    if (released < due && released < wave.getEnnmisNumber() && isPlaying()) {
        // Released from the clock: a late start lets every overdue grunt in at once.
        for (std::size_t i = released; i < due && i < wave.getEnnmisNumber(); ++i)
            wave.spawnEnnemi(spawnEnnemi());
    }
}

// ---------------------------------------------------------------- terrain

std::vector<std::vector<int>> creation_sol() {
    std::vector<std::vector<int>> map(static_cast<std::size_t>(Game::largeur),
                                      std::vector<int>(static_cast<std::size_t>(Game::hauteur), 0));
    // Four corner areas and the middle (16, 12), each kept about 60 times in 100. For a given
    // srand seed the map depends on the order of the rand() calls, so moving or adding one changes
    // it.
    for (int group = 0; group < 5; ++group) {
        if (rand() % 100 >= 60) continue;
        int px = 16;
        int py = 12;
        switch (group) {
            case 0: px = rand() % 10; py = rand() % 8; break;
            // px runs from 25 to 32 and can lie past the last column, 31; creerTache clips what
            // falls outside.
            case 1: px = 32 - rand() % 8; py = rand() % 6; break;
            case 2: px = rand() % 10; py = 24 - rand() % 8; break;
            case 3: px = 32 - rand() % 8; py = 24 - rand() % 6; break;
            default: break;
        }
        for (int disc = 0; disc < 2; ++disc) {
            // The radius runs from 2 to 3 in ninths, and each disc's centre moves by up to one
            // cell per axis, so the pair forms an uneven patch.
            const double r = (rand() % 10) / 9.0 + 2.0;
            const int y = py + rand() % 3 - 1;
            const int x = px + rand() % 3 - 1;
            creerTache(x, y, r, map);
        }
    }
    return map;
}

void creerTache(const int& x, const int& y, const double& r, std::vector<std::vector<int>>& tab_sol) {
    // Scans the square around the disc and tests the bounds before the write, so a disc may hang
    // over the edge. With r = 2, the cell two to the right is in (4 <= 4), while two right and one
    // up is out (5 > 4).
    for (int i = static_cast<int>(x - r); i <= x + r; ++i)
        for (int j = static_cast<int>(y - r); j <= y + r; ++j)
            if (i >= 0 && i < Game::largeur && j >= 0 && j < Game::hauteur &&
                r * r >= double((i - x) * (i - x) + (j - y) * (j - y)))
                tab_sol[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = 1;
}

std::vector<std::vector<int>> lisser(const std::vector<std::vector<int>>& tab_sol) {
    const int w = static_cast<int>(tab_sol.size());
    // A place outside the map counts as unmarked, so border cells need no case of their own.
    auto spot = [&](int x, int y) {
        if (x < 0 || x >= w || y < 0 || y >= static_cast<int>(tab_sol[static_cast<std::size_t>(x)].size())) return '0';
        return tab_sol[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] == 1 ? '1' : '0';
    };
    // Tiles go into a copy while neighbours are read from tab_sol; written in place, a tile number
    // of 1 would be taken for a mark by the cells that follow.
    std::vector<std::vector<int>> result = tab_sol;
    for (int x = 0; x < w; ++x) {
        const int h = static_cast<int>(tab_sol[static_cast<std::size_t>(x)].size());
        for (int y = 0; y < h; ++y) {
            // The order is right, up, left, down: a cell whose one marked side is above it has the
            // code 0100 and gets tile 7.
            const std::string code{spot(x + 1, y), spot(x, y + 1), spot(x - 1, y), spot(x, y - 1)};
            const char ne = spot(x + 1, y + 1), nw = spot(x - 1, y + 1);
            const char sw = spot(x - 1, y - 1), se = spot(x + 1, y - 1);
            int tile;
            // The first match wins. A diagonal counts in two cases: when the four sides are
            // unmarked, and when it lies between the two marked sides. A code without a branch,
            // such as 0111, gets tile 13.
            if (tab_sol[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] != 0) tile = 4;
            else if (se == '1' && code == "0000") tile = 0;
            else if (code == "0001") tile = 1;
            else if (sw == '1' && code == "0000") tile = 2;
            else if (code == "1000") tile = 3;
            else if (code == "1111") tile = 4;
            else if (code == "0010") tile = 5;
            else if (ne == '1' && code == "0000") tile = 6;
            else if (code == "0100") tile = 7;
            else if (nw == '1' && code == "0000") tile = 8;
            else if (nw == '1' && code == "0110") tile = 9;
            else if (ne == '1' && code == "1100") tile = 11;
            else if (code == "0000") tile = 13;
            else if (sw == '1' && code == "0011") tile = 15;
            else if (se == '1' && code == "1001") tile = 17;
            else tile = 13;
            result[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = tile;
        }
    }
    return result;
}

void Game::drawSol(const double&) const {
    // drawKept tells whether it has drawn the ground. If not, the tiles are drawn one by one and
    // kept at once, before the tower and the rest are painted over them.
    if (!m_groundCache.drawKept(m_sol, m_texture_sol)) {
        drawTiles();
        m_groundCache.keep(m_sol, m_texture_sol);
    }
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Game::retakeGround() { m_groundCache.retake(); }

void Game::releaseGround() { m_groundCache.release(); }

void Game::drawTiles() const {
    // Insets the texture coordinates, so that filtering at a tile's edge does not blend in its
    // neighbour on the sheet.
    const double d = 0.01;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_texture_sol);
    glBegin(GL_QUADS);
    for (int x = 0; x < largeur; ++x) {
        for (int y = 0; y < hauteur; ++y) {
            const int k = m_sol[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            const double s0 = (k % 3) / 3.0;
            // The sheet has 3 columns and 6 rows, numbered from the top left. Tile 7 is column 1,
            // row 2: s0 = 1/3 and t0 = 1 - 6/18 - 1/6 = 1/2.
            const double t0 = 1.0 - (k - k % 3) / 18.0 - 1.0 / 6.0;
            const double x0 = largeur_case * x, y0 = hauteur_case * y;
            glTexCoord2d(s0 + d, t0 + d); glVertex2d(x0, y0);
            glTexCoord2d(s0 + d, t0 + 1.0 / 6.0 - d); glVertex2d(x0, y0 + hauteur_case);
            glTexCoord2d(s0 + 1.0 / 3.0 - d, t0 + 1.0 / 6.0 - d); glVertex2d(x0 + largeur_case, y0 + hauteur_case);
            glTexCoord2d(s0 + 1.0 / 3.0 - d, t0 + d); glVertex2d(x0 + largeur_case, y0);
        }
    }
    glEnd();
}

// ---------------------------------------------------------------- interface

bool Game::aCliqueTourelle(const int& x, const int& y) {
    // The lower y edge is left out and the other three edges count: x from 960 to 1024, y from 564
    // to 627.
    return x_tourelle <= x && x <= x_tourelle + w_tourelle && y_tourelle < y && y <= y_tourelle + h_tourelle;
}

bool Game::aCliqueOnglet(const int& x, const int& y) {
    return x_onglet <= x && x <= x_onglet + w_onglet && y_onglet < y && y <= y_onglet + h_onglet;
}

void Game::drawGUI(const double& dt, const int&, const int&) const {
    glEnable(GL_TEXTURE_2D);
    drawPanel(m_texture_shop, x_shop, y_shop, w_shop, h_shop);
    drawPanel(m_texture_tourelle, x_tourelle, y_tourelle, w_tourelle, h_tourelle);

    // The content image is cut at the level, not squeezed.
    auto liquid = [this](double level) {
        drawTexturedQuad(x_bouteille, y_bouteille, x_bouteille + w_bouteille,
                         y_bouteille + h_bouteille * level / kBottleRows, 0, 0, 1, level / kBottleRows);
    };
    // A half-full tower gives 144 + 659 * 0.5 = 473.5 rows, which is 236.75 px on the 512 px high
    // bottle.
    const double level =
        kBottleEmptyRow + (kBottleFullRow - kBottleEmptyRow) * (m_tower.getWater() / m_tower.getCapacity());
    glColor4d(0, 0, 1, 1);
    glBindTexture(GL_TEXTURE_2D, m_texture_bouteille_eau);
    liquid(level);

    // An empty tower has a 0/0 pollution ratio: it shows no red.
    double ratio = m_tower.getRatio();
    if (std::isnan(ratio)) ratio = 0;
    glColor4d(1, 0, 0, 1);
    // Painted over the blue from the same bottom. With a level of 473.5 and a ratio of 0.25 the
    // red ends near row 226, and at a ratio of 1 it covers the blue exactly.
    liquid(kBottleEmptyRow + (level - kBottleEmptyRow) * ratio);

    // The bottle comes after both liquids so that its picture lies over them.
    drawPanel(m_texture_bouteille, x_bouteille, y_bouteille, w_bouteille, h_bouteille);
    drawPanel(m_texture_argent_fond, x_argent, y_argent, w_argent, h_argent);

    afficherArgent(dt);

    glColor4d(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void Game::drawNumber(const double& value) const {
    const double f = 2.4;
    const double w = 32.0 / f;
    const double h = 64.0 / f;
    // Texturing must be on and the digit strip bound by the caller. The fraction is dropped and
    // the last six digits are shown with leading zeros, so 2000 reads 002000. The value must not
    // be negative, as the remainder selects the digit.
    long long arg = static_cast<long long>(value);

    glPushMatrix();
    glTranslated(964.0, 698.0, 0.0);
    glBegin(GL_QUADS);
    for (int i = 0; i < 6; ++i) {
        const long long d = arg % 10;
        arg = (arg - d) / 10;
        digitQuad(static_cast<int>(d), -i * w, w, h);
    }
    glEnd();
    // A texture cannot be bound between glBegin and glEnd, so the dollar sign follows the digits.
    // It is two digits wide, ends where the leftmost digit begins, and its texture stays bound on
    // return.
    glBindTexture(GL_TEXTURE_2D, m_texture_dollar);
    drawTexturedQuad(-7 * w, 0, -7 * w + 64.0 / f, h);
    glPopMatrix();
}

void Game::afficherArgent(const double&) const {
    glEnable(GL_TEXTURE_2D);
    glColor4d(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, m_texture_argent);
    drawNumber(argent);
    glColor4d(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void Game::afficherArgentGain(const double&) const {
    // Drawn in the caller's colour: the wave-end panel fades it with everything else.
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_texture_argent);
    drawNumber(argentGain);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void Game::dessinerTourelleGrisee(const int& x, const int& y) const {
    // The same snapping as in poserTourelle, so the preview stands where the turret would. x = 500
    // gives cx = 480, and the picture runs from 448 to 512.
    const int cx = x - x % kGrid;
    const int cy = y - y % kGrid;
    const double t = 2.0;
    const double px = cx - t * kGrid / 2;
    const double py = cy - t * kGrid / 2;

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_texture_tourelle);
    glColor4d(1, 1, 1, 0.4);
    drawTexturedQuad(px, py, px + 64, py + 64);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);

    openglDrawCircle(Vecteur2D(px + 32, py + 32), kTurretReach, 40);
    glColor4d(1, 1, 1, 1);
}

// After the place come health, speed, pollution, width and height. They are all doubles, so a
// swapped pair still compiles.
Ennemi standardGrunt(const Vecteur2D& at) { return Ennemi(at, 100.0, 10.0, 10.0, 20.0, 20.0, "test Dummy 1"); }

Weapon standardTurret(const Vecteur2D& at) {
    // One shot costs 1 unit of water and 1 s of cooldown. kTurretReach is passed twice, as the
    // turret's radius and as beamRadius.
    return Weapon(at, "", 1.0, kTurretReach, kTurretReach, 50.0, 1.0, 10.0, 10.0, 80.0);
}

void Game::poserTourelle(const int& x, const int& y) {
    const Vecteur2D weaponPlace(x - x % kGrid, y - y % kGrid);
    // The tower at (512, 352) is on the grid too: an offset of (64, 0) is refused at 64 px, while
    // (64, 32) passes at about 71.6.
    bool conflict = weaponPlace.distance(m_tower.getPos()) < kTowerClearance;
    // The next cell (32 px) and the diagonal one (about 45.3 px) are too close; two cells along a
    // row or column (64 px) is enough.
    for (const Weapon* w : weapons)
        if (weaponPlace.distance(w->getPos()) < kTurretSpacing) conflict = true;

    // A balance equal to the price is enough, so the starting 2000 buys two turrets.
    if (!conflict && argent - Weapon::price >= 0) {
        addWeapon(standardTurret(weaponPlace));
        argent -= Weapon::price;
        Mix_PlayChannelTimed(-1, Weapon::son_construct, 0, -1);
    }
}

// ---------------------------------------------------------------- screens

void Game::draw(const double& dt, const double& x, const double& y) const {
    if (isInTitleScreen) {
        drawTitleScreen();
        return;
    }
    // Later calls paint over earlier ones, so the order runs from the ground to the interface and
    // the end screens.
    drawSol(dt);
    m_tower.draw(dt);
    m_waves[currentWave].draw(dt);
    if (tourelleActivite()) dessinerTourelleGrisee(static_cast<int>(x), static_cast<int>(y));
    const Vecteur2D mouse(x, y);
    for (const Weapon* w : weapons) {
        w->draw(dt);
        if (w->getPos().distance(mouse) < 40.0 && isPlaying()) openglDrawCircle(w->getPos(), w->getRadius(), 40);
    }
    drawGUI(dt, static_cast<int>(x), static_cast<int>(y));
    if (hasLoos())
        drawLoosScreen();
    else if (isInBetwenWave)
        drawRoudEnd(dt, x, y);
}

void Game::drawTitleScreen() const {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_texture_Title_screen);
    drawTexturedQuad(0, 0, width, heigth);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void Game::drawWavePanel() const {
    // Texturing and colour are left to the caller, so the panel fades together with the screen it
    // belongs to.
    glPushMatrix();
    glTranslated(150, 500, 0);
    glBindTexture(GL_TEXTURE_2D, m_texture_wave);
    drawTexturedQuad(0, 0, 512, 256);

    glBindTexture(GL_TEXTURE_2D, m_texture_argent);
    glPushMatrix();
    glTranslated(500, 45, 0);
    glScaled(2, 2, 0);
    // Waves count from 0 in the code and from 1 on screen. Two digits are drawn from the right:
    // index 6 shows 07, and hundreds are dropped.
    std::size_t n = currentWave + 1;
    glBegin(GL_QUADS);
    for (int i = 0; i < 2; ++i) {
        const std::size_t d = n % 10;
        n = (n - d) / 10;
        digitQuad(static_cast<int>(d), -32.0 * i, 32, 64);
    }
    glEnd();
    glPopMatrix();
    glPopMatrix();
}

void Game::drawLoosScreen() const {
    glEnable(GL_TEXTURE_2D);
    // Fades in over 10 s: the opacity is 0.25 after 2.5 s. OpenGL clamps values above 1.
    glColor4d(1, 1, 1, timeLoos / 10.0);
    glBindTexture(GL_TEXTURE_2D, m_texture_loos_screen);
    drawTexturedQuad(0, 256, width, 512);
    drawWavePanel();
    glColor4d(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void Game::drawRoudEnd(const double& dt, const double&, const double&) const {
    // Seconds since the wave ended: opacity is 0.5 at 1 s, 1 from 2 to 7 s and 0.5 again at 8 s.
    // The countdown holds about 5 s in, so the panel stays fully visible while it waits for the
    // click.
    const double e = TIME_BETTWENN_WAVE - timeBeforeNextWave;
    double alpha = 1.0;
    if (e < timeApearRoundMenu)
        alpha = e / timeApearRoundMenu;
    else if (e >= timeApearRoundMenu + timeStayRoundMenu)
        alpha = 1.0 - (e - timeApearRoundMenu - timeStayRoundMenu) / timeDisapearRoundMenu;

    glEnable(GL_TEXTURE_2D);
    glColor4d(1, 1, 1, alpha);
    glBindTexture(GL_TEXTURE_2D, m_texture_welldone);
    drawTexturedQuad(0, 0, width, heigth, 0, 0.125, 1, 0.875);

    // The water kept against the pollution, as two slices of one disc; the slices
    // meet on a whole step of the 40-step rim.
    const double pollution = m_tower.getPollution();
    // Uses the water at the wave's end, not the current amount, which drains while the chart is
    // shown. With 60 pure and 20 polluted units the ratio is 0.25, so the polluted slice takes 10
    // of the 40 steps.
    const double total = waterDepart + pollution;
    const double ratio = total == 0 ? 0 : pollution / total;
    auto rimPoint = [](double cx, double cy, int i) {
        const double a = 2 * M_PI * i / 40;
        glTexCoord2d((std::cos(a) + 1) / 2, (std::sin(a) + 1) / 2);
        glVertex2d(cx + 50.0 * std::cos(a), cy + 50.0 * std::sin(a));
    };
    auto fan = [&](GLuint texture, double cx, double cy, int first, double last) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glBegin(GL_TRIANGLE_FAN);
        glTexCoord2d(0.5, 0.5);
        glVertex2d(cx, cy);
        // last may be fractional: at 10.7 the polluted slice stops at step 10, the same step that
        // the int cast below gives the water slice as its start.
        for (int i = first; i <= last; ++i) rimPoint(cx, cy, i);
        glEnd();
    };
    fan(m_texture_Piechart_evil, 745.0, 376.0, 0, ratio * 40);
    fan(m_texture_Piechart_water, 745.0, 376.0, static_cast<int>(ratio * 40), 40);
    // The frame disc is drawn whole: its picture is a glass sheen over the chart.
    fan(m_texture_Piechart_skin, 765.0, 381.0, 0, 40);

    glPushMatrix();
    // The scale also doubles the shift, so the number's origin goes from (964, 698) to 2 * (964 -
    // 670, 698 - 550) = (588, 296).
    glScaled(2, 2, 1);
    glTranslated(-670, -550, 0);
    afficherArgentGain(dt);
    glPopMatrix();

    // afficherArgentGain has turned texturing off, and drawWavePanel needs it on. The faded colour
    // is still set.
    glEnable(GL_TEXTURE_2D);
    drawWavePanel();
    glColor4d(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}
