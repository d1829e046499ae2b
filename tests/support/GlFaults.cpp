/*
 * Counts calls to OpenGL, GLU and SDL functions and, on request, makes some of them fail or answer
 * differently, so that a test can watch how a program copes. Calls reach the __wrap_ functions
 * through the linker's symbol wrapping, and the __real_ names lead to the library. A wrapper first
 * notes its call in a Tally, then forwards it, altering arguments or results as the shared
 * glFaults() record asks. SDL_GL_SwapBuffers moves the frame number on, which selects the scripted
 * events SDL_PollEvent hands out. Since this state lasts for the whole process, resetGlFaults()
 * has to run between tests.
 */
#include "support/GlFaults.h"

#include <GL/glu.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace testsupport {

GlFaults& glFaults() {
    static GlFaults faults;
    return faults;
}

namespace {

// Tally keeps references into this map. Inserting into a std::map leaves references to other
// entries valid, but erasing an entry would leave its Tally dangling.
std::map<std::string, int>& counts() {
    static std::map<std::string, int> calls;
    return calls;
}

// One wrapped function's tally; noted on every call, so kept in the wrapper, not looked up.
class Tally {
public:
    // Looking the name up with [] creates the entry at zero on first use. Only the pointer is kept
    // for m_name, so the name must outlive the Tally, as the string literals passed here do.
    explicit Tally(const char* name) : m_name(name), m_count(counts()[name]) {}
    // The SDL wrappers pass false: their calls are counted but stay out of callsAfterQuit, which
    // lists GL and GLU calls only.
    void note(bool gl = true) {
        ++m_count;
        if (gl && glFaults().quit) glFaults().callsAfterQuit.push_back(m_name);
    }

private:
    const char* m_name;
    int& m_count;
};

// Set by a refused glTexImage2D and handed out once by the next glGetError.
GLenum g_pendingError = GL_NO_ERROR;
std::size_t g_delivered = 0;  // scripted events of the current frame handed out

}

void resetGlFaults() {
    // Assigned in place, so references already taken from glFaults() stay valid.
    glFaults() = GlFaults{};
    // The tallies hold on to their counts: zeroed, not removed.
    for (auto& count : counts()) count.second = 0;
    g_pendingError = GL_NO_ERROR;
    g_delivered = 0;
}

// Uses find rather than [] so that asking adds no entry. A misspelt name gives 0, just like a
// function that was never called.
int glCalls(const std::string& name) {
    const auto found = counts().find(name);
    return found == counts().end() ? 0 : found->second;
}

}

using testsupport::glFaults;
using testsupport::Tally;

// A wrapper that only counts: the real function is __real_NAME.
#define QUOLT_COUNTED(ret, name, params, args) \
    extern "C" ret __real_##name params;       \
    extern "C" ret __wrap_##name params {      \
        static Tally tally(#name);             \
        tally.note();                          \
        return __real_##name args;             \
    }

// The static Tally in each wrapper is built on the first call, so a name enters counts() only
// then.
QUOLT_COUNTED(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))
QUOLT_COUNTED(void, glBlendFunc, (GLenum s, GLenum d), (s, d))
QUOLT_COUNTED(void, glClear, (GLbitfield mask), (mask))
QUOLT_COUNTED(void, glColor3ub, (GLubyte r, GLubyte g, GLubyte b), (r, g, b))
QUOLT_COUNTED(void, glColor4d, (GLdouble r, GLdouble g, GLdouble b, GLdouble a), (r, g, b, a))
QUOLT_COUNTED(void, glDisable, (GLenum cap), (cap))
QUOLT_COUNTED(void, glEnable, (GLenum cap), (cap))
QUOLT_COUNTED(void, glEnd, (void), ())
QUOLT_COUNTED(void, glFlush, (void), ())
QUOLT_COUNTED(void, glGenTextures, (GLsizei n, GLuint* names), (n, names))
QUOLT_COUNTED(void, glGetDoublev, (GLenum pname, GLdouble* params), (pname, params))
QUOLT_COUNTED(void, glGetFloatv, (GLenum pname, GLfloat* params), (pname, params))
QUOLT_COUNTED(void, glGetTexImage, (GLenum target, GLint level, GLenum format, GLenum type, GLvoid* pixels),
              (target, level, format, type, pixels))
QUOLT_COUNTED(void, glGetTexLevelParameteriv, (GLenum target, GLint level, GLenum pname, GLint* params),
              (target, level, pname, params))
QUOLT_COUNTED(GLboolean, glIsTexture, (GLuint texture), (texture))
QUOLT_COUNTED(void, glLineWidth, (GLfloat width), (width))
QUOLT_COUNTED(void, glLoadIdentity, (void), ())
QUOLT_COUNTED(void, glMatrixMode, (GLenum mode), (mode))
QUOLT_COUNTED(void, glPixelStorei, (GLenum pname, GLint param), (pname, param))
QUOLT_COUNTED(void, glPopAttrib, (void), ())
QUOLT_COUNTED(void, glPopClientAttrib, (void), ())
QUOLT_COUNTED(void, glPopMatrix, (void), ())
QUOLT_COUNTED(void, glPushAttrib, (GLbitfield mask), (mask))
QUOLT_COUNTED(void, glPushClientAttrib, (GLbitfield mask), (mask))
QUOLT_COUNTED(void, glPushMatrix, (void), ())
QUOLT_COUNTED(void, glReadPixels,
              (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels),
              (x, y, width, height, format, type, pixels))
QUOLT_COUNTED(void, glRotated, (GLdouble angle, GLdouble x, GLdouble y, GLdouble z), (angle, x, y, z))
QUOLT_COUNTED(void, glScaled, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))
QUOLT_COUNTED(void, glTexCoord2d, (GLdouble s, GLdouble t), (s, t))
QUOLT_COUNTED(void, glTexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param))
QUOLT_COUNTED(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))
QUOLT_COUNTED(void, glTranslated, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))
QUOLT_COUNTED(void, glVertex2d, (GLdouble x, GLdouble y), (x, y))
QUOLT_COUNTED(void, glVertex3i, (GLint x, GLint y, GLint z), (x, y, z))
QUOLT_COUNTED(GLint, gluBuild2DMipmaps,
              (GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format, GLenum type,
               const void* data),
              (target, internalFormat, width, height, format, type, data))
QUOLT_COUNTED(void, gluOrtho2D, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top),
              (left, right, bottom, top))

// The wrappers that inject faults or note more than a count.
extern "C" {

void __real_glBegin(GLenum mode);
void __wrap_glBegin(GLenum mode) {
    static Tally tally("glBegin");
    tally.note();
    // The state is read before the real glBegin because GL refuses such queries between glBegin
    // and glEnd. The glGetIntegerv here goes through its own wrapper, so each watched begin also
    // adds one to that tally.
    if (glFaults().watchBegins) {
        GLint texture = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glFaults().begins.emplace_back(static_cast<GLuint>(texture), glIsEnabled(GL_DITHER) == GL_TRUE);
    }
    __real_glBegin(mode);
}

void __real_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                         GLenum format, GLenum type, const GLvoid* pixels);
void __wrap_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                         GLenum format, GLenum type, const GLvoid* pixels) {
    static Tally tally("glTexImage2D");
    tally.note();
    if (glFaults().refuseEmptyTextures && target == GL_TEXTURE_2D && !pixels) {
        // The level is defined as 0 by 0, so the bound texture has no storage there, as after a
        // real refusal. Uploads that bring pixels, and other targets, pass unchanged.
        __real_glTexImage2D(target, level, internalFormat, 0, 0, border, format, type, nullptr);
        testsupport::g_pendingError = GL_OUT_OF_MEMORY;
        return;
    }
    __real_glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

GLenum __real_glGetError(void);
GLenum __wrap_glGetError(void) {
    static Tally tally("glGetError");
    tally.note();
    const GLenum injected = testsupport::g_pendingError;
    testsupport::g_pendingError = GL_NO_ERROR;
    // The real error is fetched even when an injected one is returned, so it is cleared too and
    // cannot turn up at a later check.
    const GLenum real = __real_glGetError();
    return injected != GL_NO_ERROR ? injected : real;
}

void __real_glGetIntegerv(GLenum pname, GLint* params);
void __wrap_glGetIntegerv(GLenum pname, GLint* params) {
    static Tally tally("glGetIntegerv");
    tally.note();
    __real_glGetIntegerv(pname, params);
    // A negative setting leaves the real answer alone, so 0 can be used as an override: redBits of
    // 0 reports no red bits.
    if (pname == GL_RED_BITS && glFaults().redBits >= 0) *params = glFaults().redBits;
    if (pname == GL_SAMPLE_BUFFERS && glFaults().sampleBuffers >= 0) *params = glFaults().sampleBuffers;
}

// A spoilt copy: part of the window failed the pixel-ownership test while it was read.
void __real_glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                                GLsizei width, GLsizei height);
void __wrap_glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                                GLsizei width, GLsizei height) {
    static Tally tally("glCopyTexSubImage2D");
    tally.note();
    // The real copy comes first, so that the spoilt area is written over its result.
    __real_glCopyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height);
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glFaults().copiedInto = static_cast<GLuint>(texture);
    if (!glFaults().spoilNextCopy) return;
    // Cleared at once: one request spoils one copy, and the next one comes out whole.
    glFaults().spoilNextCopy = false;
    using testsupport::kSpoiltArea;
    std::vector<GLubyte> bad;
    // Four bytes for each pixel: an area 4 wide and 2 high would take 8 rounds and give 32 bytes.
    for (GLint i = 0; i < kSpoiltArea[2] * kSpoiltArea[3]; ++i)
        bad.insert(bad.end(), testsupport::kSpoilt, testsupport::kSpoilt + 4);
    // The caller's unpack settings are saved and put back afterwards. A row length left over from
    // the caller would make GL step wrongly through the tightly packed rows of bad. These calls
    // are wrapped as well and show in their tallies.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(target, level, kSpoiltArea[0], kSpoiltArea[1], kSpoiltArea[2], kSpoiltArea[3], GL_RGBA,
                    GL_UNSIGNED_BYTE, bad.data());
    glPopClientAttrib();
}

void __real_glDeleteTextures(GLsizei n, const GLuint* names);
void __wrap_glDeleteTextures(GLsizei n, const GLuint* names) {
    static Tally tally("glDeleteTextures");
    tally.note();
    // A copiedInto of 0 means no copy has been made yet. Deletion after SDL_Quit does not count,
    // as the quit flag is set by then.
    if (!glFaults().quit && glFaults().copiedInto && std::count(names, names + n, glFaults().copiedInto))
        glFaults().copyDeletedBeforeQuit = true;
    __real_glDeleteTextures(n, names);
}

int __real_SDL_GL_GetAttribute(SDL_GLattr attr, int* value);
int __wrap_SDL_GL_GetAttribute(SDL_GLattr attr, int* value) {
    static Tally tally("SDL_GL_GetAttribute");
    tally.note(false);
    const int result = __real_SDL_GL_GetAttribute(attr, value);
    if (attr == SDL_GL_DOUBLEBUFFER && glFaults().doubleBuffer >= 0) *value = glFaults().doubleBuffer;
    return result;
}

SDL_Surface* __real_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);
SDL_Surface* __wrap_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags) {
    static Tally tally("SDL_SetVideoMode");
    tally.note(false);
    if (!glFaults().refuseVideoMode) return __real_SDL_SetVideoMode(width, height, bpp, flags);
    // The real function is not called, so a window already open stays as it is. The message is
    // there for a caller that asks SDL_GetError.
    SDL_SetError("refused by the test");
    return nullptr;
}

int __real_SDL_PollEvent(SDL_Event* event);
int __wrap_SDL_PollEvent(SDL_Event* event) {
    static Tally tally("SDL_PollEvent");
    tally.note(false);
    // Real events go first; the throw and the script are reached only once SDL's own queue is
    // empty.
    if (__real_SDL_PollEvent(event)) return 1;
    testsupport::GlFaults& faults = glFaults();
    if (faults.frames == faults.throwAtFrame) throw std::runtime_error("thrown by the test");
    const std::size_t frame = static_cast<std::size_t>(faults.frames);
    // With a script of two events for frame 0 and none for frame 1, frame 0 gives 1, 1, then 0,
    // and frame 1 gives 0 at once. Frames past the script's end also give 0.
    if (frame >= faults.script.size() || testsupport::g_delivered >= faults.script[frame].size()) return 0;
    if (event) *event = faults.script[frame][testsupport::g_delivered];
    ++testsupport::g_delivered;
    return 1;
}

void __real_SDL_GL_SwapBuffers(void);
void __wrap_SDL_GL_SwapBuffers(void) {
    static Tally tally("SDL_GL_SwapBuffers");
    tally.note(false);
    __real_SDL_GL_SwapBuffers();
    // A swap ends the frame. Scripted events not yet polled for it are dropped, since the next
    // poll looks at the next frame's list from its start.
    ++glFaults().frames;
    testsupport::g_delivered = 0;
}

void __real_SDL_Quit(void);
void __wrap_SDL_Quit(void) {
    static Tally tally("SDL_Quit");
    tally.note(false);
    __real_SDL_Quit();
    // From here on, the GL and GLU wrappers add their names to callsAfterQuit, until
    // resetGlFaults() clears the flag.
    glFaults().quit = true;
}
}
