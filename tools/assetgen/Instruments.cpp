/*
 * Synthesises the notes and drum hits one sample at a time. Each function sets up its oscillators
 * and filters, then hands synth::render a lambda that mixes them and shapes the result over time
 * t. The oscillators and filters live outside the lambda and are captured by reference, so their
 * state carries on from sample to sample. Functions taking an Rng advance the caller's generator,
 * so the order of calls affects the noise they get.
 */
#include "Instruments.h"

#include "Rng.h"
#include "Svf.h"
#include "Synth.h"

#include <cmath>

namespace instrument {

std::vector<float> kick(double punch, double length) {
    synth::Oscillator body;
    Svf click;
    click.set(3000, 0.7);
    // The fixed seed lives here, so the same arguments give the same click on each call.
    Rng rng(301);
    return synth::render(length, [&](double t, std::size_t) {
        // The pitch drops from 171 Hz at the start towards 46 Hz; after 28 ms it is near 92 Hz.
        const double f = 46 + 125 * std::exp(-t / 0.028);
        // Punch lengthens the body's decay setting, from 0.09 at 0 to 0.29 at 1, and also drives
        // the clipper harder below.
        const double v = body.sine(f) * synth::pluck(t, 0.0005, 0.09 + 0.2 * punch) + click.low(rng.bipolar()) * std::exp(-t / 0.003) * 0.6;
        return synth::softClip((1.5 + punch) * v) * 0.9;
    });
}

std::vector<float> snare(Rng& rng, double body, double length) {
    synth::Oscillator tone, tone2;
    Svf noiseBand;
    noiseBand.set(2600, 0.6);
    return synth::render(length, [&](double t, std::size_t) {
        // Three quick bursts at the start make it a snare-and-clap.
        double clap = 0.0;
        // The bursts start at 0, 9 and 18 ms. The first two die within a few milliseconds, while
        // the last has a 70 ms tail.
        for (int k = 0; k < 3; ++k) {
            const double tk = t - k * 0.009;
            if (tk >= 0) clap += std::exp(-tk / (k == 2 ? 0.07 : 0.006));
        }
        const double n = noiseBand.band(rng.bipolar());
        const double skin = (tone.sine(185 * (1 + 0.3 * std::exp(-t / 0.01))) + 0.5 * tone2.sine(330)) * std::exp(-t / 0.06);
        return synth::softClip(1.4 * (n * (0.7 * clap + 0.9 * std::exp(-t / 0.14)) + skin * body));
    });
}

std::vector<float> hat(Rng& rng, double decay) {
    Svf hp, bp;
    hp.set(7500, 0.7);
    bp.set(10000, 1.2);
    return synth::render(decay * 5.0, [&](double t, std::size_t) {
        const double n = rng.bipolar();
        return (hp.high(n) * 0.7 + bp.band(n) * 0.5) * synth::pluck(t, 0.0005, decay);
    });
}

std::vector<float> shaker(Rng& rng) {
    Svf bp;
    bp.set(6000, 1.0);
    return synth::render(0.09, [&](double t, std::size_t) {
        return bp.band(rng.bipolar()) * synth::adsr(t, 0.012, 0.03, 0.0, 0.01, 0.04);
    });
}

std::vector<float> pluck(double freq, double length, double brightness) {
    synth::Oscillator a(0.0), b(0.5);
    Svf lp;
    return synth::render(length, [&](double t, std::size_t) {
        // The cutoff is reset before each sample is filtered. At 220 Hz and brightness 1 it falls
        // from 2244 Hz towards 264 Hz.
        lp.set(freq * (1.2 + brightness * 9.0 * std::exp(-t / 0.06)), 1.2);
        const double v = a.saw(freq) * 0.6 + b.square(freq * 1.002, 0.35) * 0.4;
        return lp.low(v) * synth::pluck(t, 0.002, 0.28);
    });
}

std::vector<float> pad(double freq, double held, double release, double cutoff) {
    synth::Oscillator a(0.1), b(0.45), c(0.8);
    Svf lp;
    lp.set(cutoff, 0.7);
    return synth::render(held + release, [&](double t, std::size_t) {
        // A slow wobble of 0.2 percent, one cycle in about 3.3 s. Multiplying one saw and dividing
        // another moves them in opposite directions, so the beating between the voices keeps
        // changing.
        const double drift = 1.0 + 0.002 * std::sin(2 * M_PI * 0.3 * t);
        const double v = a.saw(freq * drift) + b.saw(freq * 1.006) + c.saw(freq * 0.994 / drift);
        return lp.low(v) * synth::adsr(t, 0.35, 0.4, 0.8, release, held) * 0.3;
    });
}

std::vector<float> bass(double freq, double held, double release) {
    synth::Oscillator s, tri;
    return synth::render(held + release, [&](double t, std::size_t) {
        const double v = s.sine(freq) + 0.35 * tri.triangle(freq * 2.0);
        // Clipping comes before the envelope, so the amount of drive stays the same while the note
        // fades.
        return synth::softClip(1.3 * v) * synth::adsr(t, 0.006, 0.15, 0.8, release, held);
    });
}

std::vector<float> lead(double freq, double held, double release) {
    synth::Oscillator tri, pulse;
    Svf lp;
    lp.set(freq * 4.0, 0.8);
    return synth::render(held + release, [&](double t, std::size_t) {
        // Vibrato is absent for the first 0.15 s, then grows to its full 0.5 percent by 0.35 s; at
        // 440 Hz that is about 2.2 Hz either way.
        const double vib = 1.0 + 0.005 * std::min(1.0, std::max(0.0, t - 0.15) / 0.2) * std::sin(2 * M_PI * 5.2 * t);
        const double v = tri.triangle(freq * vib) * 0.7 + pulse.square(freq * vib, 0.2) * 0.3;
        return lp.low(v) * synth::adsr(t, 0.015, 0.2, 0.7, release, held);
    });
}

}  // namespace instrument
