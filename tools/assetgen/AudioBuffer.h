#ifndef ASSETGEN_AUDIOBUFFER_H
#define ASSETGEN_AUDIOBUFFER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A stereo sound at 44 100 Hz, float samples. Music is rendered into a buffer whose length is
// exactly one loop, with notes that run past the end folded back onto the start.
class AudioBuffer {
public:
    static constexpr int kRate = 44100;

    explicit AudioBuffer(std::size_t frames = 0) : m_left(frames, 0.0f), m_right(frames, 0.0f) {}
    static std::size_t framesFor(double seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5); }

    std::size_t frames() const { return m_left.size(); }
    std::vector<float>& left() { return m_left; }
    std::vector<float>& right() { return m_right; }
    const std::vector<float>& left() const { return m_left; }
    const std::vector<float>& right() const { return m_right; }

    // Adds a sample at frame i, wrapping past the end onto the start (for loops).
    void addWrapped(std::size_t i, double l, double r) {
        i %= m_left.size();
        m_left[i] += static_cast<float>(l);
        m_right[i] += static_cast<float>(r);
    }
    // Adds a mono signal at `offset` with a constant-power pan (-1 left .. +1 right).
    void addMono(const std::vector<float>& mono, std::size_t offset, double gain, double pan, bool wrap);
    // Adds another sound at `offset`, cut at this sound's end.
    void mix(const AudioBuffer& other, std::size_t offset, double gain);

    // Removes rumble and any DC offset below `hz` (a gentle two-pole high-pass).
    void highPass(double hz);

    double peak() const;
    // Scales the whole sound so its highest peak sits at `dbfs` (e.g. -1.0).
    void normalise(double dbfs);
    // Loudness over both channels: the root mean square in dB of full scale.
    double rmsDb() const;
    // Scales the whole sound so its loudness is `dbfs`.
    void levelTo(double dbfs);
    // Loud mastering: normalise, then a soft saturating curve that raises the body of the
    // sound without hard clipping.
    void saturate(double drive);
    // Saturates just enough that, with its peak at `peakDbfs`, the sound is `rmsDbfs` loud, but
    // never harder than `maxDrive`; a sound already that dense is only normalised.
    void densify(double rmsDbfs, double peakDbfs, double maxDrive);
    // Cuts trailing near-silence (effects only) and ends with a short fade against clicks.
    void trimTail(double threshold, double fadeSeconds);

    // Interleaved 16-bit samples, left first.
    std::vector<std::int16_t> pcm() const;
    void writeWav(const std::string& path) const;

private:
    std::vector<float> m_left;
    std::vector<float> m_right;
};

#endif
