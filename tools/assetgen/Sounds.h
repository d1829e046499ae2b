#ifndef ASSETGEN_SOUNDS_H
#define ASSETGEN_SOUNDS_H

#include "AudioBuffer.h"

// Every sound of the game, synthesised; effects and jingles peak at -1 dBFS and start at once.
AudioBuffer splashSound();
AudioBuffer streamSound();
AudioBuffer explosionSound();
AudioBuffer gruntSound();
AudioBuffer constructionSound();
AudioBuffer coinSound();
AudioBuffer pourSound();
AudioBuffer cashRegisterSound();

AudioBuffer wellDoneJingle();
AudioBuffer gameOverJingle();

// The two music loops: exactly one loop long (a whole number of bars and of MP3 frames).
AudioBuffer titleTheme();
AudioBuffer battleTrack();

// Shared finish of every effect and jingle: a little room, loud mastering, no tail silence.
AudioBuffer finishEffect(const AudioBuffer& dry, double roomSize, double wet);

#endif
