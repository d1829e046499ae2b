/*
 * Synthesises the game's short sounds from oscillators and filtered noise. Each sound function
 * builds mono layers with synth::render, adds them to a dry buffer at chosen start times and
 * gains, and hands the result to finishEffect, which adds the room and sets the loudness. Layers
 * are placed so that they end inside the dry buffer; room for the reverb is added later. The
 * random generators and filters are local to each call, but within a sound the layers often share
 * one generator, so adding or moving a random draw changes everything drawn after it.
 */
#include "Sounds.h"

#include "Mastering.h"
#include "Reverb.h"
#include "Rng.h"
#include "Svf.h"
#include "Synth.h"

#include <cmath>

using synth::kRate;

namespace {

// A little room and no tail silence; the peak at -1 dBFS.
AudioBuffer inRoom(const AudioBuffer& dry, double roomSize, double wet) {
    // The extra 0.6 s of silence gives the reverb somewhere to ring out after the dry sound ends.
    AudioBuffer padded(dry.frames() + AudioBuffer::framesFor(0.6));
    padded.mix(dry, 0, 1.0);
    AudioBuffer out(padded.frames());
    out.mix(padded, 0, 1.0);
    Reverb room(roomSize, 0.45, 0.9);
    room.process(padded, out, wet);
    out.highPass(30.0);
    // The reverb tail is cut where it falls 40 dB under the peak: effects stay short.
    out.normalise(mastering::kPeakDbfs);
    out.trimTail(0.009, 0.04);
    out.normalise(mastering::kPeakDbfs);
    return out;
}

}  // namespace

AudioBuffer finishEffect(const AudioBuffer& dry, double roomSize, double wet) {
    AudioBuffer out = inRoom(dry, roomSize, wet);
    out.densify(mastering::kEffectRmsDbfs, mastering::kPeakDbfs, mastering::kEffectMaxDrive);
    return out;
}

// Shares the room step with finishEffect but is set to the jingle RMS level instead of being
// densified towards the effect level.
AudioBuffer finishJingle(const AudioBuffer& dry, double roomSize, double wet) {
    AudioBuffer out = inRoom(dry, roomSize, wet);
    out.levelTo(mastering::jingleRmsDbfs());
    return out;
}

namespace {

// A water droplet: a short sine whose pitch rises as the bubble closes.
std::vector<float> droplet(double f0, double length) {
    synth::Oscillator osc;
    return synth::render(length, [&](double t, std::size_t) {
        // The pitch climbs in a straight line to 2.6 times its start: 1000 Hz ends at 2600 Hz. The
        // fade is a fixed share of the length, so short drops also die away sooner.
        const double f = f0 * (1.0 + 1.6 * t / length);
        return osc.sine(f) * synth::pluck(t, 0.0015, length * 0.35);
    });
}

// A struck metal object: inharmonic partials, each decaying on its own.
std::vector<float> metalHit(double base, double length, double brightness) {
    // The five partials sit at uneven multiples of the base, which makes the ear hear metal and
    // not a note. Higher ones start weaker and fade sooner. With base 310 the top one is at about
    // 2908 Hz.
    const double ratios[] = {1.0, 2.32, 4.25, 6.63, 9.38};
    const double amps[] = {1.0, 0.7, 0.5, 0.35, 0.25};
    const double decays[] = {0.35, 0.22, 0.15, 0.1, 0.07};
    synth::Oscillator osc[5] = {synth::Oscillator(0.0), synth::Oscillator(0.3), synth::Oscillator(0.6),
                                synth::Oscillator(0.1), synth::Oscillator(0.8)};
    Rng rng(static_cast<std::uint64_t>(base));
    Svf click;
    click.set(4000, 0.7);
    return synth::render(length, [&](double t, std::size_t) {
        double v = 0;
        // Brightness is raised to the partial's number, so it leaves the lowest alone and thins
        // the upper ones: 0.9 scales the fifth by 0.66. The decay times are meant for a 0.6 s hit
        // and stretch with length; at 0.35 s the first becomes 0.20.
        for (int p = 0; p < 5; ++p)
            v += osc[p].sine(base * ratios[p]) * amps[p] * std::pow(brightness, p) * synth::pluck(t, 0.0008, decays[p] * length / 0.6);
        // A burst of low-passed noise, nearly gone after a few hundredths of a second, gives the
        // strike its contact.
        v += click.low(rng.bipolar()) * std::exp(-t / 0.012) * 1.5;
        return v * 0.5;
    });
}

// A sine that drops from fStart to fEnd, with the pitch falling faster than the loudness. For 130
// to 42 Hz and tau 0.2, the pitch is already near 74 Hz after 0.08 s. Driving it by 2 into the
// soft clip flattens the peaks and adds overtones.
std::vector<float> thump(double fStart, double fEnd, double tau, double length) {
    synth::Oscillator osc;
    return synth::render(length, [&](double t, std::size_t) {
        const double f = fEnd + (fStart - fEnd) * std::exp(-t / (tau * 0.4));
        return synth::softClip(2.0 * osc.sine(f) * synth::pluck(t, 0.001, tau));
    });
}

}  // namespace

AudioBuffer splashSound() {
    AudioBuffer dry(AudioBuffer::framesFor(0.45));
    Rng rng(101);
    // The slap: a burst of noise whose band falls as the water spreads.
    Svf bp, body;
    body.set(900, 0.7);
    const std::vector<float> slap = synth::render(0.3, [&](double t, std::size_t) {
        // The band's centre starts at 3800 Hz and settles towards 1200, passing about 2156 at 0.05
        // s. The filter is retuned on every sample so that the sweep has no steps.
        bp.set(1200 + 2600 * std::exp(-t / 0.05), 1.3);
        const double n = rng.bipolar();
        return bp.band(n) * 1.6 * synth::pluck(t, 0.0008, 0.05) + body.low(n) * 0.8 * synth::pluck(t, 0.002, 0.08);
    });
    dry.addMono(slap, 0, 1.0, 0.0, false);
    dry.addMono(thump(160, 70, 0.04, 0.15), 0, 0.35, 0.0, false);
    for (int i = 0; i < 8; ++i) {
        // The window for the random start widens with i: the first drop falls within 0.071 s and
        // the last can come as late as 0.316 s. Even with a 0.05 s drop that ends inside the 0.45
        // s buffer.
        const double at = 0.015 + rng.range(0.0, 0.28) * (i / 8.0 + 0.2);
        dry.addMono(droplet(rng.range(900, 2300), rng.range(0.025, 0.05)), AudioBuffer::framesFor(at),
                    rng.range(0.15, 0.35), rng.range(-0.7, 0.7), false);
    }
    return finishEffect(dry, 0.35, 0.25);
}

AudioBuffer streamSound() {
    AudioBuffer dry(AudioBuffer::framesFor(0.5));
    Rng rng(102);
    Svf hp, bp, whistle, whoosh;
    hp.set(900, 0.7);
    bp.set(5200, 0.6);
    whistle.set(3300, 7.0);
    const std::vector<float> spray = synth::render(0.5, [&](double t, std::size_t) {
        const double n = rng.bipolar();
        // Two slow sines at unrelated rates move the level between 0.74 and 1.26 at the extremes,
        // so the hiss does not sound steady or plainly periodic.
        const double flutter = 1.0 + 0.18 * std::sin(2 * M_PI * 31 * t) + 0.08 * std::sin(2 * M_PI * 53 * t);
        const double env = synth::adsr(t, 0.012, 0.06, 0.75, 0.22, 0.26);
        // The whoosh climbs from 300 to 2800 Hz in 0.12 s and then holds, while its own fade
        // removes it from the mix.
        whoosh.set(300 + 2500 * std::min(1.0, t / 0.12), 0.8);
        const double hiss = bp.band(hp.high(n)) * 1.8 + whistle.band(n) * 0.35;
        return (hiss * flutter + whoosh.band(n) * 0.7 * std::exp(-t / 0.08)) * env;
    });
    // The second spray has its own generator and filters, so its noise is different from the first
    // layer's and the two do not merge into one source.
    Rng rng2(103);
    Svf bp2, hp2;
    hp2.set(1100, 0.7);
    bp2.set(4600, 0.7);
    const std::vector<float> spray2 = synth::render(0.5, [&](double t, std::size_t) {
        return bp2.band(hp2.high(rng2.bipolar())) * 1.8 * synth::adsr(t, 0.015, 0.06, 0.7, 0.2, 0.25);
    });
    dry.addMono(spray, 0, 1.0, -0.3, false);
    dry.addMono(spray2, 0, 0.8, 0.35, false);
    return finishEffect(dry, 0.3, 0.15);
}

AudioBuffer explosionSound() {
    AudioBuffer dry(AudioBuffer::framesFor(0.85));
    Rng rng(104);
    dry.addMono(thump(130, 42, 0.2, 0.6), 0, 0.9, 0.0, false);
    // The blorp: a falling, wobbling resonant voice of goo.
    synth::Oscillator saw, sub;
    Svf lp;
    const std::vector<float> blorp = synth::render(0.7, [&](double t, std::size_t) {
        // The voice falls from 255 Hz towards 65.
        const double f = 65 + 190 * std::exp(-t / 0.12);
        const double wobble = 0.5 + 0.5 * std::sin(2 * M_PI * 17 * t);
        // The wobble swings from 0 to 1 but is mapped to 0.5 to 1 here, so the filter never closes
        // fully on it. At t = 0 the cutoff is 180 + 1700 * 0.75 = 1455 Hz.
        lp.set(180 + 1700 * std::exp(-t / 0.15) * (0.5 + 0.5 * wobble), 5.0);
        // The square runs at half the frequency, one octave below the saw, to give the voice
        // weight.
        const double v = lp.low(saw.saw(f) * 0.7 + sub.square(f * 0.5) * 0.3);
        return synth::softClip(1.8 * v) * synth::pluck(t, 0.004, 0.22);
    });
    dry.addMono(blorp, AudioBuffer::framesFor(0.005), 0.8, 0.0, false);
    Svf splat;
    splat.set(1400, 0.8);
    const std::vector<float> wet = synth::render(0.4, [&](double t, std::size_t) {
        return splat.low(rng.bipolar()) * synth::pluck(t, 0.001, 0.09) * 1.4;
    });
    dry.addMono(wet, 0, 0.6, 0.0, false);
    for (int i = 0; i < 6; ++i) {
        dry.addMono(droplet(rng.range(220, 520), rng.range(0.05, 0.09)), AudioBuffer::framesFor(rng.range(0.05, 0.45)),
                    0.3, rng.range(-0.8, 0.8), false);
    }
    return finishEffect(dry, 0.5, 0.3);
}

AudioBuffer gruntSound() {
    AudioBuffer dry(AudioBuffer::framesFor(0.6));
    Rng rng(105);
    synth::Oscillator glottis, growl;
    Svf f1, f2, f3, breathFilter, mouth;
    breathFilter.set(1800, 0.8);
    mouth.set(3200, 0.7);
    // "Hrr-umph": a growled syllable rising a little, then a sulky fall that closes to a hum.
    const std::vector<float> voice = synth::render(0.55, [&](double t, std::size_t) {
        // Both pieces equal 175 Hz at 0.1 s, so the pitch has no jump there; keep them matched
        // when changing either. By 0.5 s it has fallen to about 100 Hz.
        const double contour = t < 0.1 ? 135 + 40 * t / 0.1 : 175 * std::exp(-(t - 0.1) * 1.4);
        const double f = contour * (1.0 + 0.025 * std::sin(2 * M_PI * 6.5 * t) + 0.01 * rng.bipolar());
        const double src = glottis.saw(f) + 0.45 * growl.square(f * 0.5);
        // Stays 0 until 0.05 s and reaches 1 at 0.4 s. The three band filters below glide with it:
        // the lowest from 680 to 380 Hz, the middle from 1200 to 750, the top from 2450 up to
        // 2750.
        const double open = std::clamp((t - 0.05) / 0.35, 0.0, 1.0);  // "uh" moving to "oh" then "m"
        f1.set(680 - 300 * open, 6.0);
        f2.set(1200 - 450 * open, 8.0);
        f3.set(2450 + 300 * open, 9.0);
        const double breath = breathFilter.band(rng.bipolar()) * 0.25;
        const double shaped = f1.band(src + breath) * 1.0 + f2.band(src + breath) * 0.55 + f3.band(src) * 0.22;
        // The growl's rattle on the first syllable, easing off before the second.
        const double rattle = 1.0 - std::clamp((t - 0.14) / 0.08, 0.0, 1.0);
        // At full rattle the level swings between 0.3 and 1 at 34 Hz. The rattle begins to ease at
        // 0.14 s and is gone by 0.22, when this factor is exactly 1.
        const double rough = 1.0 - 0.35 * rattle * (1.0 - std::sin(2 * M_PI * 34 * t));
        // A soft break between the two syllables.
        const double gap = 1.0 - 0.45 * std::exp(-std::pow((t - 0.19) / 0.018, 2.0));
        const double env = synth::adsr(t, 0.015, 0.1, 0.8, 0.16, 0.38) * gap;
        // A throat, not a buzzer: the driven voice is rounded off above the third formant.
        return mouth.low(synth::softClip(shaped * 1.6)) * env * rough;
    });
    dry.addMono(voice, 0, 1.0, 0.0, false);
    return finishEffect(dry, 0.25, 0.12);
}

AudioBuffer constructionSound() {
    AudioBuffer dry(AudioBuffer::framesFor(1.2));
    Rng rng(106);
    // Ratchet: clicks speeding up as the turret is cranked down.
    double at = 0.0;
    for (int i = 0; i < 11; ++i) {
        Svf bp;
        bp.set(2900 + 300 * (i % 2), 5.0);
        synth::Oscillator ping;
        const std::vector<float> click = synth::render(0.03, [&](double t, std::size_t) {
            return bp.band(rng.bipolar()) * 2.0 * std::exp(-t / 0.003) + ping.sine(1900) * 0.4 * std::exp(-t / 0.008);
        });
        dry.addMono(click, AudioBuffer::framesFor(at), 0.55, i % 2 ? 0.25 : -0.25, false);
        // The gaps shrink from 0.055 s to 0.027 s over the 11 clicks, which add up to 0.451 s and
        // put the clank at 0.471 s. The step would turn negative at i = 20, so more clicks need a
        // smaller decrement.
        at += 0.055 - i * 0.0028;
    }
    const double clankAt = at + 0.02;
    dry.addMono(metalHit(310, 0.6, 0.9), AudioBuffer::framesFor(clankAt), 0.9, -0.1, false);
    dry.addMono(thump(120, 55, 0.07, 0.2), AudioBuffer::framesFor(clankAt), 0.6, 0.0, false);
    // A smaller, higher hit follows 0.2 s later, at 0.671 s, and ends by 1.021 s, inside the
    // buffer.
    dry.addMono(metalHit(540, 0.35, 0.8), AudioBuffer::framesFor(clankAt + 0.2), 0.45, 0.3, false);
    return finishEffect(dry, 0.45, 0.3);
}

AudioBuffer coinSound() {
    AudioBuffer dry(AudioBuffer::framesFor(1.3));
    auto ding = [](double f, double tau, double length) {
        synth::Oscillator a, b, c, d;
        return synth::render(length, [&](double t, std::size_t) {
            // The second and third partials fade with a share of tau, so they last longer on the
            // long note; the fourth is a brief 0.03 s strike on both.
            return (a.sine(f) + 0.3 * b.sine(2 * f) * std::exp(-t / (tau * 0.5)) +
                    0.15 * c.sine(3 * f) * std::exp(-t / (tau * 0.3)) + 0.1 * d.sine(4.16 * f) * std::exp(-t / 0.03)) *
                   synth::pluck(t, 0.001, tau);
        });
    };
    dry.addMono(ding(synth::noteHz(83), 0.06, 0.3), 0, 0.7, -0.15, false);    // B5
    dry.addMono(ding(synth::noteHz(88), 0.28, 1.2), AudioBuffer::framesFor(0.075), 0.8, 0.15, false);  // E6
    // A short bouncing echo makes it sparkle; room is left for it to ring out.
    AudioBuffer echoed(dry.frames() + AudioBuffer::framesFor(0.3));
    echoed.mix(dry, 0, 1.0);
    pingPongDelay(dry, echoed, AudioBuffer::framesFor(0.11), 0.3, 0.25);
    return finishEffect(echoed, 0.3, 0.15);
}

AudioBuffer pourSound() {
    AudioBuffer dry(AudioBuffer::framesFor(0.8));
    Rng rng(107);
    Svf stream, glugFilter;
    stream.set(750, 1.2);
    const std::vector<float> flow = synth::render(0.75, [&](double t, std::size_t) {
        // The inner sine bends the phase, so the wobble's rate drifts between 8 and 14 Hz and its
        // level between 0.2 and 1.0, which keeps the flow irregular.
        const double wobble = 0.6 + 0.4 * std::sin(2 * M_PI * 11 * t + std::sin(2 * M_PI * 3 * t));
        return stream.band(rng.bipolar()) * wobble * synth::adsr(t, 0.01, 0.1, 0.7, 0.3, 0.45) * 0.8;
    });
    dry.addMono(flow, 0, 1.0, -0.2, false);
    // Glugs: low bubbles bursting as air goes back up the bottle's neck.
    for (int i = 0; i < 4; ++i) {
        synth::Oscillator osc, overtone;
        const double f0 = rng.range(170, 260), len = 0.11;
        glugFilter.set(900, 1.0);
        const std::vector<float> glug = synth::render(len, [&](double t, std::size_t) {
            // The main tone rises to 2.2 times f0 over the glug while the overtone stays at 2.1,
            // so the two start apart and close up.
            return glugFilter.low(osc.sine(f0 * (1 + 1.2 * t / len)) + 0.3 * overtone.sine(f0 * 2.1)) * synth::pluck(t, 0.004, 0.035);
        });
        dry.addMono(glug, AudioBuffer::framesFor(i * 0.16), 0.8, 0.1, false);
    }
    for (int i = 0; i < 9; ++i) {
        dry.addMono(droplet(rng.range(350, 800), rng.range(0.03, 0.06)), AudioBuffer::framesFor(rng.range(0.02, 0.6)),
                    0.35, rng.range(-0.6, 0.6), false);
    }
    return finishEffect(dry, 0.35, 0.2);
}

AudioBuffer cashRegisterSound() {
    AudioBuffer dry(AudioBuffer::framesFor(1.3));
    Rng rng(108);
    // "Ka": the key and the drawer's clunk.
    Svf keyFilter, drawer;
    keyFilter.set(1600, 2.0);
    const std::vector<float> ka = synth::render(0.16, [&](double t, std::size_t) {
        const double n = rng.bipolar();
        drawer.set(400 + 3000 * t / 0.16, 0.9);
        // The drawer stays silent for the first 0.03 s. By then the key's burst has dropped to
        // about 8 %, so the two are heard one after the other.
        return keyFilter.band(n) * 2.0 * std::exp(-t / 0.012) + drawer.band(n) * 0.6 * (t > 0.03 ? std::exp(-(t - 0.03) / 0.05) : 0.0);
    });
    dry.addMono(ka, 0, 0.9, 0.0, false);
    dry.addMono(thump(190, 90, 0.04, 0.12), 0, 0.5, 0.0, false);
    // "Ching": two bright bells beating against each other.
    for (int b = 0; b < 2; ++b) {
        synth::Oscillator p1, p2, p3;
        // The second bell is tuned slightly sharp, to about 2099.3 Hz, and starts 12 ms after the
        // first, so they do not fuse into one strike.
        const double f = b == 0 ? 1568.0 : 2093.0 * 1.003;
        const std::vector<float> bell = synth::render(1.1, [&](double t, std::size_t) {
            return (p1.sine(f) + 0.5 * p2.sine(f * 2.76) * std::exp(-t / 0.15) + 0.25 * p3.sine(f * 5.4) * std::exp(-t / 0.06)) *
                   synth::pluck(t, 0.0008, 0.42);
        });
        dry.addMono(bell, AudioBuffer::framesFor(0.1 + b * 0.012), 0.5, b ? 0.3 : -0.3, false);
    }
    // Coins settling in the drawer.
    for (int i = 0; i < 7; ++i) {
        synth::Oscillator o;
        const double f = rng.range(3200, 6200);
        const std::vector<float> tink = synth::render(0.08, [&](double t, std::size_t) { return o.sine(f) * synth::pluck(t, 0.0008, 0.015); });
        // The earliest coin falls at 0.16 s, just as the key and drawer layer ends.
        dry.addMono(tink, AudioBuffer::framesFor(rng.range(0.16, 0.55)), 0.18, rng.range(-0.8, 0.8), false);
    }
    return finishEffect(dry, 0.45, 0.25);
}
