#ifndef TESTSUPPORT_GLFAULTS_H
#define TESTSUPPORT_GLFAULTS_H

#include <string>
#include <utility>
#include <vector>

#include <GL/gl.h>
#include <SDL.h>

// In a test program linked with quolt_gl_faults, the game's GL and GLU calls and the SDL
// calls named below reach the libraries through wrappers (the linker's --wrap, so on either
// SDL runtime the calls are caught where the game's code makes them). The wrappers count the
// calls, note any GL call made after SDL_Quit, and inject the faults a test asks for here.
namespace testsupport {

struct GlFaults {
    // Faults; each is off (or the real answer) by default.
    bool refuseEmptyTextures = false;  // glTexImage2D without pixels: the level stays empty, GL_OUT_OF_MEMORY
    bool spoilNextCopy = false;        // the next glCopyTexSubImage2D reads kSpoilt pixels into kSpoiltArea
    GLint redBits = -1;                // GL_RED_BITS
    GLint sampleBuffers = -1;          // GL_SAMPLE_BUFFERS
    int doubleBuffer = -1;             // SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER)
    bool refuseVideoMode = false;      // SDL_SetVideoMode fails
    // Events SDL_PollEvent hands out after SDL's own, a list for each frame (frames are
    // counted by SDL_GL_SwapBuffers); at frame throwAtFrame it throws instead.
    std::vector<std::vector<SDL_Event>> script;
    int throwAtFrame = -1;
    // Whether glBegin notes, in begins, the texture bound and whether dithering is on.
    bool watchBegins = false;

    // What the wrappers saw.
    int frames = 0;
    bool quit = false;                        // SDL_Quit has returned
    std::vector<std::string> callsAfterQuit;  // GL and GLU functions called since, in order
    GLuint copiedInto = 0;                    // the texture the last glCopyTexSubImage2D wrote to
    bool copyDeletedBeforeQuit = false;       // glDeleteTextures was given that texture before SDL_Quit
    std::vector<std::pair<GLuint, bool>> begins;
};

// The one set of faults and records of the process.
GlFaults& glFaults();

// Every fault off, every record and count back to none, as when the program started: for a
// test that plays the game after another test of the program has played it.
void resetGlFaults();

// How many times the wrapped function `name` was called.
int glCalls(const std::string& name);

// The bad pixels a spoilt copy holds, in the copy's own pixels (x, y, width, height).
const GLint kSpoiltArea[4] = {100, 200, 300, 150};
const GLubyte kSpoilt[4] = {255, 0, 255, 255};

}

#endif
