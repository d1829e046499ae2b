#ifndef ASSETGEN_INTERFACEART_H
#define ASSETGEN_INTERFACEART_H

#include "Image.h"

#include <cairo.h>

// The HUD: shop panel, water bottle gauge, money panel, digits, currency sign, pause button.

// Where the liquid of the bottle gauge lies, in rows of its 1024-row picture counted from the
// bottom: empty at the lower line, full at the upper one.
constexpr int kBottleEmptyRow = 144;
constexpr int kBottleFullRow = 803;

// One digit (or the currency sign) in the game's bold gold lettering, centred in a cell.
void paintGoldGlyph(cairo_t* cr, const char* glyph, double cellX, double cellY, double cellW, double cellH,
                    double size, double outline);

Image drawWeaponPanel();
Image drawBottleGauge();
Image drawBottleContent();
Image drawMoneyPanel();
Image drawDigitStrip();
Image drawDollarSign();
Image drawPauseButton();

#endif
