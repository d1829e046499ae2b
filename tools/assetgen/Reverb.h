#ifndef ASSETGEN_REVERB_H
#define ASSETGEN_REVERB_H

#include "AudioBuffer.h"
#include "Mastering.h"

#include <vector>

// A small stereo room (parallel damped combs into series all-passes) and a ping-pong echo,
// the air that keeps the synthesised sounds from sounding dry.
class Reverb {
public:
    Reverb(double roomSize, double damping, double width);
    // Adds the wet signal of `in` to `out` (same length) at the given level.
    void process(const AudioBuffer& in, AudioBuffer& out, double wet);

private:
    struct Comb {
        std::vector<float> buf;
        std::size_t pos = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> buf;
        std::size_t pos = 0;
    };
    double m_feedback;
    double m_damping;
    double m_width;
    std::vector<Comb> m_combs[2];
    std::vector<AllPass> m_allPasses[2];
};

// Adds a tempo echo: left and right alternate, each repeat darker and softer.
void pingPongDelay(const AudioBuffer& in, AudioBuffer& out, std::size_t delayFrames, double feedback, double wet);

// Runs an effect over a loop twice and keeps the second pass, so the tail of the end rings
// on into the start and the loop has no seam.
template <typename Effect>
AudioBuffer loopedEffect(const AudioBuffer& loop, Effect effect) {
    AudioBuffer twice(loop.frames() * 2);
    twice.mix(loop, 0, 1.0);
    twice.mix(loop, loop.frames(), 1.0);
    AudioBuffer wet(twice.frames());
    effect(twice, wet);
    AudioBuffer out(loop.frames());
    for (std::size_t i = 0; i < loop.frames(); ++i) {
        out.left()[i] = wet.left()[i + loop.frames()];
        out.right()[i] = wet.right()[i + loop.frames()];
    }
    return out;
}

// Masters a music loop: clears the sub-audible rumble (run round the loop, so the filter
// has no seam either) and makes it dense, with the peak at -1 dBFS. The saturation works
// sample by sample, so the loop point stays seamless.
inline AudioBuffer masterLoop(const AudioBuffer& mix) {
    AudioBuffer master = loopedEffect(mix, [](const AudioBuffer& in, AudioBuffer& out) {
        out.mix(in, 0, 1.0);
        out.highPass(28.0);
    });
    master.densify(mastering::kMusicRmsDbfs, mastering::kPeakDbfs, mastering::kMusicMaxDrive);
    return master;
}

#endif
