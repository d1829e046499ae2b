#ifndef GAME_GROUNDCACHE_H
#define GAME_GROUNDCACHE_H

#include <vector>

#include <GL/gl.h>

// The drawn ground, kept as a copy of the screen. The map's 768 blended, mipmapped tiles cost
// a software renderer more than a full screen of fill each frame; drawing the copy back
// costs one plain full-screen quad. The copy is only used where it gives the very pixels the
// tiles would: rendering (not feedback), the map laid exactly over the viewport, an opaque
// sheet and an opaque colour; it is taken again whenever the map, sheet, colour or viewport
// differs from the frame it was taken on, or the window was uncovered since. It is never
// kept where the framebuffer could hold what an 8-bit copy cannot (single-buffered, over 8
// bits a channel, multisampled), nor where the driver refuses its texture.
class GroundCache {
public:
    using Map = std::vector<std::vector<int>>;

    // Whether copies are kept at all: switched off for renderers on which taking and drawing
    // the copy costs more than the tiles themselves.
    enum class Copy { Kept, SwitchedOff };

    // The map covers mapWidth x mapHeight drawing units from the origin.
    GroundCache(double mapWidth, double mapHeight, Copy copy = Copy::Kept);
    GroundCache(const GroundCache&) = delete;
    GroundCache& operator=(const GroundCache&) = delete;
    // Deletes a texture still held, so the window's context must still exist: call release()
    // first where it may not.
    ~GroundCache();

    // Draws the kept copy when it shows `map` drawn from `sheet` in the current state; false
    // when the tiles must be drawn instead.
    bool drawKept(const Map& map, GLuint sheet);

    // Right after the tiles were drawn: keeps what the viewport shows for the next frames.
    void keep(const Map& map, GLuint sheet);

    // The window was exposed or activated: pixels it did not own when the copy was taken may
    // be wrong in it, so the next frame draws the tiles and copies them again.
    void retake();

    // Deletes the copy's texture while the context exists; the tiles are drawn from then on.
    void release();

private:
    // Whether the current state lets a copy stand for the tiles; reads colour and viewport.
    bool copyable(GLuint sheet, GLfloat colour[4], GLint viewport[4]);
    bool sheetOpaque(GLuint sheet);
    bool allocate(GLsizei width, GLsizei height);

    double m_mapWidth, m_mapHeight;
    GLuint m_texture;
    GLsizei m_textureWidth, m_textureHeight;
    bool m_taken;  // the texture holds a copy of what follows
    Map m_map;     // with sheet, colour and viewport: what the kept copy shows
    GLuint m_sheet;
    GLfloat m_colour[4];
    GLint m_viewport[4];
    GLuint m_checkedSheet;  // the sheet whose opacity m_checkedOpaque tells
    bool m_checkedOpaque;
    // A copy is taken whenever the drawing state lets it stand for the tiles; false once the
    // owner asked for none, the framebuffer holds what an 8-bit copy cannot, the driver refused
    // the texture, or the owner let it go before the window's context went.
    bool m_keeping;
};

#endif
