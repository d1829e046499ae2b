#ifndef ASSETGEN_SOUNDS_H
#define ASSETGEN_SOUNDS_H

#include "AudioBuffer.h"

// Every sound of the game, synthesised; effects peak at -1 dBFS, and all start at once.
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

// Shared finish of every effect: a little room, dense mastering, no tail silence.
AudioBuffer finishEffect(const AudioBuffer& dry, double roomSize, double wet);
// The same room for a jingle, then the level that sets it just above the music in the game.
AudioBuffer finishJingle(const AudioBuffer& dry, double roomSize, double wet);

#endif
