#include "Sounds.h"

#include "Instruments.h"
#include "Reverb.h"
#include "Rng.h"
#include "Synth.h"

#include <cmath>

namespace {

// 16 bars of 4/4 at about 90 BPM; 29394 frames a beat makes the loop a whole number of MP3
// frames (1152 samples), so it can be cut into a seamless MP3 loop.
constexpr std::size_t kBeat = 29394;
constexpr int kBars = 16;

std::size_t at(double beat) { return static_cast<std::size_t>(beat * kBeat + 0.5); }
double beats(double n) { return n * kBeat / synth::kRate; }

struct Chord {
    int root;       // bass note
    int tones[3];   // pad voicing
};
// D Bm G A | D Bm G A | G A F#m Bm | Em G A A: the loop resolves A -> D at its seam.
const Chord kD{38, {62, 66, 69}}, kBm{35, {59, 62, 66}}, kG{43, {59, 62, 67}}, kA{45, {57, 61, 64}},
    kFsm{42, {57, 61, 66}}, kEm{40, {59, 64, 67}};
const Chord* const kProgression[kBars] = {&kD, &kBm, &kG, &kA, &kD, &kBm, &kG, &kA,
                                          &kG, &kA, &kFsm, &kBm, &kEm, &kG, &kA, &kA};

struct Note {
    double beat, length;
    int pitch;
};
// The tune of the second half (bars 9-16), beats counted from the loop's start.
const Note kMelody[] = {
    {32, 1.5, 83}, {33.5, 0.5, 81}, {34, 1, 79}, {35, 1, 74},  {36, 1, 76},   {37, 1, 78},   {38, 2, 81},
    {40, 1.5, 85}, {41.5, 0.5, 83}, {42, 1, 81}, {43, 1, 78},  {44, 2, 83},   {46, 1, 78},   {47, 1, 74},
    {48, 1, 76},   {49, 1, 79},     {50, 1.5, 83}, {51.5, 0.5, 81}, {52, 1, 79}, {53, 2, 86}, {55, 1, 83},
    {56, 1, 85},   {57, 1, 83},     {58, 1, 81}, {59, 1, 76},  {60, 2, 81},   {62, 1, 76},   {63, 1, 73},
};
// A quieter answer in bars 5-8.
const Note kCounter[] = {{16, 2, 78}, {18, 2, 74}, {20, 2, 74}, {22, 2, 78}, {24, 2, 79}, {26, 2, 74}, {28, 3, 76}, {31, 1, 73}};

}  // namespace

AudioBuffer titleTheme() {
    const std::size_t loop = at(kBars * 4);
    AudioBuffer pads(loop), plucks(loop), low(loop), drums(loop), tune(loop);
    Rng rng(401);
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = *kProgression[bar];
        const double b0 = bar * 4.0;
        for (int i = 0; i < 3; ++i)
            pads.addMono(instrument::pad(synth::noteHz(c.tones[i]), beats(4.0), beats(1.5), 1400), at(b0), 0.45,
                         (i - 1) * 0.5, true);
        // Arpeggio in eighths over the chord, an octave up.
        const int arp[8] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int e = 0; e < 8; ++e) {
            const int k = arp[e];
            const int pitch = (k == 3 ? c.tones[0] + 12 : c.tones[k]) + 12;
            plucks.addMono(instrument::pluck(synth::noteHz(pitch), 0.9, e % 2 ? 0.6 : 1.0), at(b0 + e * 0.5),
                           e % 2 ? 0.22 : 0.3, std::sin(e * 0.8) * 0.5, true);
        }
        // Bass: long roots for the opening, a walking figure once the drums come in.
        const double root = synth::noteHz(c.root);
        if (bar < 4) {
            low.addMono(instrument::bass(root, beats(3.8), 0.2), at(b0), 0.55, 0.0, true);
        } else {
            low.addMono(instrument::bass(root, beats(1.4), 0.08), at(b0), 0.6, 0.0, true);
            low.addMono(instrument::bass(root, beats(0.4), 0.06), at(b0 + 1.5), 0.45, 0.0, true);
            low.addMono(instrument::bass(root, beats(0.9), 0.06), at(b0 + 2), 0.55, 0.0, true);
            low.addMono(instrument::bass(root * 2.0, beats(0.8), 0.08), at(b0 + 3), 0.45, 0.0, true);
        }
        // Drums: a soft heartbeat first, then a relaxed backbeat with a shaker.
        drums.addMono(instrument::kick(0.2, 0.5), at(b0), bar < 4 ? 0.45 : 0.7, 0.0, true);
        for (int s = 0; s < 16; ++s) {
            drums.addMono(instrument::shaker(rng), at(b0 + s * 0.25), (s % 2 ? 0.12 : 0.2) * (bar < 4 ? 0.6 : 1.0),
                          0.35, true);
        }
        if (bar >= 4) {
            drums.addMono(instrument::kick(0.2, 0.5), at(b0 + 2), 0.6, 0.0, true);
            if (bar % 2) drums.addMono(instrument::kick(0.1, 0.4), at(b0 + 2.5), 0.35, 0.0, true);
            drums.addMono(instrument::snare(rng, 0.6, 0.4), at(b0 + 1), 0.32, -0.1, true);
            drums.addMono(instrument::snare(rng, 0.6, 0.4), at(b0 + 3), 0.32, -0.1, true);
            if (bar == kBars - 1) {
                for (int s = 1; s < 4; ++s)
                    drums.addMono(instrument::snare(rng, 0.4, 0.25), at(b0 + 3 + s * 0.25), 0.14 + 0.04 * s, 0.1, true);
            }
        }
    }
    for (const Note& n : kMelody)
        tune.addMono(instrument::lead(synth::noteHz(n.pitch), beats(n.length) * 0.92, 0.25), at(n.beat), 0.5, 0.1, true);
    for (const Note& n : kCounter)
        tune.addMono(instrument::lead(synth::noteHz(n.pitch - 12), beats(n.length) * 0.9, 0.3), at(n.beat), 0.28, -0.2, true);

    // Echo on the plucks and the tune, a wide room on everything melodic.
    AudioBuffer mix(loop);
    mix.mix(pads, 0, 1.0);
    mix.mix(plucks, 0, 1.0);
    mix.mix(low, 0, 1.0);
    mix.mix(drums, 0, 1.0);
    mix.mix(tune, 0, 1.0);
    AudioBuffer echoSend(loop);
    echoSend.mix(plucks, 0, 1.0);
    echoSend.mix(tune, 0, 1.0);
    mix.mix(loopedEffect(echoSend, [](const AudioBuffer& in, AudioBuffer& out) {
                pingPongDelay(in, out, at(0.75), 0.4, 0.35);
            }),
            0, 1.0);
    AudioBuffer roomSend(loop);
    roomSend.mix(pads, 0, 1.0);
    roomSend.mix(plucks, 0, 1.0);
    roomSend.mix(tune, 0, 1.0);
    roomSend.mix(drums, 0, 0.3);
    mix.mix(loopedEffect(roomSend, [](const AudioBuffer& in, AudioBuffer& out) {
                Reverb room(0.8, 0.4, 1.0);
                room.process(in, out, 0.5);
            }),
            0, 1.0);
    mix.saturate(1.4);
    return masterLoop(mix);
}
