/*
 * Adds two effects on top of what the output buffer already holds: a reverb and a bouncing echo.
 * The reverb feeds a mono sum to parallel combs, runs their total through all-passes in series,
 * then blends the two sides. Its ring buffers live in the object, so a second process() call
 * continues the first one's tail, while the echo starts from silence each time.
 */
#include "Reverb.h"

#include "Svf.h"

#include <cmath>

namespace {
constexpr int kCombTunings[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassTunings[] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
}  // namespace

// A roomSize of 0..1 maps to a feedback of 0.7..0.98, below 1 so the tail dies away.
Reverb::Reverb(double roomSize, double damping, double width)
    : m_feedback(0.7 + 0.28 * roomSize), m_damping(damping), m_width(width) {
    for (int ch = 0; ch < 2; ++ch) {
        for (int t : kCombTunings) {
            Comb c;
            // The right side's lines are 23 samples longer (1116 becomes 1139), so the mono input
            // comes out different on each side.
            c.buf.assign(t + ch * kStereoSpread, 0.0f);
            m_combs[ch].push_back(c);
        }
        for (int t : kAllPassTunings) {
            AllPass a;
            a.buf.assign(t + ch * kStereoSpread, 0.0f);
            m_allPasses[ch].push_back(a);
        }
    }
}

void Reverb::process(const AudioBuffer& in, AudioBuffer& out, double wet) {
    const float fb = static_cast<float>(m_feedback), damp = static_cast<float>(m_damping);
    // The weights sum to wet: width 1 keeps the sides apart, width 0 gives both the same
    // half-and-half mix.
    const double w1 = wet * (m_width / 2.0 + 0.5), w2 = wet * ((1.0 - m_width) / 2.0);
    for (std::size_t i = 0; i < in.frames(); ++i) {
        const float input = (in.left()[i] + in.right()[i]) * 0.015f;
        float y[2] = {0.0f, 0.0f};
        for (int ch = 0; ch < 2; ++ch) {
            for (Comb& c : m_combs[ch]) {
                const float o = c.buf[c.pos];
                // A one-pole low-pass inside the feedback path, so highs fade faster than lows.
                c.store = o * (1.0f - damp) + c.store * damp;
                c.buf[c.pos] = input + c.store * fb;
                if (++c.pos == c.buf.size()) c.pos = 0;
                y[ch] += o;
            }
            for (AllPass& a : m_allPasses[ch]) {
                const float b = a.buf[a.pos];
                a.buf[a.pos] = y[ch] + b * 0.5f;
                if (++a.pos == a.buf.size()) a.pos = 0;
                y[ch] = b - y[ch];
            }
        }
        out.left()[i] += static_cast<float>(y[0] * w1 + y[1] * w2);
        out.right()[i] += static_cast<float>(y[1] * w1 + y[0] * w2);
    }
}

void pingPongDelay(const AudioBuffer& in, AudioBuffer& out, std::size_t delayFrames, double feedback, double wet) {
    std::vector<float> lineL(delayFrames, 0.0f), lineR(delayFrames, 0.0f);
    Svf toneL, toneR;
    toneL.set(3500, 0.6);
    toneR.set(3500, 0.6);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        // Runs to the end of out, feeding silence once the input is used up, so a longer out
        // catches the remaining echoes.
        const double x = i < in.frames() ? (in.left()[i] + in.right()[i]) * 0.5 : 0.0;
        const double dl = lineL[pos], dr = lineR[pos];
        // The left line feeds the right and back, so the echoes bounce across.
        lineL[pos] = static_cast<float>(toneL.low(x + dr * feedback));
        // Only the left line takes the input: echoes come left after delayFrames, right after
        // twice that.
        lineR[pos] = static_cast<float>(toneR.low(dl * feedback));
        if (++pos == delayFrames) pos = 0;
        out.addWrapped(i, dl * wet, dr * wet);
    }
}
