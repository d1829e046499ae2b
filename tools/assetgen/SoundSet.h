#ifndef ASSETGEN_SOUNDSET_H
#define ASSETGEN_SOUNDSET_H

#include <string>

// Renders every sound and writes them under assetsDir/sfx and assetsDir/music.
void writeSounds(const std::string& assetsDir);

#endif
