/*
 * Turns pictures into OpenGL textures and cursor files, and frame buffers into BMP files, with a
 * few drawing and video-mode helpers beside them. Pictures are decoded by PictureReader into
 * tightly packed RGBA bytes, bottom row first, which is the row order OpenGL takes; code that
 * writes top-first formats reverses the rows itself. Failures come back as 0, null or -1 according
 * to the return type. The texture, screenshot and drawing functions need a current OpenGL context.
 */
#include "sdlglutils.h"

#include <GL/glu.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "PictureReader.h"
#include "PixelMasks.h"

namespace {

// Larger than any pointer a desktop shows; also bounds what a malformed size line can allocate.
constexpr int MAX_CURSOR_SIZE = 256;

SDL_Surface* createRgbaSurface(int width, int height) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, RGBA_RMASK, RGBA_GMASK, RGBA_BMASK, RGBA_AMASK);
}

// Reads a decimal int the way scanf's %d does (leading blanks, optional sign), refusing
// values that do not fit instead of overflowing. Advances `text` past the number.
bool readInt(const char*& text, int& value) {
    // strtol reports overflow only through errno and never clears it, hence the reset first. The
    // INT_MIN and INT_MAX tests matter where long is wider than int. On failure neither text nor
    // value is changed.
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    text = end;
    return true;
}

bool onlyBlanksLeft(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    return *text == '\0';
}

// One row of pixel characters, exactly `width` long.
bool hasLength(const char* line, int width) {
    // Stopping at the first terminator keeps a short line from being read past its end;
    // line[width] is looked at only once width characters are known to exist.
    for (int i = 0; i < width; ++i)
        if (line[i] == '\0') return false;
    return line[width] == '\0';
}

// Expects width * height * 4 bytes. Returns a texture name the caller owns, or 0 when the upload
// was refused; on success the texture stays bound.
GLuint textureFromPixels(const std::vector<Uint8>& pixels, int width, int height, bool useMipMap) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    pushTightPixelStore();
    if (useMipMap) {
        // GLU, scaling a picture whose sides are not powers of two, can read one pixel past
        // its end: it gets a copy followed by a spare row.
        std::vector<Uint8> padded(pixels);
        // For a 3 by 5 picture this is 60 bytes of pixels plus 12 of zeros.
        padded.resize(pixels.size() + static_cast<size_t>(width) * 4, 0);
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
        // This filter reads the smaller levels, so it is set only where they were built. The other
        // branch uploads level 0 alone and needs a filter without mipmaps, or the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glPopClientAttrib();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    // An image the driver refused (too large, out of memory) leaves level 0 empty.
    GLint uploadedWidth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &uploadedWidth);
    if (uploadedWidth == 0) {
        glDeleteTextures(1, &name);
        name = 0;
    }
    return name;
}
}

// Saves the caller's pixel-store settings, then sets rows to follow each other without gaps. Each
// call must be paired with glPopClientAttrib. An alignment of 4 adds no padding here, since a row
// of 4-byte pixels is always a multiple of 4.
void pushTightPixelStore() {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    for (GLenum pname : {GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS, GL_UNPACK_ROW_LENGTH,
                         GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS})
        glPixelStorei(pname, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

GLuint loadTexture(const char* filename, bool useMipMap) {
    return filename ? loadTextureRW(SDL_RWFromFile(filename, "rb"), useMipMap) : 0;
}

// Takes over the stream: readStream closes it whether or not decoding succeeds, so the caller must
// not use or close it afterwards.
GLuint loadTextureRW(SDL_RWops* source, bool useMipMap) {
    std::vector<Uint8> pixels;
    int width = 0, height = 0;
    if (!source || !PictureReader::readStream(source, pixels, width, height)) return 0;
    return textureFromPixels(pixels, width, height, useMipMap);
}

// Loads each path once, with mipmaps, and hands the same name to every later caller, so deleting
// it affects them all. Paths are compared as text, so two spellings of one file load twice.
GLuint sharedTexture(const char* filename) {
    static std::map<std::string, GLuint> loaded;
    if (!filename) return 0;
    const auto found = loaded.find(filename);
    // A stored 0 records a failed load and is returned without trying the file again. A name that
    // OpenGL no longer knows as a texture falls through and is loaded afresh.
    if (found != loaded.end() && (found->second == 0 || glIsTexture(found->second)))
        return found->second;
    const GLuint name = loadTexture(filename, true);
    loaded[filename] = name;
    return name;
}

// Returns a new surface with the rows in reverse order, which the caller must free; the source is
// kept. With a height of 3, row 0 of the copy comes from row 2, row 1 from itself and row 2 from
// row 0.
SDL_Surface* flipSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    const SDL_PixelFormat* format = surface->format;
    SDL_Surface* flipped = SDL_CreateRGBSurface(SDL_SWSURFACE, surface->w, surface->h,
                                                format->BitsPerPixel, format->Rmask,
                                                format->Gmask, format->Bmask, format->Amask);
    if (!flipped) return nullptr;
    // Pixels of a palette surface are indexes, so the copy needs the same colours to look the
    // same.
    if (format->palette && flipped->format->palette)
        SDL_SetColors(flipped, format->palette->colors, 0, format->palette->ncolors);

    if (SDL_LockSurface(surface) != 0) {
        SDL_FreeSurface(flipped);
        return nullptr;
    }
    SDL_LockSurface(flipped);  // a fresh software surface always locks
    // A surface made over foreign memory may have longer rows than the copy.
    const size_t rowBytes = static_cast<size_t>(std::min(surface->pitch, flipped->pitch));
    const Uint8* source = static_cast<const Uint8*>(surface->pixels);
    Uint8* target = static_cast<Uint8*>(flipped->pixels);
    for (int row = 0; row < surface->h; ++row)
        std::memcpy(target + static_cast<size_t>(row) * flipped->pitch,
                    source + static_cast<size_t>(surface->h - 1 - row) * surface->pitch,
                    rowBytes);
    SDL_UnlockSurface(flipped);
    SDL_UnlockSurface(surface);
    return flipped;
}

// Saves the current viewport as a BMP and returns 0, or -1 on any failure. It reads whatever the
// current read buffer holds, so the scene must already be drawn.
int takeScreenshot(const char* filename) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    SDL_Surface* shot = createRgbaSurface(viewport[2], viewport[3]);
    if (!shot) return -1;
    SDL_LockSurface(shot);
    pushTightPixelStore();
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE,
                 shot->pixels);
    glPopClientAttrib();
    SDL_UnlockSurface(shot);

    // The frame buffer's rows run bottom to top, a BMP's top to bottom once loaded.
    SDL_Surface* flipped = flipSurface(shot);
    int result = -1;
    if (flipped) {
        SDL_RWops* out = filename ? SDL_RWFromFile(filename, "wb") : nullptr;
        // The last argument makes SDL close the stream, on failure too, so it is not closed here.
        if (out && SDL_SaveBMP_RW(flipped, out, 1) == 0) result = 0;
        SDL_FreeSurface(flipped);
    }
    SDL_FreeSurface(shot);
    return result;
}

// Draws the x axis in red, y in green and z in blue, each scale units long from the current
// origin. The attribute and matrix pushes give the caller its state back.
void drawAxis(double scale) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(2.0f);
    // Line smoothing works through alpha, so it shows only with blending on and this blend
    // function.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glScaled(scale, scale, scale);
    glBegin(GL_LINES);
    glColor3ub(255, 0, 0);
    glVertex3i(0, 0, 0);
    glVertex3i(1, 0, 0);
    glColor3ub(0, 255, 0);
    glVertex3i(0, 0, 0);
    glVertex3i(0, 1, 0);
    glColor3ub(0, 0, 255);
    glVertex3i(0, 0, 0);
    glVertex3i(0, 0, 1);
    glEnd();
    glPopMatrix();
    glPopAttrib();
}

int initFullScreen(unsigned int* width, unsigned int* height) {
    SDL_Rect** modes = SDL_ListModes(nullptr, SDL_OPENGL | SDL_FULLSCREEN);
    // (SDL_Rect**)-1 is SDL's answer "any size will do": there is no largest mode to pick.
    if (!modes || modes == reinterpret_cast<SDL_Rect**>(static_cast<intptr_t>(-1)) || !modes[0])
        return 0;
    // SDL lists the modes from largest to smallest, so the first is the one wanted.
    const SDL_Rect& largest = *modes[0];
    if (width) *width = largest.w;
    if (height) *height = largest.h;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    // A depth of 0 asks SDL to use the display's current one.
    const int bitsPerPixel = info && info->vfmt ? info->vfmt->BitsPerPixel : 0;
    return SDL_SetVideoMode(largest.w, largest.h, bitsPerPixel, SDL_OPENGL | SDL_FULLSCREEN)
               ? 0
               : -1;
}

// Writes the picture as C source for an array in the layout cursorFromXPM reads: size, three
// colours, pixel rows, hot spot.
int XPMFromImage(const char* imagefile, const char* XPMfile) {
    if (!imagefile || !XPMfile) return -1;
    SDL_RWops* stream = SDL_RWFromFile(imagefile, "rb");
    std::vector<Uint8> pixels;
    int width = 0, height = 0;
    if (!stream || !PictureReader::readStream(stream, pixels, width, height)) return -1;

    std::FILE* out = std::fopen(XPMfile, "w");
    if (!out) return -1;
    const std::string name = std::string(imagefile).substr(0, std::string(imagefile).find('.'));
    // Rounds up to a multiple of 8, as cursors are stored eight pixels to a byte: 13 becomes 16
    // and 16 stays 16. The added columns are written as transparent blanks.
    const int paddedWidth = (width + 7) / 8 * 8;
    std::fprintf(out, "const char *%s[] =\n", name.c_str());
    std::fprintf(out, "\t{\n");
    std::fprintf(out, "\t\t/* width height num_colors chars_per_pixel */\n");
    std::fprintf(out, "\t\t\" %d %d 3 1 \",\n", paddedWidth, height);
    std::fprintf(out, "\t\t/* colors */\n");
    std::fprintf(out, "\t\t\"X c #000000\",\n");
    std::fprintf(out, "\t\t\". c #ffffff\",\n");
    std::fprintf(out, "\t\t\"  c None\",\n");
    std::fprintf(out, "\t\t/* pixels */\n");

    // The reader's rows run bottom first, the cursor's top first.
    for (int y = height - 1; y >= 0; --y) {
        const Uint8* row = &pixels[static_cast<size_t>(y) * static_cast<size_t>(width) * 4];
        std::fprintf(out, "\t\t\"");
        for (int x = 0; x < width; ++x) {
            const Uint8* rgba = row + static_cast<size_t>(x) * 4;
            // Alpha below 128 is transparent. Otherwise only a pixel dark in all three channels is
            // black: (100, 100, 100) gives 'X', but (200, 10, 10) gives '.'.
            const char pixel = rgba[3] < 128 ? ' ' : (rgba[0] < 128 && rgba[1] < 128 && rgba[2] < 128 ? 'X' : '.');
            std::fputc(pixel, out);
        }
        for (int x = width; x < paddedWidth; ++x) std::fputc(' ', out);
        std::fprintf(out, "\",\n");
    }
    std::fprintf(out, "\t\t\"0,0\"\n");
    std::fprintf(out, "\t};\n");

    // The error flag must be read before fclose ends the stream; fclose itself reports a failure
    // while flushing the last bytes.
    const bool written = !std::ferror(out);
    return std::fclose(out) == 0 && written ? 0 : -1;
}

// Builds a cursor from lines laid out as size at 0, colours at 1 to 3, rows from 4 and the hot
// spot at 4 + height. Any malformed line gives null. The caller frees the result with
// SDL_FreeCursor.
SDL_Cursor* cursorFromXPM(const char** xpm) {
    if (!xpm || !xpm[0]) return nullptr;
    const char* sizeText = xpm[0];
    int width = 0, height = 0;
    if (!readInt(sizeText, width) || !readInt(sizeText, height)) return nullptr;
    if (width <= 0 || width > MAX_CURSOR_SIZE || width % 8 != 0 || height <= 0 ||
        height > MAX_CURSOR_SIZE)
        return nullptr;
    // The colours are fixed ('X' black, '.' white, the rest transparent); the lines only
    // have to be there, and each one checked before the next is read.
    for (int line = 1; line <= 3; ++line)
        if (!xpm[line]) return nullptr;

    const size_t bytesPerRow = static_cast<size_t>(width / 8);
    std::vector<Uint8> data(bytesPerRow * static_cast<size_t>(height), 0);
    std::vector<Uint8> mask(data.size(), 0);
    for (int row = 0; row < height; ++row) {
        const char* pixels = xpm[4 + row];
        if (!pixels || !hasLength(pixels, width)) return nullptr;
        for (int col = 0; col < width; ++col) {
            const size_t byte = static_cast<size_t>(row) * bytesPerRow + static_cast<size_t>(col / 8);
            // The leftmost pixel is the highest bit: column 10 falls in byte 1 of its row, with
            // bit 0x80 >> 2 = 0x20.
            const Uint8 bit = static_cast<Uint8>(0x80u >> (col % 8));
            if (pixels[col] == 'X') data[byte] |= bit;
            // SDL shows data 1 with mask 1 as black, data 0 with mask 1 as white, and both 0 as
            // transparent, so 'X' sets both bits and '.' only the mask.
            if (pixels[col] == 'X' || pixels[col] == '.') mask[byte] |= bit;
        }
    }

    const char* hotText = xpm[4 + height];
    if (!hotText) return nullptr;
    int hotX = 0, hotY = 0;
    if (!readInt(hotText, hotX) || *hotText != ',') return nullptr;
    ++hotText;
    if (!readInt(hotText, hotY) || !onlyBlanksLeft(hotText)) return nullptr;
    // The hot spot must lie on the cursor: for a width of 16, hotX runs from 0 to 15.
    if (hotX < 0 || hotX >= width || hotY < 0 || hotY >= height) return nullptr;
    return SDL_CreateCursor(data.data(), mask.data(), width, height, hotX, hotY);
}

void drawTexturedQuad(double x0, double y0, double x1, double y1,
                      double s0, double t0, double s1, double t1) {
    glBegin(GL_QUADS);
    texturedQuadVertices(x0, y0, x1, y1, s0, t0, s1, t1);
    glEnd();
}

// Must be called between glBegin(GL_QUADS) and glEnd; several calls can share one batch, as in
// Wave::draw. The corners go round the outline, since a crossed order would fold the quad, and
// each texture coordinate precedes the vertex it applies to.
void texturedQuadVertices(double x0, double y0, double x1, double y1, double s0, double t0, double s1, double t1) {
    glTexCoord2d(s0, t0);
    glVertex2d(x0, y0);
    glTexCoord2d(s1, t0);
    glVertex2d(x1, y0);
    glTexCoord2d(s1, t1);
    glVertex2d(x1, y1);
    glTexCoord2d(s0, t1);
    glVertex2d(x0, y1);
}
