/*
 * Holds the shared colours as compile-time constants, so a change here recolours whatever draws
 * with them.
 */
#ifndef ASSETGEN_PALETTE_H
#define ASSETGEN_PALETTE_H

#include "Colour.h"

// The game's palette: every image tints and shades from these so the sprites, ground and
// interface read as one set.
namespace palette {
// A dark blue, not black. The screens also lay it down at partial opacity for the report's veil
// and the counter's shadow.
constexpr Colour outline = Colour::hex(0x1d2433);

constexpr Colour grass = Colour::hex(0x6fbf4a);
constexpr Colour grassShade = Colour::hex(0x5aa83c);
constexpr Colour grassLight = Colour::hex(0x8fd45f);

constexpr Colour earth = Colour::hex(0xd9b26f);
constexpr Colour earthShade = Colour::hex(0xc49a55);
constexpr Colour earthLight = Colour::hex(0xead08f);

constexpr Colour water = Colour::hex(0x3fb7ff);
constexpr Colour waterLight = Colour::hex(0x8fdcff);
constexpr Colour waterPale = Colour::hex(0xe6f8ff);

constexpr Colour sludge = Colour::hex(0x7a5c9e);
constexpr Colour sludgeShade = Colour::hex(0x5b4378);
// Yellow-green against the purple of the other two, so it is an accent and not a highlight step.
constexpr Colour sludgeGlow = Colour::hex(0xc7f05a);

constexpr Colour metalLight = Colour::hex(0xc9d3e0);
constexpr Colour metal = Colour::hex(0x8d9bb0);
constexpr Colour metalDark = Colour::hex(0x5d6b80);

constexpr Colour orange = Colour::hex(0xff8a3d);
constexpr Colour gold = Colour::hex(0xffd23f);
constexpr Colour danger = Colour::hex(0xe8413c);

// Given as channels, where 1.0 is full intensity.
constexpr Colour white = Colour(1.0, 1.0, 1.0);
}  // namespace palette

#endif
