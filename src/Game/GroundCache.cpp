#include "Game/GroundCache.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include <GL/gl.h>
// GL_SAMPLE_BUFFERS is OpenGL 1.3's: Windows' gl.h stops at 1.1.
#include <GL/glext.h>

#include "sdlglutils.h"

namespace {

bool nearlyEqual(double a, double b) { return std::abs(a - b) < 1e-6; }

// Whether projection x model-view takes (0, 0) and (width, height) to the viewport's corners,
// unturned and without perspective: then the map covers the viewport, and only the map.
bool fillsViewport(double width, double height) {
    GLdouble p[16], m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    auto c = [&](int row, int column) {
        double sum = 0;
        for (int k = 0; k < 4; ++k) sum += p[k * 4 + row] * m[column * 4 + k];
        return sum;
    };
    return nearlyEqual(c(0, 0) * width, 2) && nearlyEqual(c(0, 1), 0) && nearlyEqual(c(0, 3), -1) &&
           nearlyEqual(c(1, 0), 0) && nearlyEqual(c(1, 1) * height, 2) && nearlyEqual(c(1, 3), -1) &&
           nearlyEqual(c(3, 0), 0) && nearlyEqual(c(3, 1), 0) && nearlyEqual(c(3, 3), 1);
}

// Whether the window's framebuffer gives back what an 8-bit copy of it holds: double-buffered
// (SDL knows; GL sees only the framebuffer object sdl12-compat draws into), at most 8 bits a
// channel and not multisampled (GL knows, for the framebuffer really drawn into).
bool framebufferHolds() {
    int doubleBuffered = 0;
    if (SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffered) != 0 || !doubleBuffered) return false;
    GLint bits = 0, sampleBuffers = 0;
    for (GLenum channel : {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS}) {
        glGetIntegerv(channel, &bits);
        if (bits > 8) return false;
    }
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    return sampleBuffers == 0;
}

GLsizei powerOfTwoFrom(GLint n) {
    GLsizei p = 1;
    while (p < n) p *= 2;
    return p;
}

}

GroundCache::GroundCache(double mapWidth, double mapHeight, Copy copy)
    : m_mapWidth(mapWidth), m_mapHeight(mapHeight), m_texture(0), m_textureWidth(0), m_textureHeight(0), m_taken(false),
      m_sheet(0), m_colour{0, 0, 0, 0}, m_viewport{0, 0, 0, 0}, m_checkedSheet(0), m_checkedOpaque(false),
      m_keeping(copy == Copy::Kept) {}

GroundCache::~GroundCache() {
    if (m_texture) glDeleteTextures(1, &m_texture);
}

void GroundCache::retake() { m_taken = false; }

void GroundCache::release() {
    if (m_texture) glDeleteTextures(1, &m_texture);
    m_texture = 0;
    m_textureWidth = m_textureHeight = 0;
    m_taken = false;
    m_keeping = false;
}

bool GroundCache::sheetOpaque(GLuint sheet) {
    if (sheet != m_checkedSheet) {
        m_checkedSheet = sheet;
        m_checkedOpaque = sheet != 0;
        glBindTexture(GL_TEXTURE_2D, sheet);
        pushTightPixelStore();
        std::vector<GLubyte> rgba;
        GLint w = 0, h = 0;
        for (GLint level = 0; m_checkedOpaque; ++level) {
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
            if (w <= 0 || h <= 0) break;
            rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
            glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            for (std::size_t a = 3; a < rgba.size() && m_checkedOpaque; a += 4) m_checkedOpaque = rgba[a] == 255;
        }
        glPopClientAttrib();
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    return m_checkedOpaque;
}

bool GroundCache::copyable(GLuint sheet, GLfloat colour[4], GLint viewport[4]) {
    GLint mode = 0;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode != GL_RENDER) return false;
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Opaque texels in an opaque colour replace what lies under them, so the copy taken over
    // one frame's background holds for any other.
    return colour[3] == 1.0f && viewport[2] > 0 && viewport[3] > 0 && fillsViewport(m_mapWidth, m_mapHeight) &&
           sheetOpaque(sheet);
}

bool GroundCache::drawKept(const Map& map, GLuint sheet) {
    GLfloat colour[4];
    GLint viewport[4];
    if (!m_taken || !copyable(sheet, colour, viewport) || sheet != m_sheet || map != m_map ||
        !std::equal(colour, colour + 4, m_colour) || !std::equal(viewport, viewport + 4, m_viewport))
        return false;

    // Texel for pixel, replacing: in the viewport's own coordinates each pixel centre falls on
    // the centre of the texel it was copied from. Dithering could move a pixel of a screen
    // under 8 bits a channel off the value it was copied from.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const double s = static_cast<double>(viewport[2]) / m_textureWidth;
    const double t = static_cast<double>(viewport[3]) / m_textureHeight;
    drawTexturedQuad(-1, -1, 1, 1, 0, 0, s, t);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    return true;
}

// A driver short of memory refuses the texture with an error and leaves it empty.
bool GroundCache::allocate(GLsizei width, GLsizei height) {
    if (!m_texture) glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLint allocated = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &allocated);
    if (glGetError() != GL_NO_ERROR || allocated != width) return false;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    m_textureWidth = width;
    m_textureHeight = height;
    return true;
}

void GroundCache::keep(const Map& map, GLuint sheet) {
    GLfloat colour[4];
    GLint viewport[4];
    if (!m_keeping || !copyable(sheet, colour, viewport)) return;

    if (!m_texture && !framebufferHolds()) {
        release();
        return;
    }
    if ((m_textureWidth < viewport[2] || m_textureHeight < viewport[3]) &&
        !allocate(powerOfTwoFrom(viewport[2]), powerOfTwoFrom(viewport[3]))) {
        release();  // which unbinds it too
        return;
    }
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, viewport[0], viewport[1], viewport[2], viewport[3]);
    glBindTexture(GL_TEXTURE_2D, 0);

    m_taken = true;
    m_map = map;
    m_sheet = sheet;
    std::copy(colour, colour + 4, m_colour);
    std::copy(viewport, viewport + 4, m_viewport);
}
