// Feeds arbitrary bytes to loadTexture's own path, from memory instead of a file: format
// check, decoding, conversion, flip and upload, with and without mipmaps.
#include "sdlglutils.h"

#include <SDL.h>
#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

// Textures need an OpenGL context: one small window for the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || !SDL_SetVideoMode(64, 64, 32, SDL_OPENGL)) std::abort();
    // libFuzzer ends the run with exit(): the window is closed on the way out.
    std::atexit(SDL_Quit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (bool mipmap : {true, false}) {
        GLuint name = loadTextureRW(SDL_RWFromConstMem(data, static_cast<int>(size)), mipmap);
        if (name == 0) continue;
        // A name handed out must be a texture holding a picture.
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        if (!glIsTexture(name) || width == 0) std::abort();
        glDeleteTextures(1, &name);
    }
    return 0;
}
