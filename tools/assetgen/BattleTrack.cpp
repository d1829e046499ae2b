#include "Sounds.h"

#include "Instruments.h"
#include "Reverb.h"
#include "Rng.h"
#include "Svf.h"
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace {

// 24 bars at 140 BPM in half time: 18900 frames a beat, and 24 bars are a whole number of
// MP3 frames. Bars 1-8 build up, 9-16 drop with the wobble bass, 17-24 drop again with a lead.
constexpr std::size_t kBeat = 18900;
constexpr int kBars = 24;

std::size_t at(double beat) { return static_cast<std::size_t>(beat * kBeat + 0.5); }
double beats(double n) { return n * kBeat / synth::kRate; }

// E minor: Em, C, D, Bm, two bars each.
const int kRoots[4] = {28, 36, 38, 35};
const int kPadChords[4][3] = {{52, 55, 59}, {52, 55, 60}, {54, 57, 62}, {54, 59, 62}};
int chordOf(int bar) { return (bar / 2) % 4; }

// Wobble speed per beat, in LFO cycles per beat: each bar of a drop has its own rhythm.
const double kWobbleA[4][4] = {{1, 1, 2, 2}, {2, 2, 1, 4}, {1, 1, 3, 3}, {2, 4, 2, 0.5}};
const double kWobbleB[4][4] = {{2, 3, 2, 4}, {1, 2, 4, 4}, {3, 3, 2, 1}, {4, 2, 3, 0.5}};

// The wobble bass for one bar: detuned saws an octave up and a square through a resonant
// low-pass swept by an LFO locked to the beat, driven hard, over a clean sub on the root.
std::vector<float> wobbleBar(double freq, const double rates[4], double phaseOffset) {
    synth::Oscillator s1(0.0), s2(0.37), sq(0.5), sub(0.0);
    Svf lp, tame;
    tame.set(4500, 0.7);
    double lfoPhase = phaseOffset;
    return synth::render(beats(4.0), [&](double t, std::size_t) {
        const double beat = t / beats(1.0);
        const double rate = rates[std::min(3, static_cast<int>(beat))];
        lfoPhase += rate / beats(1.0) / synth::kRate;
        const double lfo = 0.5 - 0.5 * std::cos(2 * M_PI * lfoPhase);
        lp.set(90 + 2600 * lfo * lfo, 4.5);
        const double raw = s1.saw(freq * 2.0) + s2.saw(freq * 2.014) + 0.8 * sq.square(freq);
        const double growl = tame.low(synth::softClip(2.8 * lp.low(raw)));
        const double env = std::min(1.0, t / 0.004) * std::min(1.0, (beats(4.0) - t) / 0.004);
        return (growl * 0.55 + 0.6 * sub.sine(freq)) * env;
    });
}

}  // namespace

AudioBuffer battleTrack() {
    const std::size_t loop = at(kBars * 4);
    AudioBuffer drums(loop), bassBus(loop), pads(loop), leads(loop), fx(loop);
    Rng rng(501);
    std::vector<std::size_t> kicks;
    const int leadRiff[8] = {76, 79, 83, 79, 81, 79, 76, 74};

    for (int bar = 0; bar < kBars; ++bar) {
        const double b0 = bar * 4.0;
        const int section = bar / 8;  // 0 build, 1 first drop, 2 second drop
        const int chord = chordOf(bar);
        const double root = synth::noteHz(kRoots[chord]);
        const bool drop = section > 0;

        // Half-time drums: kick on one, snare on three; the drops add pushes and ghost kicks.
        std::vector<double> kickBeats = {0.0};
        if (drop) kickBeats.push_back(bar % 2 ? 1.5 : 2.75);
        if (drop && bar % 4 == 3) kickBeats.push_back(3.5);
        if (!drop && bar >= 4) kickBeats.push_back(2.5);
        for (double k : kickBeats) {
            drums.addMono(instrument::kick(0.8, 0.5), at(b0 + k), 0.95, 0.0, true);
            kicks.push_back(at(b0 + k));
        }
        drums.addMono(instrument::snare(rng, 1.0, 0.6), at(b0 + 2), 0.8, 0.05, true);
        const int hatsPerBeat = drop ? 4 : 2;
        for (int h = 0; h < 4 * hatsPerBeat; ++h) {
            const double swing = (h % 2) ? 0.04 : 0.0;
            const bool open = drop && h == 4 * hatsPerBeat - 2;
            drums.addMono(instrument::hat(rng, open ? 0.12 : 0.025), at(b0 + (h + swing) / hatsPerBeat),
                          (h % 2 ? 0.18 : 0.3) * (open ? 1.3 : 1.0), 0.3, true);
        }
        if (bar == 7) {
            // Snare roll and riser into the first drop.
            for (int s = 0; s < 16; ++s)
                drums.addMono(instrument::snare(rng, 0.5, 0.2), at(b0 + s * 0.25), 0.15 + 0.025 * s, -0.05, true);
        }
        if (bar == 23) {
            for (int s = 12; s < 16; ++s)
                drums.addMono(instrument::snare(rng, 0.6, 0.2), at(b0 + s * 0.25), 0.35, 0.05, true);
        }

        if (drop) {
            const double (&rates)[4][4] = section == 1 ? kWobbleA : kWobbleB;
            bassBus.addMono(wobbleBar(root, rates[bar % 4], 0.0), at(b0), 0.9, 0.0, true);
        } else {
            bassBus.addMono(instrument::bass(root, beats(3.9), 0.05), at(b0), 0.8, 0.0, true);
        }
        // Pads: full in the build, held back under the drops.
        if (bar % 2 == 0) {
            for (int i = 0; i < 3; ++i)
                pads.addMono(instrument::pad(synth::noteHz(kPadChords[chord][i]), beats(7.6), beats(1.0), drop ? 900 : 1800),
                             at(b0), drop ? 0.35 : 0.6, (i - 1) * 0.6, true);
        }
        if (section == 2) {
            for (int e = 0; e < 8; ++e) {
                leads.addMono(instrument::pluck(synth::noteHz(leadRiff[(e + bar) % 8]), 0.5, 1.0), at(b0 + e * 0.5),
                              0.35, e % 2 ? 0.4 : -0.4, true);
            }
        }
    }
    // The riser: noise swept up over the two bars before the first drop.
    {
        Svf sweep;
        const double length = beats(8.0);
        const std::vector<float> riser = synth::render(length, [&](double t, std::size_t) {
            const double p = t / length;
            sweep.set(300 + 7000 * p * p, 2.5);
            return sweep.band(rng.bipolar()) * p * p * 1.2;
        });
        fx.addMono(riser, at(24), 0.7, 0.0, true);
    }

    // Side-chain pump: everything but the drums ducks under each kick.
    std::vector<float> duck(loop, 1.0f);
    for (std::size_t k : kicks) {
        for (std::size_t i = 0; i < at(1.0); ++i) {
            const float d = static_cast<float>(1.0 - 0.6 * std::exp(-static_cast<double>(i) / (0.09 * synth::kRate)));
            float& slot = duck[(k + i) % loop];
            slot = std::min(slot, d);
        }
    }
    AudioBuffer music(loop);
    music.mix(bassBus, 0, 1.0);
    music.mix(pads, 0, 1.0);
    music.mix(leads, 0, 1.0);
    music.mix(fx, 0, 1.0);
    AudioBuffer echoSend(loop);
    echoSend.mix(leads, 0, 1.0);
    music.mix(loopedEffect(echoSend, [](const AudioBuffer& in, AudioBuffer& out) {
                  pingPongDelay(in, out, at(0.75), 0.45, 0.4);
              }),
              0, 1.0);
    for (std::size_t i = 0; i < loop; ++i) {
        music.left()[i] *= duck[i];
        music.right()[i] *= duck[i];
    }
    AudioBuffer roomSend(loop);
    roomSend.mix(pads, 0, 0.6);
    roomSend.mix(leads, 0, 1.0);
    roomSend.mix(drums, 0, 0.35);
    AudioBuffer mix(loop);
    mix.mix(music, 0, 1.0);
    mix.mix(drums, 0, 1.0);
    mix.mix(loopedEffect(roomSend, [](const AudioBuffer& in, AudioBuffer& out) {
                Reverb room(0.6, 0.5, 1.0);
                room.process(in, out, 0.4);
            }),
            0, 1.0);
    mix.saturate(1.8);
    return masterLoop(mix);
}
