#ifndef ASSETGEN_SCREENART_H
#define ASSETGEN_SCREENART_H

#include "Image.h"

// The full-window screens and their pieces: title, wave-end report with its chart discs,
// wave number panel, restart banner.
Image drawTitleScreen();
Image drawEndRoundPanel();
Image drawChartDisc(bool polluted);
Image drawChartSkin();
Image drawWavePanel();
Image drawRestartBanner();

#endif
