#ifndef GAME_GAME_H
#define GAME_GAME_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include <GL/gl.h>
#include <SDL_mixer.h>

#include "Entity/Tower.h"
#include "Entity/Weapon.h"
#include "Game/CollisionPass.h"
#include "Game/GroundCache.h"
#include "Vecteur/Vecteur2D.h"
#include "Wave/Wave.h"

class Entity;

// Length in seconds of the countdown between two waves.
const double TIME_BETTWENN_WAVE = 15.0;

// The ground map generation: a 0/1 spot map, one spot painted into it, and the
// smoothing into tile indices of the ground atlas. Maps are stored column by column.
std::vector<std::vector<int>> creation_sol();
void creerTache(const int& x, const int& y, const double& r, std::vector<std::vector<int>>& tab_sol);
std::vector<std::vector<int>> lisser(const std::vector<std::vector<int>>& tab_sol);

// The grunt every wave sends (health 100, speed 10, pollution 10, 20 x 20, "test Dummy 1")
// and the turret the shop sells (reach 300, 50 damage a shot, one shot a second), at `at`.
Ennemi standardGrunt(const Vecteur2D& at = Vecteur2D(0.0));
Weapon standardTurret(const Vecteur2D& at);

// The one running game: map, tower, waves, turrets, money and which screen is shown.
class Game {
public:
    // `ground` says whether the drawn ground is kept as a copy of the screen (GroundCache).
    Game(const double& width, const double& heigth, GroundCache::Copy ground = GroundCache::Copy::Kept);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    virtual ~Game();

    void restart();

    // Screen state.
    bool isPlaying() const;
    bool hasLoos() const;
    bool getIsInTitleScreen() const;
    void setIsInTitleScreen(bool value);
    bool getIsInBetwenWave() const;
    double getTimeBeforeNextWave() const;
    bool isContinueToPlay() const;
    void setContinueToPlay(bool value);
    bool tourelleActivite() const;
    void activeTourelle();
    void desactiveTourelle();
    const Tower& getTower() const;

    // Read access for the statistics, tests and benchmarks.
    int getArgent() const;
    double getArgentGain() const;
    double getWaterDepart() const;
    double getTime() const;
    double getTimeLoos() const;
    std::size_t getCurrentWave() const;
    const std::vector<Wave>& getWaves() const;
    const std::vector<Weapon*>& getWeapons() const;
    const std::vector<std::vector<int>>& getSol() const;

    // Simulation.
    void update(const double& dt);
    void shoot(const Vecteur2D& target);
    void addWeapon(const Weapon& weapon);
    void addWeapon(Weapon* weapon);
    void startNewWave();

    // Interface and placement.
    bool aCliqueOnglet(const int& x, const int& y);
    bool aCliqueTourelle(const int& x, const int& y);
    void poserTourelle(const int& x, const int& y);

    // Drawing.
    void draw(const double& dt, const double& x, const double& y) const;
    void drawTitleScreen() const;
    void drawSol(const double& dt) const;
    void drawGUI(const double& dt, const int& x, const int& y) const;
    void afficherArgent(const double& dt) const;
    void afficherArgentGain(const double& dt) const;
    void dessinerTourelleGrisee(const int& x, const int& y) const;
    // The window was exposed or activated: the next frame draws the ground's tiles again and
    // keeps a fresh copy of them.
    void retakeGround();
    // Frees the ground's copy while the OpenGL context still exists (before SDL_Quit); the
    // tiles are drawn from then on.
    void releaseGround();

    static const int largeur;
    static const int hauteur;
    static const double largeur_case;
    static const double hauteur_case;
    static const double timeApearRoundMenu;
    static const double timeStayRoundMenu;
    static const double timeDisapearRoundMenu;

    static Mix_Music* son_start;
    static Mix_Chunk* son_good_job;
    static Mix_Chunk* son_defeat;
    static Mix_Chunk* son_cashregister;
    static Mix_Chunk* son_coinsound;
    static Mix_Chunk* son_pourwater;

    // Where a grunt's entry point takes its seed: the clock's nanoseconds by default;
    // a replay sets its own source to make the entry points repeatable.
    static std::uint32_t (*spawnSeed)();

    // The entry point at distance p along the rectangle 30 px outside the window.
    Vecteur2D entryPoint(const double& p) const;

private:
    friend class GameProbe;  // tests and benchmarks set up states through it

    void init();
    Vecteur2D spawnEnnemi() const;
    void spawnStep();
    void collisionPass();
    std::size_t gatherCollisions(std::vector<CollisionPass::Entry>& collisions);
    void betweenWaves(const double& dt);
    void drawLoosScreen() const;
    void drawRoudEnd(const double& dt, const double& x, const double& y) const;
    void drawWavePanel() const;
    void drawNumber(const double& value) const;
    void drawTiles() const;

    int temps_son;
    CollisionPass collisionFinder;
    GLuint m_texture_sol;
    std::vector<std::vector<Entity*>> m_grille;
    std::vector<std::vector<int>> m_sol;
    mutable GroundCache m_groundCache;  // drawing keeps a copy of the drawn map
    Tower m_tower;
    std::vector<Wave> m_waves;
    int x_onglet, y_onglet;
    int w_onglet, h_onglet;
    int x_shop, y_shop;
    int w_shop, h_shop;
    bool shop_active;
    GLuint m_texture_shop;
    int x_tourelle, y_tourelle;
    int w_tourelle, h_tourelle;
    bool tourelle_active;
    GLuint m_texture_tourelle;
    int x_bouteille, y_bouteille;
    int w_bouteille, h_bouteille;
    GLuint m_texture_bouteille;
    GLuint m_texture_bouteille_eau;
    int x_argent, y_argent;
    int w_argent, h_argent;
    GLuint m_texture_argent_fond;
    GLuint m_texture_argent;
    GLuint m_texture_dollar;
    GLuint m_texture_welldone;
    GLuint m_texture_Piechart_water;
    GLuint m_texture_Piechart_evil;
    GLuint m_texture_Piechart_skin;
    GLuint m_texture_Title_screen;
    GLuint m_texture_loos_screen;
    GLuint m_texture_wave;
    double time;
    double argentGain;
    double waterDepart;
    bool finalWaterLeft;
    std::vector<Weapon*> weapons;
    std::size_t currentWave;
    bool isInTitleScreen;
    bool isInBetwenWave;
    double timeBeforeNextWave;
    int argent;
    bool loos;
    const double width;
    const double heigth;
    float posYWelldone;
    double timeLoos;
    bool continueToPlay;
};

#endif
