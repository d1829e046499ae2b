#ifndef ASSETGEN_SPRITEART_H
#define ASSETGEN_SPRITEART_H

#include "Image.h"

#include <cairo.h>

// The things that walk and fly on the map: grunts, their bursts, the water drops and splashes,
// and the water turret.

// One grunt in a 64 × 64 cell; facing 0 right, 1 back (walking up), 2 left, 3 front.
void paintGrunt(cairo_t* cr, int facing, int frame);
// The water turret seen from above, centred in a 64 × 64 cell, nozzle up-right.
void paintTurret(cairo_t* cr);

Image drawGruntSheet();      // 4 walking frames (columns) × 4 facings (rows), 64 px cells
Image drawExplosionSheet();  // 8 frames × 2 rows: sludge burst on top, water splash below
Image drawProjectile();      // a drop flying to the right
Image drawTurret();
Image drawTurretIcon();      // the turret on a rounded shop tile

#endif
