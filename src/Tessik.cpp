#include "Tessik.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include <GL/gl.h>
#include <GL/glu.h>

#include "Entity/Beam.h"
#include "Entity/Ennemi.h"
#include "Entity/Weapon.h"
#include "Game/Game.h"
#include "MainLoop.h"
#include "MusicReader.h"
#include "PlatformStartUp.h"
#include "ScreenWatch.h"
#include "StartUp.h"
#include "Vecteur/Vecteur2D.h"
#include "sdlglutils.h"

namespace {

const double kStep = 0.02;  // simulated seconds a frame
const int kWindowWidth = 1024;
const int kWindowHeight = 768;  // SDL counts the mouse's y from the top, the drawing from the bottom
const int kChannels = 10;       // mixing channels, all at the same volume
const int kChannelVolume = 10;
const int kTitleMusicVolume = 12;
const int kMusicFadeInMs = 3000;  // the in-game music's fade-in on leaving the title screen

void leaveTitleScreen(Game& game, Mix_Music* musique) {
    game.setIsInTitleScreen(false);
    Mix_FadeInMusicPos(musique, -1, kMusicFadeInMs, 0.0);
}

// A left press at (x, y) in drawing coordinates: continues after a wave's report, then, unless
// the button is already held, toggles the shop's turret, places a turret or starts holding.
void leftClick(LoopState& state, Game& game, int x, int y) {
    // The time test always holds: 25 s less a countdown of at most 15 s is past the report's
    // 2 s fade-in.
    if (game.getIsInBetwenWave() && !game.isContinueToPlay() &&
        25.0 - game.getTimeBeforeNextWave() > Game::timeApearRoundMenu)
        game.setContinueToPlay(true);
    if (state.clic) return;
    state.coord_souris_x = x;
    state.coord_souris_y = y;
    if (game.aCliqueTourelle(x, y)) {
        if (!game.tourelleActivite())
            game.activeTourelle();
        else
            game.desactiveTourelle();
    } else if (game.tourelleActivite()) {
        game.poserTourelle(x, y);
        game.desactiveTourelle();
    } else {
        state.clic = true;
    }
}

// A sound the game cannot read is left out, and standard error says which and why, in words a
// player understands; with no mixer open the mixer's own message has said it already.
void reportMissingSound(const void* sound, const char* path) {
    if (sound || !Mix_QuerySpec(nullptr, nullptr, nullptr)) return;
    std::error_code error;
    const char* reason =
        std::filesystem::exists(path, error) ? "not a sound the mixer can read" : "the file is missing";
    std::fprintf(stderr, "Quolt Defense INC. plays without %s: %s\n", path, reason);
}

Mix_Chunk* loadEffect(const char* path) {
    Mix_Chunk* effect = Mix_LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1);
    reportMissingSound(effect, path);
    return effect;
}

// Music only through an open mixer: without a sound device, reading a track can crash inside
// SDL's audio conversion (seen on Windows), and nothing would play it anyway.
Mix_Music* loadMusic(const char* path) {
    if (!Mix_QuerySpec(nullptr, nullptr, nullptr)) return nullptr;
    Mix_Music* music = MusicReader::load(path);
    reportMissingSound(music, path);
    return music;
}

void drawPauseButton(GLuint texture) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4d(1, 1, 1, 1);
    drawTexturedQuad(480, 352, 544, 416);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

// Start-up: the checks that the game can be seen and has its files, the mixer, the in-game
// music and the window; the reason not to start (StartUp.h), empty when there is something to
// play on.
std::string setUp(Mix_Music*& musique) {
    PlatformStartUp::findGameFiles();
    srand(static_cast<unsigned int>(std::time(nullptr)));
    SDL_Init(SDL_INIT_VIDEO);
    Surroundings here = lookAround();
    const std::string reason = refusal(here);
    if (!reason.empty()) return reason;
    SDL_WM_SetCaption("Quolt Defense INC.", nullptr);
    setUpMixer();
    musique = loadMusic("Assets/music/Gladiators_Dubstep_RMX_v1.mp3");
    // Without a window there is no OpenGL context to draw with: no game then.
    if (SDL_SetVideoMode(kWindowWidth, kWindowHeight, 32, SDL_OPENGL)) return "";
    here.windowRefused = true;
    here.windowError = SDL_GetError();
    return refusal(here);
}

// The frame loop, from the title screen until the player quits.
void play(Game& game, Mix_Music* musique) {
    LoopState state;
    const FrameClock clock = MainLoop::clock();
    Uint32 dernierTemps = clock.ticks();
    const GLuint texture_pause = loadTexture("Assets/img/PauseButton_64.png", true);
    MainLoop::run([&] {
        const FrameOutcome outcome = runFrame(state, game, musique, texture_pause, dernierTemps, clock);
        ScreenWatch::shown(game, state.pause);
        return outcome;
    });
}

// Every way out: the sounds and the music freed, the mixer closed (each a no-op when start-up
// stopped before it), the game's GL resources freed while its context exists, SDL shut down.
void shutDown(Game* game, Mix_Music* musique) {
    freeSounds();
    Mix_FreeMusic(musique);
    Mix_CloseAudio();
    if (game) game->releaseGround();
    SDL_Quit();
}
}

void handleEvent(LoopState& state, Game& game, const SDL_Event& event, Mix_Music* musique) {
    switch (event.type) {
        case SDL_QUIT:
            state.continuer = false;
            break;
        case SDL_KEYDOWN:
            if (game.getIsInTitleScreen()) {
                leaveTitleScreen(game, musique);
                state.gameStart = true;
            }
            switch (event.key.keysym.sym) {
                case SDLK_SPACE:
                    // A key that has just left the title screen never pauses.
                    state.pause = !state.pause && !game.getIsInTitleScreen() && !state.gameStart;
                    break;
                case SDLK_ESCAPE:
                    state.continuer = false;
                    break;
                case SDLK_r:
                    game.restart();
                    state.pause = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
            state.coord_souris_x = event.motion.x;
            state.coord_souris_y = kWindowHeight - event.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (game.getIsInTitleScreen()) leaveTitleScreen(game, musique);
            if (event.button.button == SDL_BUTTON_LEFT)
                leftClick(state, game, event.button.x, kWindowHeight - event.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            state.clic = false;
            break;
        // The window was uncovered: what it showed meanwhile may have reached the ground's copy.
        case SDL_VIDEOEXPOSE:
            game.retakeGround();
            break;
        case SDL_ACTIVEEVENT:
            if (event.active.gain) game.retakeGround();
            break;
        default:
            break;
    }
}

void loadSounds() {
    Ennemi::son_explosion = loadEffect("Assets/sfx/EnnemyExplosion.wav");
    Ennemi::son_grunt = loadEffect("Assets/sfx/EnnemyGrunt.wav");
    Weapon::son_construct = loadEffect("Assets/sfx/TurretConstruction.wav");
    Weapon::son_stream = loadEffect("Assets/sfx/WaterStream.wav");
    Beam::son_splash = loadEffect("Assets/sfx/WaterSplash.wav");
    Game::son_cashregister = loadEffect("Assets/sfx/CashRegister.wav");
    Game::son_coinsound = loadEffect("Assets/sfx/CoinSound.wav");
    Game::son_pourwater = loadEffect("Assets/sfx/PourWater.wav");
    Game::son_start = loadMusic("Assets/music/QuoltDefense_TitleScreen.mp3");
    Game::son_defeat = loadEffect("Assets/music/QuoltDefense_GameOver.wav");
    Game::son_good_job = loadEffect("Assets/music/QuoltDefense_WellDone.wav");
}

void freeSounds() {
    for (Mix_Chunk** effect : {&Ennemi::son_explosion, &Ennemi::son_grunt, &Beam::son_splash,
                               &Weapon::son_stream, &Weapon::son_construct, &Game::son_cashregister,
                               &Game::son_coinsound, &Game::son_pourwater}) {
        Mix_FreeChunk(*effect);
        *effect = nullptr;
    }
    Mix_FreeMusic(Game::son_start);
    Game::son_start = nullptr;
    for (Mix_Chunk** jingle : {&Game::son_defeat, &Game::son_good_job}) {
        Mix_FreeChunk(*jingle);
        *jingle = nullptr;
    }
}

void setUpMixer() {
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) == -1) PlatformStartUp::soundless(Mix_GetError());
    Mix_AllocateChannels(kChannels);
}

void playTitleMusic() {
    Mix_PlayMusic(Game::son_start, -1);
    Mix_VolumeMusic(kTitleMusicVolume);
    for (int i = 0; i < kChannels; ++i) Mix_Volume(i, kChannelVolume);
}

FrameOutcome runFrame(LoopState& state, Game& game, Mix_Music* musique, GLuint texturePause, Uint32& dernierTemps,
                      const FrameClock& clock) {
    state.gameStart = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(state, game, event, musique);

    if (!state.pause) {
        if (state.clic && game.isPlaying()) game.shoot(Vecteur2D(state.coord_souris_x, state.coord_souris_y));
        game.update(kStep);
    }

    setUpFrame();
    game.draw(kFrameBudgetMs, state.coord_souris_x, state.coord_souris_y);
    if (state.pause) drawPauseButton(texturePause);
    glFlush();
    SDL_GL_SwapBuffers();

    // The reading is taken before the loop's wait, and the next frame measures from it.
    const FramePace pace = paceFrame(clock.ticks(), dernierTemps);
    dernierTemps = pace.reference;
    return {state.continuer, pace};
}

void setUpFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, kWindowWidth, 0.0, kWindowHeight);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

int runGame(GroundCache::Copy ground) {
    Game* game = nullptr;
    Mix_Music* musique_gladiator = nullptr;
    try {
        const std::string refused = setUp(musique_gladiator);
        if (refused.empty()) {
            game = new Game(kWindowWidth, kWindowHeight, ground);
            loadSounds();
            playTitleMusic();
            play(*game, musique_gladiator);
        }
        shutDown(game, musique_gladiator);
        delete game;
        if (!refused.empty()) {
            PlatformStartUp::tell(refused);
            return 1;
        }
    } catch (...) {
        delete game;
        std::printf("error\n");
    }
    return 0;
}

int SDL_main(int, char**) { return runGame(GroundCache::Copy::Kept); }
