#include "Tessik.h"

#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>

#include <GL/gl.h>
#include <GL/glu.h>

#include "Entity/Beam.h"
#include "Entity/Ennemi.h"
#include "Entity/Weapon.h"
#include "Game/Game.h"
#include "MainLoop.h"
#include "MusicReader.h"
#include "ScreenWatch.h"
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

// A sound the game cannot read is left out, and the log says which; with no mixer open the
// mixer's error has said it already.
void reportMissingSound(const void* sound, const char* path) {
    if (!sound && Mix_QuerySpec(nullptr, nullptr, nullptr))
        std::printf("Quolt Defense INC. plays without %s: %s\n", path, Mix_GetError());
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

// The screens the game's window opens on, on either SDL runtime.
const int kShallowestScreen = 15;
const int kDeepestScreen = 24;
// The classic SDL 1.2's last release; sdl12-compat numbers its own from 1.2.50 on.
const int kLastClassicSdlPatch = 15;

// The screen's colour depth as SDL describes it before a window is opened: the bits of its
// colour masks, else its bits a pixel (0 where SDL cannot describe it, as sdl12-compat with a
// screen SDL 1.2 has no format for).
int screenDepth() {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info || !info->vfmt) return 0;
    const SDL_PixelFormat& format = *info->vfmt;
    const int bits = static_cast<int>(std::bitset<32>(format.Rmask | format.Gmask | format.Bmask).count());
    return bits ? bits : format.BitsPerPixel;
}

// SDL 2 takes a comma-separated list of drivers to try in SDL_VIDEODRIVER.
bool namedIn(const char* driver, const char* list) {
    std::istringstream items(list);
    std::string item;
    while (std::getline(items, item, ','))
        if (SDL_strcasecmp(item.c_str(), driver) == 0) return true;
    return false;
}

// Read before the window is tried: a refused video mode frees the format SDL describes the
// screen with.
Surroundings lookAround() {
    Surroundings here;
    std::error_code error;
    here.assets = std::filesystem::is_directory("Assets", error);
    here.assetsFolder = (std::filesystem::current_path(error) / "Assets").u8string();
    char driver[32];
    if (SDL_VideoDriverName(driver, sizeof driver)) {
        here.videoDriver = driver;
        here.unseen = unseenVideoDriver(driver, std::getenv("SDL_VIDEODRIVER"));
    }
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    here.desktop = info && info->wm_available;
    here.depth = screenDepth();
    const SDL_version* version = SDL_Linked_Version();
    here.sdl = "SDL " + std::to_string(version->major) + "." + std::to_string(version->minor) + "." +
               std::to_string(version->patch);
    here.classicSdl = version->patch <= kLastClassicSdlPatch;
    return here;
}

// A reason not to start: the test, what the game cannot do and why, and what the player can
// do about it.
struct Refusal {
    bool (*holds)(const Surroundings&);
    const char* cannot;
    std::string (*why)(const Surroundings&);
    std::string (*advice)(const Surroundings&);
};

std::string windowError(const Surroundings& here) { return here.windowError; }

std::string desktopAdvice(const Surroundings&) {
    return "It needs a graphical desktop: check that DISPLAY names a running X server.";
}

std::string depthAdvice(const Surroundings& here) {
    const std::string screen = here.depth ? "this " + std::to_string(here.depth) + "-bit one" : "this one";
    return "It needs a screen of " + std::to_string(kShallowestScreen) + " to " + std::to_string(kDeepestScreen) +
           " bits of colour, unlike " + screen + ": set the display to 24-bit colour.";
}

// In the order a player needs them: the game's own files first, which say how to start it,
// and are missed alike on either runtime (the classic SDL finds no display only when the
// window is refused); then the display; then the screen and the window.
const Refusal kRefusals[] = {
    // Every picture and sound is read from ./Assets: without that folder the game would play
    // a blank, silent window.
    {[](const Surroundings& here) { return !here.assets; }, "find its pictures and sounds in ./Assets",
     [](const Surroundings& here) { return here.assetsFolder; },
     [](const Surroundings&) -> std::string {
         return "Start it with the quolt-defense launcher, with scripts/play, or from the folder that holds Assets/.";
     }},
    // Without a display SDL 2 settles on a driver that draws into memory: the game would run
    // in a window nobody can see or close.
    {[](const Surroundings& here) { return here.unseen; }, "open its window",
     [](const Surroundings& here) {
         return "no display; SDL fell back to its invisible " + here.videoDriver + " video driver";
     },
     desktopAdvice},
    // The classic SDL overruns its own colour table and crashes when it opens a window on a
    // screen deeper than 24 bits, so the window is not tried there.
    {[](const Surroundings& here) { return here.classicSdl && here.depth > kDeepestScreen; }, "open its window",
     [](const Surroundings& here) {
         return here.sdl + " cannot open a window on a " + std::to_string(here.depth) + "-bit screen";
     },
     depthAdvice},
    // On a desktop a refused window is the screen's doing, not DISPLAY's.
    {[](const Surroundings& here) {
         return here.windowRefused && here.desktop && (here.depth < kShallowestScreen || here.depth > kDeepestScreen);
     },
     "open its window", windowError, depthAdvice},
    // SDL's own reason ("OpenGL not available") does not say what is missing.
    {[](const Surroundings& here) { return here.windowRefused; }, "open its window", windowError, desktopAdvice},
};

// Prints the first reason not to start that holds; false when none does.
bool refused(const Surroundings& here) {
    const std::string message = refusal(here);
    std::fputs(message.c_str(), stderr);
    return !message.empty();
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
// music and the window; false, with the reason printed, when there is nothing to play on.
bool setUp(Mix_Music*& musique) {
    srand(static_cast<unsigned int>(std::time(nullptr)));
    SDL_Init(SDL_INIT_VIDEO);
    Surroundings here = lookAround();
    if (refused(here)) return false;
    SDL_WM_SetCaption("Quolt Defense INC.", nullptr);
    setUpMixer();
    musique = loadMusic("Assets/music/Gladiators_Dubstep_RMX_v1.mp3");
    // Without a window there is no OpenGL context to draw with: no game then.
    if (SDL_SetVideoMode(kWindowWidth, kWindowHeight, 32, SDL_OPENGL)) return true;
    here.windowRefused = true;
    here.windowError = SDL_GetError();
    refused(here);
    return false;
}

// The frame loop, from the title screen until the player quits.
void play(Game& game, Mix_Music* musique) {
    LoopState state;
    const FrameClock clock = MainLoop::clock();
    Uint32 dernierTemps = clock.ticks();
    const GLuint texture_pause = loadTexture("Assets/img/PauseButton_64.png", true);
    MainLoop::run([&] {
        runFrame(state, game, musique, texture_pause, dernierTemps, clock);
        ScreenWatch::shown(game, state.pause);
        return state.continuer;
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

std::string refusal(const Surroundings& here) {
    for (const Refusal& reason : kRefusals)
        if (reason.holds(here))
            return std::string("Quolt Defense INC. cannot ") + reason.cannot + " (" + reason.why(here) + "). " +
                   reason.advice(here) + "\n";
    return "";
}

bool unseenVideoDriver(const char* driver, const char* asked) {
    bool unseen = false;
    for (const char* name : {"offscreen", "dummy", "evdev"}) unseen = unseen || SDL_strcasecmp(driver, name) == 0;
    return unseen && !(asked && namedIn(driver, asked));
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
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) == -1) std::printf("%s", Mix_GetError());
    Mix_AllocateChannels(kChannels);
}

void playTitleMusic() {
    Mix_PlayMusic(Game::son_start, -1);
    Mix_VolumeMusic(kTitleMusicVolume);
    for (int i = 0; i < kChannels; ++i) Mix_Volume(i, kChannelVolume);
}

void runFrame(LoopState& state, Game& game, Mix_Music* musique, GLuint texturePause, Uint32& dernierTemps,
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

    // The reading is taken before the sleep, and the next frame measures from it.
    const FramePace pace = paceFrame(clock.ticks(), dernierTemps);
    if (pace.wait > 0) clock.delay(pace.wait);
    dernierTemps = pace.reference;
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
        const bool window = setUp(musique_gladiator);
        if (window) {
            game = new Game(kWindowWidth, kWindowHeight, ground);
            loadSounds();
            playTitleMusic();
            play(*game, musique_gladiator);
        }
        shutDown(game, musique_gladiator);
        delete game;
        if (!window) return 1;
    } catch (...) {
        delete game;
        std::printf("error\n");
    }
    return 0;
}

int SDL_main(int, char**) { return runGame(GroundCache::Copy::Kept); }
