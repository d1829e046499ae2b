#pragma once

#include <cmath>

// The levels every sound is mastered to. The game's mixer volumes are fixed (of 128: music 12,
// every effect channel 10, the two jingles 50), so the files alone set the balance heard in
// the game; each level here is chosen for the mix, the file level plus its volume.
namespace mastering {

constexpr double kPeakDbfs = -1.0;

constexpr double kMusicVolume = 12.0;
constexpr double kEffectVolume = 10.0;
constexpr double kJingleVolume = 50.0;

inline double volumeDb(double volume) { return 20.0 * std::log10(volume / 128.0); }

// Both loops as loud as they go without sounding squashed; effects dense enough to cut
// through the music at their slightly lower volume.
constexpr double kMusicRmsDbfs = -11.0;
constexpr double kEffectRmsDbfs = -14.0;
// The hardest saturation allowed for each: beyond it the sounds audibly distort.
constexpr double kMusicMaxDrive = 2.0;
constexpr double kEffectMaxDrive = 3.0;

// A jingle is a cue, not a jolt: it stands this much above the music in the mix.
constexpr double kJingleOverMusicDb = 2.0;
inline double jingleRmsDbfs() {
    return kMusicRmsDbfs + volumeDb(kMusicVolume) + kJingleOverMusicDb - volumeDb(kJingleVolume);
}

}  // namespace mastering
