/*
 * Checks the range disc drawn by openglDrawCircle in three ways: the vertices it emits, the OpenGL
 * state it leaves behind and the pixels it fills. The vertex test runs the drawing in feedback
 * mode, where OpenGL writes the geometry to a buffer and nothing reaches the screen. The other two
 * draw normally and read state or pixels back. Each test needs openWindow first, then beginFrame
 * before each drawing.
 */
#include "openglDrawCircle.h"

#include "Vecteur/Vecteur2D.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

using testsupport::beginFrame;
using testsupport::channelTolerance;
using testsupport::openWindow;
using testsupport::readPixel;

struct EmittedVertex {
    double x, y;
    std::array<float, 4> colour;
};

// Draws the disc in feedback mode with polygons as outlines: the outline's edges come back
// in order, each starting at the next vertex the function emitted.
std::vector<EmittedVertex> emittedVertices(const Vecteur2D& centre, double radius,
                                           unsigned int segments) {
    // Room for 1092 edges of 15 floats; a disc of 40 segments needs 41 edges, 615 floats.
    std::vector<GLfloat> buffer(16384);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    openglDrawCircle(centre, radius, segments);
    // Leaving feedback mode returns the number of floats written, or a negative number on
    // overflow; the loop below then reads nothing and the result is empty.
    const int n = glRenderMode(GL_RENDER);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    std::vector<EmittedVertex> vertices;
    std::vector<std::array<double, 2>> ends;
    // An edge record is one token and two vertices of seven floats: x, y, z, then red, green,
    // blue, alpha. The second vertex therefore starts at v[7].
    for (int i = 0; i < n; i += 1 + 2 * 7) {
        const int token = static_cast<int>(buffer[size_t(i)]);
        EXPECT_TRUE(token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) << token;
        const GLfloat* v = &buffer[size_t(i + 1)];
        vertices.push_back({v[0], v[1], {v[3], v[4], v[5], v[6]}});
        ends.push_back({v[7], v[8]});
    }
    for (size_t k = 0; k < ends.size(); ++k) {
        // The modulo closes the outline: with 3 segments there are 4 vertices, and edge 3 must end
        // at vertex 0.
        const EmittedVertex& next = vertices[(k + 1) % vertices.size()];
        EXPECT_NEAR(ends[k][0], next.x, 1e-3) << "edge " << k << " does not chain";
        EXPECT_NEAR(ends[k][1], next.y, 1e-3) << "edge " << k << " does not chain";
    }
    return vertices;
}

std::array<float, 4> currentColour() {
    GLfloat c[4];
    glGetFloatv(GL_CURRENT_COLOR, c);
    return {c[0], c[1], c[2], c[3]};
}

TEST(OpenglDrawCircle, EmitsTheSegmentsPlusTheFirstPointAgainInTranslucentRed) {
    openWindow();
    const double cx = 512, cy = 384, radius = 300;
    for (unsigned int segments : {40u, 3u}) {
        SCOPED_TRACE(segments);
        beginFrame();
        const std::vector<EmittedVertex> vertices =
            emittedVertices(Vecteur2D(cx, cy), radius, segments);
        // Stops the test here on a wrong count, since front() and back() below need a vertex to
        // exist.
        ASSERT_EQ(vertices.size(), segments + 1);
        for (size_t i = 0; i < vertices.size(); ++i) {
            // The modulo sends the extra last vertex back to angle 0: 3 segments give 0, 120, 240
            // and 0 degrees.
            const double a = 6.283185307179586 * double(i % segments) / segments;
            EXPECT_NEAR(vertices[i].x, cx + radius * std::cos(a), 1e-3) << i;
            EXPECT_NEAR(vertices[i].y, cy + radius * std::sin(a), 1e-3) << i;
            EXPECT_FLOAT_EQ(vertices[i].colour[0], 1.0f);
            EXPECT_FLOAT_EQ(vertices[i].colour[1], 0.0f);
            EXPECT_FLOAT_EQ(vertices[i].colour[2], 0.0f);
            EXPECT_NEAR(vertices[i].colour[3], 0.1f, 1e-6);
        }
        EXPECT_EQ(vertices.front().x, cx + radius);
        EXPECT_EQ(vertices.front().y, cy);
        EXPECT_EQ(vertices.back().x, cx + radius);
        EXPECT_EQ(vertices.back().y, cy);
        EXPECT_EQ(currentColour(), (std::array<float, 4>{1, 1, 1, 1}));
    }
}

TEST(OpenglDrawCircle, LeavesMatrixAndEnableStateAsTheCallerHadThem) {
    openWindow();
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        beginFrame();
        // Moves the matrix away from what beginFrame left, so a drawing that merely reset it would
        // be noticed.
        glTranslated(10, 20, 0);
        on ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
        on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        GLfloat before[16], after[16];
        GLint depthBefore = 0, depthAfter = 0;
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
        openglDrawCircle(Vecteur2D(100, 100), 50, 40);
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        // The depth is compared too, because a push without its pop can leave the same matrix on a
        // deeper stack.
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
        EXPECT_TRUE(std::equal(before, before + 16, after));
        EXPECT_EQ(depthAfter, depthBefore);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), on ? GL_TRUE : GL_FALSE);
        EXPECT_EQ(glIsEnabled(GL_BLEND), on ? GL_TRUE : GL_FALSE);
        EXPECT_EQ(currentColour(), (std::array<float, 4>{1, 1, 1, 1}));
        glDisable(GL_TEXTURE_2D);
    }
}

// The range disc over a black ground: a tenth of red with blending on, full red without.
TEST(OpenglDrawCircle, FillsTheDiscOnScreen) {
    openWindow();
    struct Case {
        bool blending;
        std::uint8_t red;
    } cases[] = {{true, 26}, {false, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blending);
        beginFrame();
        if (!c.blending) glDisable(GL_BLEND);
        openglDrawCircle(Vecteur2D(512, 384), 300, 40);
        // The last two points lie 288 and 284 from the centre, inside even the flat sides of the
        // 40-sided outline, which come no nearer than about 299.
        for (const auto& inside : {std::array<int, 2>{512, 384}, {800, 384}, {512, 100}}) {
            const auto px = readPixel(inside[0], inside[1]);
            EXPECT_NEAR(px[0], c.red, channelTolerance(0, 1)) << inside[0] << "," << inside[1];
            EXPECT_EQ(px[1], 0);
            EXPECT_EQ(px[2], 0);
        }
        // These lie 303, 304 and about 302.7 from the centre. The last is diagonal, so a square of
        // the same half width would cover it and fail.
        for (const auto& outside : {std::array<int, 2>{815, 384}, {512, 80}, {300, 600}}) {
            const auto px = readPixel(outside[0], outside[1]);
            EXPECT_EQ((std::array<int, 3>{px[0], px[1], px[2]}), (std::array<int, 3>{0, 0, 0}))
                << outside[0] << "," << outside[1];
        }
    }
}

}
