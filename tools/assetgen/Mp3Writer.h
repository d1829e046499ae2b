#ifndef ASSETGEN_MP3WRITER_H
#define ASSETGEN_MP3WRITER_H

#include "AudioBuffer.h"

#include <string>

// MP3 frames hold 1152 samples; the music loops are a whole number of them.
constexpr std::size_t kMp3FrameSamples = 1152;

// Writes a music loop as a constant-bit-rate MP3 that loops without a gap, its played-back
// peak at -1 dBFS. The encoder's start-up delay would otherwise put silence at the loop point:
// the loop is encoded with some of its end before it and some of its start after it (without
// the bit reservoir, so every frame stands alone) and only the frames of the loop itself are
// kept, pre-shifted so they start exactly on the loop's first bar.
void writeLoopingMp3(const AudioBuffer& loop, const std::string& path);

#endif
