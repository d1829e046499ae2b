#pragma once

#include <string>

// Renders every sound and writes them under assetsDir/sfx and assetsDir/music.
void writeSounds(const std::string& assetsDir);
