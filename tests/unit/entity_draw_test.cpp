// What the tower, the grunts, the beams and the turrets send to OpenGL and what reaches the
// screen: the tower's water layer, the rotation of a beam about its pivot, the size of a
// grunt's pictures and which frame of which sprite sheet a grunt or a beam shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <dlfcn.h>

#include <GL/gl.h>

#include "Entity/Beam.h"
#include "Entity/Ennemi.h"
#include "Entity/Tower.h"
#include "Entity/Weapon.h"
#include "Game/Game.h"
#include "support/TestAssets.h"
#include "support/TestWindow.h"
#include "support/WindowTest.h"

// Every number the drawing code hands to the colour, vertex and texture-coordinate calls, while
// a test listens. The driver clamps a NaN colour before feedback or the screen could show it,
// so the calls themselves are watched: each one is recorded, then passed on to OpenGL.
namespace {
std::vector<double>* handedToGl = nullptr;
template <class... Values>
void record(Values... values) {
    if (handedToGl) (handedToGl->push_back(static_cast<double>(values)), ...);
}
}

#define WATCH_GL_CALL(name, parameters, arguments)                                          \
    extern "C" void name parameters {                                                      \
        using Real = void(*) parameters;                                                    \
        static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, #name));          \
        record arguments;                                                                   \
        real arguments;                                                                     \
    }
WATCH_GL_CALL(glColor3d, (GLdouble r, GLdouble g, GLdouble b), (r, g, b))
WATCH_GL_CALL(glColor3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b))
WATCH_GL_CALL(glColor4d, (GLdouble r, GLdouble g, GLdouble b, GLdouble a), (r, g, b, a))
WATCH_GL_CALL(glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))
WATCH_GL_CALL(glVertex2d, (GLdouble x, GLdouble y), (x, y))
WATCH_GL_CALL(glVertex2f, (GLfloat x, GLfloat y), (x, y))
WATCH_GL_CALL(glVertex3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))
WATCH_GL_CALL(glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
WATCH_GL_CALL(glTexCoord2d, (GLdouble s, GLdouble t), (s, t))
WATCH_GL_CALL(glTexCoord2f, (GLfloat s, GLfloat t), (s, t))
#undef WATCH_GL_CALL

namespace {

struct Vertex {
    float x, y, z;
    float r, g, b, a;
};
using Polygon = std::vector<Vertex>;

// Runs a drawing in feedback mode and returns the polygons it emitted, in window
// coordinates (the game's projection maps drawing coordinates onto them one to one).
std::vector<Polygon> polygonsOf(const std::function<void()>& draw) {
    testsupport::beginFrame();
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer overflow";

    std::vector<Polygon> polygons;
    const auto vertexAt = [&](GLint at) {
        return Vertex{buffer[at], buffer[at + 1], buffer[at + 2], buffer[at + 3],
                      buffer[at + 4], buffer[at + 5], buffer[at + 6]};
    };
    const GLint vertexSize = 7;
    for (GLint i = 0; i < used;) {
        const GLint token = static_cast<GLint>(buffer[i++]);
        if (token == GL_POLYGON_TOKEN) {
            const GLint n = static_cast<GLint>(buffer[i++]);
            Polygon p;
            for (GLint v = 0; v < n; ++v, i += vertexSize) p.push_back(vertexAt(i));
            polygons.push_back(p);
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            i += 2 * vertexSize;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN ||
                   token == GL_DRAW_PIXEL_TOKEN || token == GL_COPY_PIXEL_TOKEN) {
            i += vertexSize;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            i += 1;
        } else {
            ADD_FAILURE() << "unknown feedback token " << token;
            break;
        }
    }
    return polygons;
}

struct Box {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void add(const Polygon& p) {
        for (const Vertex& v : p) {
            x0 = std::min(x0, v.x);
            y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x);
            y1 = std::max(y1, v.y);
        }
    }
};

Box boxOf(const std::vector<Polygon>& polygons) {
    Box box;
    for (const Polygon& p : polygons) box.add(p);
    return box;
}

void expectBox(const Box& box, double x0, double y0, double x1, double y1) {
    EXPECT_NEAR(box.x0, x0, 1e-3);
    EXPECT_NEAR(box.y0, y0, 1e-3);
    EXPECT_NEAR(box.x1, x1, 1e-3);
    EXPECT_NEAR(box.y1, y1, 1e-3);
}

// Every drawing hands back a white, opaque colour and no texturing.
void expectCleanState() {
    GLdouble colour[4];
    glGetDoublev(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0);
    EXPECT_EQ(colour[1], 1.0);
    EXPECT_EQ(colour[2], 1.0);
    EXPECT_EQ(colour[3], 1.0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

// The tower's three layers from small test pictures: an invisible back and front, and a
// plain white water layer, so the water quad alone shows on the black screen.
Tower towerWithWhiteWater(const Vecteur2D& position) {
    const std::string dir = testsupport::tempDir();
    std::filesystem::create_directories(dir + "/Assets/img");
    testsupport::writeSolidPng("Assets/img/QuoltTower_water_128.PNG", 8, 8, 0xFFFFFFFFu);
    testsupport::writeSolidPng("Assets/img/QuoltTower_back_128.PNG", 8, 8, 0x00000000u);
    testsupport::writeSolidPng("Assets/img/QuoltTower_front_128.PNG", 8, 8, 0x00000000u);
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    Tower tower(position);
    std::filesystem::current_path(here);
    return tower;
}

// Every test builds its entities on the test pictures: a picture an entity found missing would
// stay missing for the tests after it in the program.
class EntityDrawTest : public testsupport::WindowTest {
protected:
    void SetUp() override { testsupport::useTestAssets(); }
};

TEST_F(EntityDrawTest, HalfFullPollutedTowerShowsItsWaterBetween31And95) {
    // Half full: y + 31 .. y + 95 before the -64 translation, that is 319 .. 383 on screen
    // for a tower at 352 (or anywhere in 352..353, the position being truncated).
    const Vecteur2D positions[] = {Vecteur2D(512.0, 352.0), Vecteur2D(512.9, 352.9)};
    for (const Vecteur2D& position : positions) {
        SCOPED_TRACE(testing::Message() << "tower at " << position[0] << ", " << position[1]);
        Tower tower = towerWithWhiteWater(position);
        tower.removeWater(50.0);
        tower.addPollution(25.0);

        testsupport::beginFrame();
        tower.draw(20.0);
        expectCleanState();

        struct Probe {
            int x, y;
            bool water;
        };
        const Probe probes[] = {
            {512, 319, true}, {512, 382, true}, {448, 350, true}, {575, 350, true},
            {512, 318, false}, {512, 383, false}, {447, 350, false}, {576, 350, false},
        };
        for (const Probe& p : probes) {
            SCOPED_TRACE(testing::Message() << "pixel " << p.x << ", " << p.y);
            const std::array<std::uint8_t, 4> px = testsupport::readPixel(p.x, p.y);
            if (p.water) {
                // Half the water polluted: green and blue are halved, the water turns red.
                EXPECT_EQ(px[0], 255);
                EXPECT_NEAR(px[1], 128, testsupport::channelTolerance(1, 2));
                EXPECT_NEAR(px[2], 128, testsupport::channelTolerance(2, 2));
            } else {
                EXPECT_EQ(px[0], 0);
                EXPECT_EQ(px[1], 0);
                EXPECT_EQ(px[2], 0);
            }
        }
    }
}

TEST_F(EntityDrawTest, EmptyTowerSendsOnlyFiniteValues) {
    Tower tower(Vecteur2D(512.0, 352.0));
    tower.removeWater(100.0);
    ASSERT_TRUE(std::isnan(tower.getRatio()));

    std::vector<double> handed;
    handedToGl = &handed;
    const std::vector<Polygon> polygons = polygonsOf([&] { tower.draw(20.0); });
    handedToGl = nullptr;

    ASSERT_FALSE(handed.empty());
    for (double value : handed) ASSERT_TRUE(std::isfinite(value));
    ASSERT_FALSE(polygons.empty());
    for (const Polygon& p : polygons)
        for (const Vertex& v : p)
            for (float value : {v.x, v.y, v.z, v.r, v.g, v.b, v.a}) ASSERT_TRUE(std::isfinite(value));
    // The back and the front still cover the whole 128 x 128 picture.
    expectBox(boxOf(polygons), 448.0, 288.0, 576.0, 416.0);
    expectCleanState();
}

TEST_F(EntityDrawTest, ABeamTurnsWithItsDirection) {
    // The 9.6 px drop hangs up and right of the position and turns about
    // (x + width / 2, y + length / 2) = (205, 205).
    struct Row {
        const char* direction;
        double dx, dy;
        double x0, y0, x1, y1;
    };
    const Row rows[] = {
        {"right (0 degrees)", 1.0, 0.0, 200.0, 200.0, 209.6, 209.6},
        {"left (180 degrees)", -1.0, 0.0, 200.4, 200.4, 210.0, 210.0},
        {"up (90 degrees)", 0.0, 1.0, 200.4, 200.0, 210.0, 209.6},
        {"down (-90 degrees)", 0.0, -1.0, 200.0, 200.4, 209.6, 210.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.direction);
        Beam b(10.0, 80.0, 300.0, Vecteur2D(200.0, 200.0), 50.0, 10.0, Vecteur2D(r.dx, r.dy));
        const std::vector<Polygon> polygons = polygonsOf([&] { b.draw(20.0); });
        ASSERT_FALSE(polygons.empty());
        expectBox(boxOf(polygons), r.x0, r.y0, r.x1, r.y1);
        expectCleanState();
    }

    // A finished beam draws nothing.
    Beam gone(10.0, 80.0, 300.0, Vecteur2D(200.0, 200.0), 50.0, 10.0, Vecteur2D(1.0, 0.0));
    gone.setPosition(Vecteur2D(600.0, 200.0));
    EXPECT_TRUE(polygonsOf([&] { gone.draw(20.0); }).empty());
}

// A grunt at (200, 200) in a given state; a death is glitched or not by the draw of rand().
Ennemi gruntAt200(bool killed, bool glitched) {
    for (;;) {
        Ennemi e = standardGrunt(Vecteur2D(200.0, 200.0));
        if (!killed) return e;
        e.removeHealth(100.0);
        if (e.getGlitch() == glitched) return e;
    }
}

TEST_F(EntityDrawTest, GruntPicturesByState) {
    struct Row {
        const char* state;
        bool killed;
        bool glitched;
        double half;  // half the side of the quad centred on the position
    };
    const Row rows[] = {
        {"walking", false, false, 16.0},
        {"exploding", true, false, 48.0},
        {"glitched death", true, true, 16.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.state);
        const Ennemi e = gruntAt200(r.killed, r.glitched);
        const std::vector<Polygon> polygons = polygonsOf([&] { e.draw(20.0); });
        ASSERT_FALSE(polygons.empty());
        expectBox(boxOf(polygons), 200.0 - r.half, 200.0 - r.half, 200.0 + r.half, 200.0 + r.half);
        expectCleanState();
    }

    Tower tower(Vecteur2D(200.0, 200.0));
    Ennemi gone = gruntAt200(false, false);
    gone.onCollideTower(&tower);
    EXPECT_TRUE(polygonsOf([&] { gone.draw(20.0); }).empty());
}

TEST_F(EntityDrawTest, TurretIsCentredAndItsBeamsAreNotShiftedWithIt) {
    Tower tower(Vecteur2D(512.0, 352.0));
    Weapon w = standardTurret(Vecteur2D(300.0, 300.0));
    ASSERT_TRUE(w.shoot(Vecteur2D(400.0, 300.0), tower));

    const std::vector<Polygon> polygons = polygonsOf([&] { w.draw(20.0); });
    Box turret, beam;
    for (const Polygon& p : polygons) {
        Box one;
        one.add(p);
        (one.x1 - one.x0 > 20.0f ? turret : beam).add(p);
    }
    expectBox(turret, 268.0, 268.0, 332.0, 332.0);
    expectBox(beam, 300.0, 300.0, 309.6, 309.6);
}

// Sprite sheets with a colour of their own in every frame, 8 x 8 pixels each: the column
// sets red, the row (from the top of the image) green, the sheet blue.
enum class Sheet { Grunts, Explosions };

std::uint32_t frameColour(Sheet sheet, int column, int row) {
    const std::uint32_t r = 20 + 28 * static_cast<std::uint32_t>(column);
    const std::uint32_t g = 40 + 60 * static_cast<std::uint32_t>(row);
    const std::uint32_t b = sheet == Sheet::Grunts ? 40 : 200;
    return r << 24 | g << 16 | b << 8 | 0xFF;
}

testsupport::TestImage sheetImage(Sheet sheet, int columns, int rows) {
    testsupport::TestImage image{8 * columns, 8 * rows, {}};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) image.pixels.push_back(frameColour(sheet, x / 8, y / 8));
    return image;
}

// A game on the test pictures with the two test sheets, for the entities' updates.
std::unique_ptr<Game> gameWithTestSheets() {
    return testsupport::makeTestGame({{"QuoltDefense_grunts.PNG", sheetImage(Sheet::Grunts, 4, 4)},
                                      {"QuoltDefense_explosions_64.png", sheetImage(Sheet::Explosions, 8, 2)}});
}

struct Corner {
    double x, y;  // on the screen
    double s, t;  // texture coordinates
};

// Every vertex the drawing sent lies on one of the four corners with that corner's texture
// coordinates, and every corner is used. 0.0001 is far below an inset (0.001) or a frame.
void expectTexturedQuad(const testsupport::Feedback& feedback, const std::array<Corner, 4>& corners) {
    ASSERT_FALSE(feedback.polygons.empty());
    std::array<bool, 4> used{};
    for (const auto& polygon : feedback.polygons)
        for (const testsupport::FeedbackVertex& v : polygon) {
            std::size_t k = 0;
            while (k < 4 && std::hypot(v.pos[0] - corners[k].x, v.pos[1] - corners[k].y) > 1e-3) ++k;
            ASSERT_LT(k, 4u) << "a vertex at (" << v.pos[0] << ", " << v.pos[1] << ")";
            used[k] = true;
            EXPECT_NEAR(v.tex[0], corners[k].s, 1e-4) << "s at corner " << k;
            EXPECT_NEAR(v.tex[1], corners[k].t, 1e-4) << "t at corner " << k;
        }
    for (std::size_t k = 0; k < 4; ++k) EXPECT_TRUE(used[k]) << "corner " << k << " unused";
}

// An upright quad from (x0, y0) to (x1, y1) showing the texture from (s0, t0) to (s1, t1).
std::array<Corner, 4> uprightQuad(double x0, double y0, double x1, double y1, double s0, double t0, double s1,
                                  double t1) {
    return {Corner{x0, y0, s0, t0}, Corner{x1, y0, s1, t0}, Corner{x1, y1, s1, t1}, Corner{x0, y1, s0, t1}};
}

// Where the grunt stands facing the tower at (512, 352): right of it, below, left, above.
Vecteur2D facing(int direction) {
    const double offsets[4][2] = {{-100.0, 0.0}, {0.0, -100.0}, {100.0, 0.0}, {0.0, 100.0}};
    return Vecteur2D(512.0 + offsets[direction][0], 352.0 + offsets[direction][1]);
}

// The facing sets the row of the grunt sheet and the walking frame its column; a death
// shows a frame of the explosion sheet's top row, or for a glitched one an eighth-wide,
// half-high slice of the grunt sheet.
TEST_F(EntityDrawTest, GruntsShowTheirFrameOfTheirSheet) {
    const std::unique_ptr<Game> game = gameWithTestSheets();
    struct Row {
        const char* state;
        int direction;
        int walkFrame;
        int deathFrame;  // -1: alive
        bool glitched;
    };
    const Row rows[] = {
        {"facing right, frame 0", 0, 0, -1, false}, {"facing up, frame 1", 1, 1, -1, false},
        {"facing left, frame 3", 2, 3, -1, false},  {"facing down, frame 2", 3, 2, -1, false},
        {"exploding, frame 0", 0, 0, 0, false},     {"exploding, frame 5", 0, 0, 5, false},
        {"exploding, frame 7", 0, 0, 7, false},     {"glitched, frame 0", 0, 0, 0, true},
        {"glitched, frame 3", 0, 0, 3, true},       {"glitched, frame 6", 0, 0, 6, true},
    };
    std::srand(3);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.state);
        const Vecteur2D at = facing(r.direction);
        Ennemi e(at, 100.0, 0.0, 10.0, 20.0, 20.0, "test Dummy 1");
        // The walking frame moves on every 9th update; a death holds frame 0 for 15.
        for (int i = 0; i < 9 * r.walkFrame; ++i) e.update(0.02, *game);
        while (r.deathFrame >= 0 && !(e.getExplose() && e.getGlitch() == r.glitched)) e.removeHealth(100.0);
        for (int i = 0; i < (r.deathFrame > 0 ? 15 + r.deathFrame : 0); ++i) e.update(0.02, *game);
        ASSERT_EQ(e.getDirection(), r.direction);
        if (r.deathFrame < 0) {
            ASSERT_EQ(e.getWalkFrame(), r.walkFrame);
        }
        ASSERT_EQ(e.getExplosionFrame(), std::max(r.deathFrame, 0));

        const double x = at[0], y = at[1];
        testsupport::beginFrame();
        const testsupport::Feedback feedback = testsupport::recordFeedback([&] { e.draw(20.0); });
        testsupport::beginFrame();
        e.draw(20.0);
        const testsupport::Frame frame;
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        if (r.deathFrame < 0) {
            const double s = r.walkFrame / 4.0, t = 1.0 - r.direction / 4.0;
            expectTexturedQuad(feedback, uprightQuad(x - 16, y - 16, x + 16, y + 16, s + 0.001, t - 0.24,
                                                     s + 0.249, t - 0.003));
            EXPECT_TRUE(testsupport::colourNear(frame.at(px, py), frameColour(Sheet::Grunts, r.walkFrame, r.direction)));
        } else if (!r.glitched) {
            const double s = r.deathFrame / 8.0;
            expectTexturedQuad(feedback, uprightQuad(x - 48, y - 48, x + 48, y + 48, s, 0.5, s + 0.125, 1.0));
            EXPECT_TRUE(testsupport::colourNear(frame.at(px, py), frameColour(Sheet::Explosions, r.deathFrame, 0)));
        } else {
            const double s = r.deathFrame / 8.0;
            expectTexturedQuad(feedback, uprightQuad(x - 16, y - 16, x + 16, y + 16, s, 0.5, s + 0.125, 1.0));
            // The slice spans the sheet's two top rows, one over the other.
            const int column = r.deathFrame / 2;
            EXPECT_TRUE(testsupport::colourNear(frame.at(px, py + 8), frameColour(Sheet::Grunts, column, 0)));
            EXPECT_TRUE(testsupport::colourNear(frame.at(px, py - 8), frameColour(Sheet::Grunts, column, 1)));
        }
    }
}

// A flying beam shows the whole drop, a splashing one a frame of the explosion sheet's
// bottom row, 38.4 px square; both hang up and right of the position and turn with the
// direction about (x + width / 2, y + length / 2).
TEST_F(EntityDrawTest, BeamsTurnAboutTheirPivotAndSplashFromTheBottomRow) {
    const std::unique_ptr<Game> game = gameWithTestSheets();
    struct Row {
        const char* name;
        double width, length;
        double dx, dy;
        double angle;     // degrees
        int splashFrame;  // -1: flying
    };
    const Row rows[] = {
        {"drop to the left, 10 wide, 20 long", 10.0, 20.0, -1.0, 0.0, 180.0, -1},
        {"drop upwards, 20 wide, 6 long", 20.0, 6.0, 0.0, 1.0, 90.0, -1},
        {"drop downwards, 4 wide, 30 long", 4.0, 30.0, 0.0, -1.0, -90.0, -1},
        {"splash to the right, frame 0", 10.0, 10.0, 1.0, 0.0, 0.0, 0},
        {"splash upwards, frame 4, 10 wide, 20 long", 10.0, 20.0, 0.0, 1.0, 90.0, 4},
        {"splash to the left, frame 7, 30 wide, 8 long", 30.0, 8.0, -1.0, 0.0, 180.0, 7},
    };
    Ennemi target(Vecteur2D(0.0, 0.0), 100.0, 0.0, 10.0, 20.0, 20.0, "test Dummy 1");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const double x = 300.0, y = 300.0;
        Beam b(r.width, 80.0, 300.0, Vecteur2D(x, y), 50.0, r.length, Vecteur2D(r.dx, r.dy));
        if (r.splashFrame >= 0) {
            b.onCollideEnnemi(&target);
            for (int i = 0; i < (r.splashFrame > 0 ? 15 + r.splashFrame : 0); ++i) b.update(0.02, *game);
            ASSERT_EQ(b.getSprite(), r.splashFrame);
        }

        const double a = r.angle * M_PI / 180.0;
        const double pivotX = x + r.width / 2, pivotY = y + r.length / 2;
        const auto turned = [&](double px, double py, double s, double t) {
            const double ux = px - pivotX, uy = py - pivotY;
            return Corner{pivotX + ux * std::cos(a) - uy * std::sin(a), pivotY + ux * std::sin(a) + uy * std::cos(a), s, t};
        };
        const double side = r.splashFrame < 0 ? 9.6 : 38.4;
        const double s0 = r.splashFrame < 0 ? 0.0 : r.splashFrame / 8.0;
        const double s1 = r.splashFrame < 0 ? 1.0 : s0 + 0.125;
        const double t1 = r.splashFrame < 0 ? 1.0 : 0.5;
        const std::array<Corner, 4> corners{turned(x, y, s0, 0.0), turned(x + side, y, s1, 0.0),
                                            turned(x + side, y + side, s1, t1), turned(x, y + side, s0, t1)};

        testsupport::beginFrame();
        expectTexturedQuad(testsupport::recordFeedback([&] { b.draw(20.0); }), corners);
        testsupport::beginFrame();
        b.draw(20.0);
        expectCleanState();
        const Corner centre = turned(x + side / 2, y + side / 2, 0.0, 0.0);
        const std::uint32_t want = r.splashFrame < 0 ? testsupport::assetColour("QuoltDefence_projectile.PNG")
                                                     : frameColour(Sheet::Explosions, r.splashFrame, 1);
        EXPECT_TRUE(testsupport::colourNear(testsupport::readPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), want));
    }
}

}
