// Replays a recorded game from tests/replay/script.txt through the real event handler and
// frame step, with fixed random seeds, and compares the per-wave statistics with
// tests/replay/expected.txt: any change in how the game plays shows as a diff of that file.
//
// QUOLT_REPLAY_UPDATE=1 rewrites expected.txt from the current game (review its diff);
// QUOLT_REPLAY_RECORD=1 first records a new script.txt by playing a fresh game.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Game/Game.h"
#include "Tessik.h"
#include "support/BuildAssetsTest.h"
#include "support/FixedSpawnSeeds.h"
#include "support/GameProbe.h"
#include "support/TestEvents.h"
#include "support/TestWindow.h"

namespace {

// Turns a text script of input events into a deterministic game and reduces that game to a few
// lines of text that can be compared with a stored file. The script gives the seeds and the events
// of each frame; they pass through the same frame step whether a game is being recorded or
// replayed, and an observer called after each step writes the lines. Seeds must be in place before
// the game is built. The data directory is found from this source file's path, so updates land in
// the source tree.
const std::filesystem::path replayDir = std::filesystem::path(__FILE__).parent_path().parent_path() / "replay";

// Each line begins with '#', so readScript skips the whole header when it reads the recording
// back.
const char* const scriptHeader =
    "# A recorded game of Quolt Defense INC., replayed by tests/unit/replay_test.cpp.\n"
    "# srand N: the seed of rand() (ground map, glitch deaths) set before the game is built.\n"
    "# spawn-seed N: the start of the fixed sequence that seeds the grunts' entry points.\n"
    "# end N: the last frame played.\n"
    "# Every other line is one input event: <frame> <event>, handled in file order at the\n"
    "# start of that frame, before its shot and simulation step. Events:\n"
    "#   key space | key escape | key r | key <SDL key number>\n"
    "#   motion <x> <y>   down <button> <x> <y>   up <button> <x> <y>   quit\n"
    "# Positions are window pixels with y from the top, as SDL reports them; button 1 is the left.\n"
    "# Recorded with QUOLT_REPLAY_RECORD=1.\n";

// A recorded game: the seeds and the input events of each frame.
struct Script {
    // The defaults stand when a script leaves the line out; without an "end" line only frame 0 is
    // played.
    unsigned int srandSeed = 1;
    std::uint32_t spawnSeed = 1;
    long lastFrame = 0;
    // Keyed by frame, so the script's frames may come in any order; within a frame the vector
    // keeps file order.
    std::map<long, std::vector<SDL_Event>> events;
};

// The button is ignored for a motion. The casts wrap modulo 65536, so -8 becomes 65528, as SDL's
// 16-bit fields would hold it.
SDL_Event mouseEvent(Uint8 type, int button, int x, int y) {
    const Uint16 wx = static_cast<Uint16>(x), wy = static_cast<Uint16>(y);
    return type == SDL_MOUSEMOTION ? testsupport::motion(wx, wy)
                                   : testsupport::mouseButton(type, static_cast<Uint8>(button), wx, wy);
}

// One event of the script: the words after the frame number.
bool parseEvent(std::istream& words, SDL_Event& e) {
    std::string what;
    // False means an unknown word or a missing or unreadable number; the caller then reports the
    // line and stores no event.
    if (!(words >> what)) return false;
    int button = 0, x = 0, y = 0;
    if (what == "key") {
        std::string name;
        if (!(words >> name)) return false;
        e = SDL_Event{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        if (name == "space") {
            e.key.keysym.sym = SDLK_SPACE;
        } else if (name == "escape") {
            e.key.keysym.sym = SDLK_ESCAPE;
        } else if (name == "r") {
            e.key.keysym.sym = SDLK_r;
        } else {
            int number = 0;
            // Any other key is given by its SDL number, so "key 32" is the same key as "key
            // space".
            if (!(std::istringstream(name) >> number)) return false;
            e.key.keysym.sym = static_cast<SDLKey>(number);
        }
        return true;
    }
    if (what == "motion") {
        if (!(words >> x >> y)) return false;
        e = mouseEvent(SDL_MOUSEMOTION, 0, x, y);
        return true;
    }
    if (what == "down" || what == "up") {
        if (!(words >> button >> x >> y)) return false;
        e = mouseEvent(what == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, button, x, y);
        return true;
    }
    if (what == "quit") {
        e = SDL_Event{};
        e.type = SDL_QUIT;
        return true;
    }
    return false;
}

// Reads a script; a line it cannot read fails the test with its number.
Script readScript(const std::filesystem::path& path) {
    Script script;
    std::ifstream in(path);
    // Not fatal, as a function that returns a value cannot use ASSERT. The script then comes back
    // empty, and the main test stops on its empty event list.
    EXPECT_TRUE(in) << "cannot read " << path;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string first;
        // Blank lines and comments are skipped but still counted, so a reported number matches the
        // file.
        if (!(words >> first) || first[0] == '#') continue;
        bool ok = false;
        long frame = 0;
        SDL_Event e{};
        // The keywords are tried first; any other line must start with a frame number. "120 motion
        // 500 200" stores a motion under frame 120.
        if (first == "srand")
            ok = static_cast<bool>(words >> script.srandSeed);
        else if (first == "spawn-seed")
            ok = static_cast<bool>(words >> script.spawnSeed);
        else if (first == "end")
            ok = static_cast<bool>(words >> script.lastFrame);
        else if ((std::istringstream(first) >> frame) && parseEvent(words, e)) {
            script.events[frame].push_back(e);
            ok = true;
        }
        EXPECT_TRUE(ok) << path.filename().string() << ":" << number << ": cannot read \"" << line << "\"";
    }
    return script;
}

// rand() seeded and the entry points drawn from the fixed sequence, as the script says,
// for as long as it lives.
struct ScriptSeeds {
    // The fixed entry points are installed by the initialiser and rand() is seeded in the body, so
    // both are ready when the constructor returns.
    explicit ScriptSeeds(const Script& script) : entryPoints(script.spawnSeed) { srand(script.srandSeed); }

    const testsupport::FixedSpawnSeeds entryPoints;
};

// A game built right after its seeds are set.
struct SeededGame {
    explicit SeededGame(const Script& script) : seeds(script), game(1024.0, 768.0) {}
    // Must stay declared above the game: members are built in this order, so the seeds are set
    // first, and destroyed in reverse, so they outlast the game.
    ScriptSeeds seeds;
    Game game;
};

// One frame as the main loop runs it, without the drawing (which changes nothing).
void frameStep(LoopState& state, Game& game, const std::vector<SDL_Event>& events) {
    state.gameStart = false;
    // All events come before the shot and the step, so a press fires in its own frame and a pause
    // already holds back that frame's step.
    for (const SDL_Event& e : events) handleEvent(state, game, e, nullptr);
    if (!state.pause) {
        if (state.clic && game.isPlaying()) game.shoot(Vecteur2D(state.coord_souris_x, state.coord_souris_y));
        // A fixed step of 0.02 s, so 50 unpaused frames make one second of game time.
        game.update(0.02);
    }
}

// Released, killed (explosion played to its end) and reaching the tower (gone without it).
std::string gruntCounts(const Wave& wave) {
    int killed = 0, reached = 0;
    for (const Ennemi& e : wave.getEnnemisInGame()) {
        // Grunts still active count only as released, so after a loss the released number can
        // exceed killed plus reached.
        if (e.getIsActivate()) continue;
        if (e.getExplosionFrame() > 7)
            ++killed;
        else
            ++reached;
    }
    // Large enough for the longest values: 28 fixed characters, 20 for the size and 11 for each
    // int make 70.
    char text[96];
    std::snprintf(text, sizeof text, "released %zu, killed %d, reached %d", wave.getEnnemisInGame().size(),
                  killed, reached);
    return text;
}

std::string towerAndMoney(const Game& game) {
    const Tower& t = game.getTower();
    char text[96];
    // Three decimals go into the expected file, so a drift too small to change the rounded value
    // does not show as a difference.
    std::snprintf(text, sizeof text, "water %.3f, pollution %.3f, money %d", t.getWater(), t.getPollution(),
                  game.getArgent());
    return text;
}

// Writes one line per wave (when it is cleared, completed by its payout) and one for the loss.
class Statistics {
public:
    // Must be called once after each frame. Each event is noted on the frame where its flag turns
    // true, by comparison with the flags kept from the previous call; without them a wave or a
    // loss would be written again on every frame it lasts.
    void observe(Game& game, long frame) {
        const std::size_t wave = game.getCurrentWave();
        if (game.getIsInBetwenWave() && !wasBetween)
            cleared = "wave " + std::to_string(wave) + ": cleared at frame " + std::to_string(frame) + ", " +
                      gruntCounts(game.getWaves()[wave]) + "; " + towerAndMoney(game);
        // Looked at after the clearing test, so a payout that falls in the same frame still finds
        // its wave line ready.
        const bool paid = GameProbe::finalWaterLeft(game);
        if (paid && !wasPaid) {
            char text[64];
            std::snprintf(text, sizeof text, "; paid %.3f -> money %d", game.getArgentGain(), game.getArgent());
            lines << cleared << text << "\n";
            // Emptied once paid, or text() would report the same wave again as unpaid.
            cleared.clear();
        }
        if (game.hasLoos() && !wasLost)
            lines << "lost at frame " << frame << " in wave " << wave << ", " << gruntCounts(game.getWaves()[wave])
                  << "; " << towerAndMoney(game) << "\n";
        wasBetween = game.getIsInBetwenWave();
        wasPaid = paid;
        wasLost = game.hasLoos();
    }

    // A run that stops between the clearing and the payout still shows that wave, marked as not
    // paid.
    std::string text() const { return lines.str() + (cleared.empty() ? "" : cleared + "; not paid\n"); }

private:
    std::ostringstream lines;
    std::string cleared;  // the line of the wave whose payout is still to come
    bool wasBetween = false, wasPaid = false, wasLost = false;
};

std::string replay(const Script& script) {
    SeededGame seeded(script);
    Game& game = seeded.game;
    LoopState state;
    Statistics stats;
    const std::vector<SDL_Event> none;
    // The last frame is included, so "end 100" plays 101 frames, 0 to 100. A quit event can stop
    // the run sooner.
    for (long frame = 0; frame <= script.lastFrame && state.continuer; ++frame) {
        // Most frames may have no entry; find leaves the const map untouched, and the shared empty
        // list stands in.
        const auto due = script.events.find(frame);
        frameStep(state, game, due == script.events.end() ? none : due->second);
        stats.observe(game, frame);
    }
    return stats.text();
}

// Plays a fresh game the way a steady player does and writes down every input event: four
// turrets bought as soon as they are affordable, the button held on the grunt nearest the
// tower, a click to go on after each wave, one pause; it plays on until the game is lost.
void recordScript(const std::filesystem::path& path) {
    Script script;
    // These seeds are written into the script and also used for the game played here, so the
    // replay starts from the same state.
    script.srandSeed = 20240611;
    script.spawnSeed = 7;
    SeededGame seeded(script);
    Game& game = seeded.game;
    LoopState state;

    std::ofstream out(path);
    out << scriptHeader << "srand " << script.srandSeed << "\nspawn-seed " << script.spawnSeed << "\n";
    // Game coordinates with y from the bottom, each spot 96 px from the tower's centre at (512,
    // 352). They are flipped for the script: y 448 becomes 768 - 448 = 320.
    const int spots[][2] = {{416, 352}, {608, 352}, {512, 448}, {512, 256}};
    const int iconX = 992, iconY = 768 - 595;
    const int towerX = 512, towerY = 768 - 352;
    int aimX = -1000, aimY = -1000;
    long pauseAt = -1, lostAt = -1;
    // Runs 150 frames past the loss, 3 s of game time, so the replay also covers what follows it.
    for (long frame = 0; lostAt < 0 || frame <= lostAt + 150; ++frame) {
        std::vector<std::string> lines;
        const std::size_t turrets = game.getWeapons().size();
        // One branch is taken per frame, in order of priority: leave the title, buy, go on after a
        // wave, pause, resume, and last of all aim.
        if (game.getIsInTitleScreen()) {
            lines.push_back("key space");
        } else if (turrets < 4 && game.getArgent() >= Weapon::price) {
            // The number of turrets owned picks the next spot; the test for fewer than 4 keeps the
            // index within the four spots.
            const int sx = spots[turrets][0], sy = 768 - spots[turrets][1];
            // A held button is released first, at the last recorded aim, so that the press on the
            // icon is a new one.
            if (state.clic) lines.push_back("up 1 " + std::to_string(aimX) + " " + std::to_string(aimY));
            // Two full clicks go into one frame, the icon and then the spot; their order matters,
            // since the first picks up the turret that the second puts down.
            for (const char* step : {"down", "up"})
                lines.push_back(std::string(step) + " 1 " + std::to_string(iconX) + " " + std::to_string(iconY));
            for (const char* step : {"down", "up"})
                lines.push_back(std::string(step) + " 1 " + std::to_string(sx) + " " + std::to_string(sy));
        } else if (game.getIsInBetwenWave() && !game.isContinueToPlay()) {
            for (const char* step : {"down", "up"})
                lines.push_back(std::string(step) + " 1 " + std::to_string(towerX) + " " + std::to_string(towerY));
        } else if (game.getCurrentWave() == 2 && pauseAt < 0 && game.getTime() > 5.0) {
            // Set once and never cleared, so there is a single pause. With pauseAt 1000 the second
            // press comes at frame 1060, and frames 1000 to 1059 do not advance the game.
            pauseAt = frame;
            lines.push_back("key space");
        } else if (pauseAt >= 0 && frame == pauseAt + 60) {
            lines.push_back("key space");
        } else if (game.isPlaying() && !state.pause) {
            const Ennemi* target = nullptr;
            double best = 0;
            for (const Ennemi& e : game.getWaves()[game.getCurrentWave()].getEnnemisInGame()) {
                // Grunts that are gone or already exploding are no longer worth a shot.
                if (!e.getIsActivate() || e.getExplose()) continue;
                bool inRange = false;
                // Kept 10 px inside the turrets' 300 px range, so a chosen target is not right at
                // the limit of their reach.
                for (const Weapon* w : game.getWeapons()) inRange = inRange || w->getPos().distance(e.getPos()) < 290;
                const double d = e.getPos().distance(game.getTower().getPos());
                // The nearest to the tower wins; on a tie the earlier grunt stays. The pointer is
                // used only before the frame step, which may change the list.
                if (inRange && (!target || d < best)) {
                    target = &e;
                    best = d;
                }
            }
            if (target) {
                const int x = static_cast<int>(std::lround(target->getPos()[0]));
                const int y = 768 - static_cast<int>(std::lround(target->getPos()[1]));
                if (!state.clic) lines.push_back("down 1 " + std::to_string(towerX) + " " + std::to_string(towerY));
                // Small moves are left out to keep the script short: 2 + 2 px is skipped, 3 + 2 is
                // written. The distance is taken from the last recorded aim, so slow drift adds up
                // until it is written.
                if (!state.clic || std::abs(x - aimX) + std::abs(y - aimY) > 4) {
                    lines.push_back("motion " + std::to_string(x) + " " + std::to_string(y));
                    aimX = x;
                    aimY = y;
                }
            } else if (state.clic) {
                // With nothing in range the button is let go, which stops the shooting until a
                // target appears.
                lines.push_back("up 1 " + std::to_string(aimX) + " " + std::to_string(aimY));
            }
        }

        std::vector<SDL_Event> events;
        for (const std::string& line : lines) {
            std::istringstream words(line);
            SDL_Event e{};
            // The events played are parsed back from the very text that is written, so the
            // recording and its replay get the same input.
            ASSERT_TRUE(parseEvent(words, e)) << line;
            events.push_back(e);
            out << frame << " " << line << "\n";
        }
        frameStep(state, game, events);
        if (game.hasLoos() && lostAt < 0) lostAt = frame;
        // Ends a recording that would otherwise run for as long as the game is not lost.
        ASSERT_LT(frame, 200000) << "the recording never ended in a loss";
    }
    // The stream is closed when the function returns, so the script is complete before the test
    // reads it.
    out << "end " << lostAt + 150 << "\n";
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    // A file that cannot be opened gives an empty string, which then fails the comparison.
    text << in.rdbuf();
    return text.str();
}

bool envSet(const char* name) {
    const char* value = std::getenv(name);
    // Only the exact value "1" counts; unset, empty or "0" leaves the mode off.
    return value && std::string(value) == "1";
}

std::string unifiedDiff(const std::filesystem::path& expected, const std::string& actual) {
    const std::filesystem::path actualPath = std::filesystem::path(testsupport::tempDir()) / "actual.txt";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // diff runs.
    std::ofstream(actualPath) << actual;
    const std::string command = "diff -u '" + expected.string() + "' '" + actualPath.string() + "'";
    std::string diff;
    // If diff cannot be started the result is empty; this costs only the detail in the message, as
    // the test has already failed by then.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) diff.append(buffer, n);
        pclose(pipe);
    }
    return diff;
}

class ReplayTest : public testsupport::BuildAssetsTest {};

TEST_F(ReplayTest, RecordedGamePlaysOutAsExpected) {
    // Recording comes first, so the lines below read and replay the new script.
    if (envSet("QUOLT_REPLAY_RECORD")) recordScript(replayDir / "script.txt");
    const Script script = readScript(replayDir / "script.txt");
    ASSERT_FALSE(script.events.empty());
    const std::string actual = replay(script);
    const std::filesystem::path expectedPath = replayDir / "expected.txt";

    // A new recording also renews the expected text, since the old one belongs to another game.
    if (envSet("QUOLT_REPLAY_UPDATE") || envSet("QUOLT_REPLAY_RECORD")) {
        std::ofstream(expectedPath) << actual;
        GTEST_SKIP() << "rewrote " << expectedPath;
    }
    // Compared as a bool so that a failure prints a line diff instead of both whole texts; the
    // diff is made only on failure.
    EXPECT_TRUE(readFile(expectedPath) == actual)
        << "the replay no longer plays out as recorded (QUOLT_REPLAY_UPDATE=1 accepts the new play):\n"
        << unifiedDiff(expectedPath, actual);
}

TEST_F(ReplayTest, SeedsAloneFixTheGame) {
    // A second run in the same process (pictures cached, wave serial numbers moved on,
    // rand() drawn from since) plays out the same.
    const Script script = readScript(replayDir / "script.txt");
    // Each call builds its own seeds and game, so state left over from the first run would show as
    // a difference.
    EXPECT_EQ(replay(script), replay(script));
}

TEST_F(ReplayTest, ScriptClearsSeveralWavesAndEndsInALoss) {
    const std::string expected = readFile(replayDir / "expected.txt");
    int waves = 0;
    std::istringstream lines(expected);
    // rfind with position 0 tests whether the line starts with "wave ", so the loss line is not
    // counted.
    for (std::string line; std::getline(lines, line);) waves += line.rfind("wave ", 0) == 0;
    EXPECT_GE(waves, 4) << expected;
    // The leading newline requires at least one line before the loss.
    EXPECT_NE(expected.find("\nlost at frame "), std::string::npos) << expected;
}

}
