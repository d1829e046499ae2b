/*
 * Computes oscillator samples, envelope levels and soft clipping, one value per call. The
 * waveforms share one phase through advance, which returns the phase before stepping it; saw and
 * square then smooth their jumps with polyBlep. The envelopes keep no state and depend only on
 * their arguments.
 */
#include "Synth.h"

#include <cmath>

namespace synth {

double noteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

namespace {
// Smooths the jump of a discontinuous waveform over one sample either side.
double polyBlep(double t, double dt) {
    // Just after the jump, with dt the phase step per sample. At t = 0 the result is -1, so saw
    // gives -1 + 1 = 0, midway through its drop.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

double Oscillator::advance(double freq) {
    const double p = m_phase;
    m_phase += freq / kRate;
    m_phase -= std::floor(m_phase);
    return p;
}

double Oscillator::sine(double freq) { return std::sin(2.0 * M_PI * advance(freq)); }

double Oscillator::saw(double freq) {
    const double dt = freq / kRate;
    const double p = advance(freq);
    return 2.0 * p - 1.0 - polyBlep(p, dt);
}

double Oscillator::square(double freq, double width) {
    const double dt = freq / kRate;
    const double p = advance(freq);
    double v = p < width ? 1.0 : -1.0;
    v += polyBlep(p, dt);
    // Shifts the phase so that the falling edge at width lands on 0, where polyBlep expects a
    // jump.
    double q = p - width;
    q -= std::floor(q);
    v -= polyBlep(q, dt);
    return v;
}

double Oscillator::triangle(double freq) {
    const double p = advance(freq);
    return 4.0 * std::abs(p - 0.5) - 1.0;
}

double adsr(double t, double attack, double decay, double sustain, double release, double held) {
    auto level = [&](double tt) {
        if (tt < attack) return tt / attack;
        if (tt < attack + decay) return 1.0 - (1.0 - sustain) * (tt - attack) / decay;
        return sustain;
    };
    if (t < held) return level(t);
    const double r = t - held;
    if (r >= release) return 0.0;
    // Fades from the level reached at release: with attack 0.1 and held 0.05 it starts at 0.5, not
    // at sustain.
    return level(held) * (1.0 - r / release);
}

double pluck(double t, double attack, double tau) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

double softClip(double x) { return std::tanh(x); }

}  // namespace synth
