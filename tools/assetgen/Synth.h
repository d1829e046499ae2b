#ifndef ASSETGEN_SYNTH_H
#define ASSETGEN_SYNTH_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

class Rng;

// Building blocks of the synthesiser: band-limited oscillators, envelopes and small helpers.
namespace synth {

constexpr double kRate = 44100.0;

double noteHz(double midiNote);

// Phase-accumulating oscillators; `phase` runs 0..1 and is advanced by freq / rate.
class Oscillator {
public:
    explicit Oscillator(double startPhase = 0.0) : m_phase(startPhase) {}
    double sine(double freq);
    double saw(double freq);     // band-limited (polyBLEP)
    double square(double freq, double width = 0.5);
    double triangle(double freq);

private:
    double advance(double freq);
    double m_phase;
};

// Attack-decay-sustain-release level at time t of a note held for `held` seconds.
double adsr(double t, double attack, double decay, double sustain, double release, double held);
// Exponential decay from 1 with the given time constant, after a short attack.
double pluck(double t, double attack, double tau);
double softClip(double x);

// Renders `seconds` of mono sound from a per-sample function f(t, i). The end always eases
// to silence (over 12 ms, or a quarter of a shorter sound), so a note cut before its envelope
// has died away does not click.
template <typename F>
std::vector<float> render(double seconds, F f) {
    const std::size_t n = static_cast<std::size_t>(seconds * kRate);
    const std::size_t ramp = std::max<std::size_t>(1, std::min<std::size_t>(n / 4, static_cast<std::size_t>(0.012 * kRate)));
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        double v = f(i / kRate, i);
        if (i + ramp >= n) v *= 0.5 - 0.5 * std::cos(M_PI * static_cast<double>(n - i) / static_cast<double>(ramp));
        out[i] = static_cast<float>(v);
    }
    return out;
}

}  // namespace synth

#endif
