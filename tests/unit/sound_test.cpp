// The game's sound with its own files on SDL's dummy audio driver: which file each sound
// member holds, the mixer's channels and volumes, the title music, the fade-in to the
// in-game music when the title screen is left, no music without a mixer, and the order in
// which the sounds are freed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "Entity/Beam.h"
#include "Entity/Ennemi.h"
#include "Entity/Weapon.h"
#include "Game/Game.h"
#include "Tessik.h"
#include "support/TestEvents.h"
#include "support/TestWindow.h"

// The mixer calls a music or a free cannot be read back from, recorded on their way to
// the mixer: the music loads with their file, the music starts with their arguments, and
// every free in order. The mixer's own calls between its functions are not recorded.
namespace {

struct MusicStart {
    Mix_Music* music;
    int loops;
    int ms;
    double position;
};

std::map<const void*, std::string> g_musicFile;
std::vector<MusicStart> g_musicStarts;
std::vector<const void*> g_freed;
int g_musicReads = 0;
int g_depth = 0;

template <class Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// True for a call made by the game, not by the mixer inside one of its own functions.
struct Call {
    Call() : outermost(g_depth++ == 0) {}
    ~Call() { --g_depth; }
    const bool outermost;
};

}

extern "C" Mix_Music* Mix_LoadMUS(const char* file) {
    static const auto load = real<Mix_Music* (*)(const char*)>("Mix_LoadMUS");
    const Call call;
    Mix_Music* music = load(file);
    if (call.outermost) ++g_musicReads;
    if (call.outermost && music) g_musicFile[music] = file;
    return music;
}

extern "C" int Mix_PlayMusic(Mix_Music* music, int loops) {
    static const auto play = real<int (*)(Mix_Music*, int)>("Mix_PlayMusic");
    const Call call;
    if (call.outermost) g_musicStarts.push_back({music, loops, 0, 0.0});
    return play(music, loops);
}

extern "C" int Mix_FadeInMusicPos(Mix_Music* music, int loops, int ms, double position) {
    static const auto fade = real<int (*)(Mix_Music*, int, int, double)>("Mix_FadeInMusicPos");
    const Call call;
    if (call.outermost) g_musicStarts.push_back({music, loops, ms, position});
    return fade(music, loops, ms, position);
}

extern "C" void Mix_FreeChunk(Mix_Chunk* chunk) {
    static const auto release = real<void (*)(Mix_Chunk*)>("Mix_FreeChunk");
    const Call call;
    if (call.outermost) g_freed.push_back(chunk);
    release(chunk);
}

extern "C" void Mix_FreeMusic(Mix_Music* music) {
    static const auto release = real<void (*)(Mix_Music*)>("Mix_FreeMusic");
    const Call call;
    if (call.outermost) g_freed.push_back(music);
    release(music);
}

namespace {

// The effect members with their files, in the order the game frees them.
struct Effect {
    const char* name;
    Mix_Chunk** member;
    const char* file;
};

const std::vector<Effect>& effects() {
    static const std::vector<Effect> table{
        {"explosion", &Ennemi::son_explosion, "Assets/sfx/EnnemyExplosion.wav"},
        {"grunt", &Ennemi::son_grunt, "Assets/sfx/EnnemyGrunt.wav"},
        {"splash", &Beam::son_splash, "Assets/sfx/WaterSplash.wav"},
        {"stream", &Weapon::son_stream, "Assets/sfx/WaterStream.wav"},
        {"construct", &Weapon::son_construct, "Assets/sfx/TurretConstruction.wav"},
        {"cash register", &Game::son_cashregister, "Assets/sfx/CashRegister.wav"},
        {"coins", &Game::son_coinsound, "Assets/sfx/CoinSound.wav"},
        {"pouring", &Game::son_pourwater, "Assets/sfx/PourWater.wav"},
        {"defeat", &Game::son_defeat, "Assets/music/QuoltDefense_GameOver.wav"},
        {"well done", &Game::son_good_job, "Assets/music/QuoltDefense_WellDone.wav"},
    };
    return table;
}

bool sameSound(const Mix_Chunk* a, const Mix_Chunk* b) {
    return a->alen == b->alen && std::memcmp(a->abuf, b->abuf, a->alen) == 0;
}

// The build's generated sounds, the mixer opened the game's way.
class GameSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("QUOLT_ASSETS_DIR");
        ASSERT_TRUE(dir) << "the unit tests run with QUOLT_ASSETS_DIR set to the build folder";
        ASSERT_EQ(chdir(dir), 0) << dir;
        testsupport::openWindow();
        setUpMixer();
        ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << Mix_GetError();
    }
};

TEST_F(GameSoundTest, EachSoundMemberHoldsTheSoundOfItsOwnFile) {
    loadSounds();
    std::vector<Mix_Chunk*> fromFile;
    for (const Effect& e : effects()) {
        fromFile.push_back(Mix_LoadWAV(e.file));
        ASSERT_TRUE(fromFile.back()) << e.file << ": " << Mix_GetError();
    }
    // Every file sounds different, so a member holding another member's file shows.
    for (std::size_t i = 0; i < fromFile.size(); ++i)
        for (std::size_t k = i + 1; k < fromFile.size(); ++k)
            ASSERT_FALSE(sameSound(fromFile[i], fromFile[k])) << effects()[i].file << " and " << effects()[k].file;

    for (std::size_t i = 0; i < effects().size(); ++i) {
        const Effect& e = effects()[i];
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(*e.member);
        EXPECT_TRUE(sameSound(*e.member, fromFile[i])) << "not the sound of " << e.file;
    }
    ASSERT_TRUE(Game::son_start);
    EXPECT_EQ(g_musicFile[Game::son_start], "Assets/music/QuoltDefense_TitleScreen.mp3");

    for (Mix_Chunk* chunk : fromFile) Mix_FreeChunk(chunk);
    freeSounds();
}

TEST_F(GameSoundTest, TenChannelsAtVolumeTenAndTheTitleMusicLoopingAtTwelve) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    EXPECT_EQ(frequency, 44100);
    EXPECT_EQ(format, AUDIO_S16LSB);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(Mix_AllocateChannels(-1), 10);

    loadSounds();
    ASSERT_TRUE(Game::son_start);
    g_musicStarts.clear();
    playTitleMusic();
    EXPECT_EQ(Mix_AllocateChannels(-1), 10);
    EXPECT_EQ(Mix_VolumeMusic(-1), 12);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Mix_Volume(i, -1), 10) << "channel " << i;
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    ASSERT_EQ(g_musicStarts.size(), 1u);
    EXPECT_EQ(g_musicStarts[0].music, Game::son_start);
    EXPECT_EQ(g_musicStarts[0].loops, -1) << "the title music repeats until the title screen is left";
    EXPECT_EQ(g_musicStarts[0].ms, 0) << "no fade-in";

    Mix_HaltMusic();
    freeSounds();
}

// Any key or button that leaves the title screen fades the in-game music in over 3 s from
// its start, repeating forever, in place of the title music; once playing, none does.
TEST_F(GameSoundTest, LeavingTheTitleScreenFadesTheGameMusicIn) {
    Mix_Music* musique = Mix_LoadMUS("Assets/music/Gladiators_Dubstep_RMX_v1.mp3");
    ASSERT_TRUE(musique) << Mix_GetError();
    loadSounds();
    Game game(1024.0, 768.0);

    struct Case {
        const char* name;
        SDL_Event event;
        bool onTitle;
    };
    const Case cases[] = {
        {"key on the title", testsupport::keyDown(SDLK_SPACE), true},
        {"left button on the title", testsupport::mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 300), true},
        {"right button on the title", testsupport::mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 300, 300), true},
        {"key while playing", testsupport::keyDown(SDLK_a), false},
        {"button while playing", testsupport::mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 300), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.restart();
        game.setIsInTitleScreen(c.onTitle);
        playTitleMusic();
        g_musicStarts.clear();
        LoopState state;
        handleEvent(state, game, c.event, musique);

        EXPECT_FALSE(game.getIsInTitleScreen());
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        if (c.onTitle) {
            ASSERT_EQ(g_musicStarts.size(), 1u);
            const MusicStart& start = g_musicStarts[0];
            EXPECT_EQ(start.music, musique);
            EXPECT_EQ(start.loops, -1);
            EXPECT_EQ(start.ms, 3000);
            EXPECT_EQ(start.position, 0.0);
            EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN);
        } else {
            EXPECT_TRUE(g_musicStarts.empty()) << "the music goes on";
            EXPECT_EQ(Mix_FadingMusic(), MIX_NO_FADING);
        }
    }
    Mix_HaltMusic();
    freeSounds();
    Mix_FreeMusic(musique);
}

// A sound the game cannot read is named on standard error, in the game's order, with a reason
// a player understands, and standard output stays the audio device's alone.
TEST_F(GameSoundTest, ASoundLeftOutIsNamedOnStandardErrorWithItsReason) {
    const std::string here = std::filesystem::current_path().string();
    const std::string assets = here + "/Assets";
    const std::string dir = testsupport::tempDir() + "/sounds-left-out";
    for (const char* sub : {"/Assets/sfx", "/Assets/music"}) std::filesystem::create_directories(dir + sub);
    for (const char* sub : {"sfx", "music"})
        for (const auto& file : std::filesystem::directory_iterator(assets + "/" + sub))
            std::filesystem::create_symlink(file.path(),
                                            dir + "/Assets/" + sub + "/" + file.path().filename().string());
    std::filesystem::remove(dir + "/Assets/sfx/EnnemyGrunt.wav");
    std::filesystem::remove(dir + "/Assets/music/QuoltDefense_TitleScreen.mp3");
    std::filesystem::remove(dir + "/Assets/sfx/CashRegister.wav");
    std::FILE* notASound = std::fopen((dir + "/Assets/sfx/CashRegister.wav").c_str(), "w");
    ASSERT_TRUE(notASound);
    std::fputs("RIFF, but no sound\n", notASound);
    std::fclose(notASound);
    ASSERT_EQ(chdir(dir.c_str()), 0);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    loadSounds();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(chdir(here.c_str()), 0);
    EXPECT_EQ(err,
              "Quolt Defense INC. plays without Assets/sfx/EnnemyGrunt.wav: the file is missing\n"
              "Quolt Defense INC. plays without Assets/sfx/CashRegister.wav: not a sound the mixer can read\n"
              "Quolt Defense INC. plays without Assets/music/QuoltDefense_TitleScreen.mp3: the file is missing\n");
    EXPECT_EQ(out, "");
    EXPECT_FALSE(Ennemi::son_grunt);
    EXPECT_TRUE(Ennemi::son_explosion);
    freeSounds();
}

// Without a sound device the mixer stays closed, and the game reads no music (which could crash
// in SDL's audio conversion): the title music stays empty, starting it plays nothing.
class NoSoundDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(chdir(std::getenv("QUOLT_ASSETS_DIR")), 0);
        setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
        testsupport::openWindow();
        setUpMixer();
        ASSERT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "the mixer opened on no device";
    }
};

TEST_F(NoSoundDeviceTest, NoMusicIsRead) {
    g_musicReads = 0;
    loadSounds();
    EXPECT_EQ(g_musicReads, 0);
    EXPECT_FALSE(Game::son_start);
    playTitleMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    freeSounds();
}

// After the loop the effects are freed first, then the title music, then the two jingles,
// and every member is left empty.
TEST_F(GameSoundTest, FreedInTheShutdownOrder) {
    loadSounds();
    std::vector<const void*> order;
    for (const Effect& e : effects()) {
        ASSERT_TRUE(*e.member) << e.name;
        order.push_back(*e.member);
    }
    ASSERT_TRUE(Game::son_start);
    order.insert(order.end() - 2, Game::son_start);

    g_freed.clear();
    freeSounds();
    EXPECT_EQ(g_freed, order);
    for (const Effect& e : effects()) EXPECT_FALSE(*e.member) << e.name;
    EXPECT_FALSE(Game::son_start);
}

}
