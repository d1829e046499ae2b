#ifndef SDLGLUTILS_H
#define SDLGLUTILS_H

#include <SDL.h>
#include <GL/gl.h>

// Image, texture and window helpers between the game and SDL / the PictureReader / OpenGL.
// Everything that touches OpenGL needs the window and context opened by the entry function.
// Textures and screenshots use 32-bit pixels whose bytes lie in the order red, green, blue,
// alpha (masks 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000), the order OpenGL reads as
// RGBA unsigned bytes.

// Pixel-store settings left by other code (a row length, skipped rows) would make OpenGL read
// or write past rows of exactly width x 4 bytes: this pushes the client pixel-store state and
// sets it tight, 4-byte aligned, for packing and unpacking; glPopClientAttrib restores it.
void pushTightPixelStore();

// Loads a PNG or JPEG file into a new texture name, flipped so that texture coordinate
// t = 1 is the top row of the file; the texture stays bound. Returns 0, with no name created
// and nothing printed, when the file cannot be read, when the platform's PictureReader refuses
// it (another format, damaged, a side over PictureReader::maxSide), or when it cannot be
// uploaded.
GLuint loadTexture(const char* filename, bool useMipMap = true);

// The same from an open stream (a file, or bytes in memory), which it closes in every case.
GLuint loadTextureRW(SDL_RWops* source, bool useMipMap);

// For the many short-lived entities that share a picture: the file is decoded and uploaded
// (mipmapped) once per run and every caller gets the same name, never to be deleted by it.
// A name that is no longer a texture of the current context is loaded again; a file that
// failed once gives 0 from then on without being read again.
GLuint sharedTexture(const char* filename);

// One quad from (x0, y0) to (x1, y1) showing the texture rectangle (s0, t0)..(s1, t1), corners
// given lower-left, lower-right, upper-right, upper-left; the whole texture by default.
void drawTexturedQuad(double x0, double y0, double x1, double y1,
                      double s0 = 0, double t0 = 0, double s1 = 1, double t1 = 1);

// The four corners of that quad alone, for a batch inside a running glBegin(GL_QUADS).
void texturedQuadVertices(double x0, double y0, double x1, double y1, double s0, double t0, double s1, double t1);

// A new surface holding the vertical mirror image of `surface` (same size, depth and masks);
// the caller frees it. Null when it cannot be made.
SDL_Surface* flipSurface(SDL_Surface* surface);

// Writes the pixels of the current viewport as a BMP file: 0 when written, -1 otherwise.
int takeScreenshot(const char* filename);

// Draws the three unit axes from the origin, scaled by `scale`, in red (x), green (y) and
// blue (z); all OpenGL state is left as it was.
void drawAxis(double scale = 1.0);

// Switches to the first (largest) OpenGL full-screen mode the video layer lists and stores
// its size through the pointers that are not null. 0 when switched or when no mode is listed
// (nothing changes then), -1 when the switch fails.
int initFullScreen(unsigned int* width = nullptr, unsigned int* height = nullptr);

// Writes a monochrome cursor picture of a PNG or JPEG file, read through the platform's
// PictureReader, as XPM source text: the array is named after `imagefile` cut at its first
// '.', the width is padded to a multiple of 8 with transparent columns, pixels with alpha below 128 are transparent,
// dark ones (red, green and blue all below 128) black 'X', the others white '.', and the hot spot is 0,0. 0 when
// written, -1 when the picture cannot be read or the file cannot be written.
int XPMFromImage(const char* imagefile, const char* XPMfile);

// Builds a cursor from XPM lines as XPMFromImage writes them: the size line "width height
// ...", three colour lines, one line per pixel row ('X' black, '.' white, anything else
// transparent) and the hot spot line "x,y". The array must end with a null pointer or with
// the hot spot line. Any malformed input (null array or line, a size that does not parse or
// lies outside 1..256, a width not a multiple of 8, a row of the wrong length, a missing
// line, a hot spot that does not parse or lies outside the cursor) gives null. The caller frees the cursor with SDL_FreeCursor.
SDL_Cursor* cursorFromXPM(const char** xpm);

#endif
