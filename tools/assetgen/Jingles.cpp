/*
 * Composes the two closing tunes, one triumphant and one mournful. Each voice is rendered as a
 * mono signal and added to a dry buffer at its start time, and finishJingle turns the completed
 * mix into the result, so all parts must be added before that call. The buffer lengths are fixed
 * by hand: a part that starts later or lasts longer has to be checked against them.
 */
#include "Sounds.h"

#include "Rng.h"
#include "Svf.h"
#include "Synth.h"

#include <cmath>

namespace {

// A brass-like voice: three detuned saws through a low-pass that opens on the attack.
std::vector<float> brass(double freq, double held, double release, double brightness, double vibratoFrom) {
    synth::Oscillator a(0.0), b(0.33), c(0.66);
    Svf lp;
    return synth::render(held + release, [&](double t, std::size_t) {
        // Counting the sine from vibratoFrom makes it start at zero, so the pitch doesn't jump
        // when the vibrato sets in.
        const double vib = t > vibratoFrom ? 1.0 + 0.006 * std::sin(2 * M_PI * 5.5 * (t - vibratoFrom)) : 1.0;
        const double f = freq * vib;
        const double env = synth::adsr(t, 0.02, 0.12, 0.8, release, held);
        // With brightness 1 the cutoff falls from 7 times the note's frequency towards 3 times. It
        // follows the plain frequency, not the vibrato.
        lp.set(freq * (1.5 + brightness * (1.5 + 4.0 * std::exp(-t / 0.08))), 0.9);
        const double v = a.saw(f) + b.saw(f * 1.004) + c.saw(f * 0.996);
        return lp.low(v) * env * 0.35;
    });
}

// The two upper partials fade faster than the fundamental, so the strike is bright and the ring
// mellow. The top one, at 3.01 instead of 3, is slightly out of tune for a metallic edge.
std::vector<float> bellNote(double freq, double length) {
    synth::Oscillator a, b, c;
    return synth::render(length, [&](double t, std::size_t) {
        return (a.sine(freq) + 0.4 * b.sine(freq * 2.0) * std::exp(-t / 0.2) + 0.2 * c.sine(freq * 3.01) * std::exp(-t / 0.08)) *
               synth::pluck(t, 0.001, 0.35);
    });
}

std::vector<float> snareHit(Rng& rng, double level) {
    Svf hp;
    hp.set(1800, 0.7);
    synth::Oscillator tone;
    return synth::render(0.12, [&](double t, std::size_t) {
        return (hp.high(rng.bipolar()) * 0.8 + tone.sine(200) * 0.4) * std::exp(-t / 0.04) * level;
    });
}

}  // namespace

AudioBuffer wellDoneJingle() {
    AudioBuffer dry(AudioBuffer::framesFor(2.3));
    // The snare roll and the cymbal draw from this one generator in turn, so reordering them or
    // changing the number of hits alters the noise of what follows.
    Rng rng(201);
    // C, F, then a high C major held: a rising fanfare.
    const int chords[3][4] = {{60, 64, 67, 72}, {65, 69, 72, 77}, {72, 76, 79, 84}};
    // The short chords last 0.17 s plus a 0.08 s release, so each overlaps the next by about 10
    // ms. They end before the vibrato's 0.35 s mark, which leaves only the held chord vibrating.
    // That one ends at 0.48 + 1.15 + 0.45 = 2.08 s, inside the 2.3 s buffer.
    const double starts[3] = {0.0, 0.24, 0.48}, helds[3] = {0.17, 0.17, 1.15};
    for (int c = 0; c < 3; ++c) {
        for (int n = 0; n < 4; ++n) {
            dry.addMono(brass(synth::noteHz(chords[c][n]), helds[c], c == 2 ? 0.45 : 0.08, c == 2 ? 1.2 : 1.0, 0.35),
                        AudioBuffer::framesFor(starts[c]), 0.5, (n - 1.5) * 0.3, false);
        }
    }
    // Sparkle on top: a quick arpeggio of bells on the last chord.
    const int arp[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        dry.addMono(bellNote(synth::noteHz(arp[i]), 0.9), AudioBuffer::framesFor(0.48 + i * 0.07), 0.22, -0.4 + i * 0.27,
                    false);
    }
    // A snare roll leading into the last chord, then a cymbal.
    for (int i = 0; i < 8; ++i) {
        // Hits fall every 60 ms from 0 to 0.42 s, rising in level from 0.3 to 0.79, so the next
        // beat of the roll is the chord at 0.48 s.
        dry.addMono(snareHit(rng, 0.3 + 0.07 * i), AudioBuffer::framesFor(i * 0.06), 1.0, 0.1, false);
    }
    Svf cymbal;
    cymbal.set(6500, 0.6);
    const std::vector<float> crash = synth::render(1.6, [&](double t, std::size_t) {
        return cymbal.high(rng.bipolar()) * synth::pluck(t, 0.002, 0.45) * 0.6;
    });
    dry.addMono(crash, AudioBuffer::framesFor(0.48), 0.7, 0.0, false);
    synth::Oscillator boom;
    const std::vector<float> timpani = synth::render(0.8, [&](double t, std::size_t) {
        // The pitch starts 20 percent sharp and settles within a fraction of a second, like a
        // struck drum skin.
        return boom.sine(synth::noteHz(36) * (1 + 0.2 * std::exp(-t / 0.03))) * synth::pluck(t, 0.002, 0.25);
    });
    dry.addMono(timpani, AudioBuffer::framesFor(0.48), 0.6, 0.0, false);
    return finishJingle(dry, 0.7, 0.35);
}

AudioBuffer gameOverJingle() {
    AudioBuffer dry(AudioBuffer::framesFor(3.0));
    // Wah, wah, wah, waaah: a muted trombone sliding down by semitones.
    const int notes[] = {58, 57, 56, 55};
    const double starts[] = {0.0, 0.42, 0.84, 1.26}, helds[] = {0.34, 0.34, 0.34, 0.95};
    for (int i = 0; i < 4; ++i) {
        // Declared inside the loop so each note starts with fresh oscillators and filter, with
        // nothing carried over from the one before.
        synth::Oscillator saw, pulse;
        Svf mute;
        const double base = synth::noteHz(notes[i]);
        const double held = helds[i];
        const bool last = i == 3;
        const std::vector<float> note = synth::render(held + 0.3, [&](double t, std::size_t) {
            const double scoop = 1.0 - 0.03 * std::exp(-t / 0.04);  // slides up into each note
            const double vib = last ? 1.0 + 0.012 * std::min(1.0, t / 0.5) * std::sin(2 * M_PI * 5.0 * t) : 1.0;
            // After 0.9 s the last note sinks by 6 percent per second. It is rendered for 1.25 s,
            // so it ends about 2 percent flat.
            const double droop = last ? 1.0 - 0.06 * std::max(0.0, t - 0.9) : 1.0;
            const double f = base * scoop * vib * droop;
            // The plunger mute: the tone opens then closes on every note, "wah".
            const double wah = std::sin(M_PI * std::min(1.0, t / held));
            // On the first three notes the cutoff goes from 350 Hz up to 1850 Hz halfway through
            // the held time and back, then stays at 350 Hz during the release. The last note also
            // wobbles the opening between 0.6 and 1 of that range, five times a second.
            mute.set(350 + 1500 * wah * (last ? 0.8 + 0.2 * std::sin(2 * M_PI * 5 * t) : 1.0), 2.5);
            const double v = mute.low(saw.saw(f) * 0.7 + pulse.square(f, 0.3) * 0.3);
            return synth::softClip(1.6 * v) * synth::adsr(t, 0.03, 0.1, 0.85, 0.25, held);
        });
        dry.addMono(note, AudioBuffer::framesFor(starts[i]), 0.9, 0.0, false);
    }
    // A soft low note under the last wah.
    synth::Oscillator tuba;
    Svf lp;
    lp.set(400, 0.7);
    // The 1.4 s covers 1.1 s held plus the 0.3 s release. Starting with the last wah at 1.26 s, it
    // ends at 2.66 s, within the 3 s buffer.
    const std::vector<float> bass = synth::render(1.4, [&](double t, std::size_t) {
        return lp.low(tuba.saw(synth::noteHz(43))) * synth::adsr(t, 0.05, 0.2, 0.7, 0.3, 1.1) * 0.5;
    });
    dry.addMono(bass, AudioBuffer::framesFor(1.26), 0.7, 0.0, false);
    return finishJingle(dry, 0.5, 0.25);
}
