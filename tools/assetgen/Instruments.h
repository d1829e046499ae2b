#ifndef ASSETGEN_INSTRUMENTS_H
#define ASSETGEN_INSTRUMENTS_H

#include <vector>

class Rng;

// The instruments both music loops play; each renders one note as a mono signal.
namespace instrument {

std::vector<float> kick(double punch, double length);
std::vector<float> snare(Rng& rng, double body, double length);
std::vector<float> hat(Rng& rng, double decay);
std::vector<float> shaker(Rng& rng);
// Plucked string-like synth: a saw whose low-pass closes fast after the attack.
std::vector<float> pluck(double freq, double length, double brightness);
// Warm pad voice: detuned saws under a gentle low-pass, slow in, slow out.
std::vector<float> pad(double freq, double held, double release, double cutoff);
// Round sub bass with a little drive.
std::vector<float> bass(double freq, double held, double release);
// Soft lead: triangle and narrow pulse with delayed vibrato.
std::vector<float> lead(double freq, double held, double release);

}  // namespace instrument

#endif
