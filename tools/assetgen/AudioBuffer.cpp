/*
 * Builds, measures and shapes a stereo sound held as two float vectors of equal length, then turns
 * it into 16-bit samples or a WAV file. Signals are summed without any limit, so levels may pass
 * 1.0 until a scaling step brings them back. The scaling steps measure first and then multiply
 * both channels by one factor, which keeps the stereo balance. Conversion clamps whatever is still
 * too high, so levelling belongs before it.
 */
#include "AudioBuffer.h"

#include "Svf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

void AudioBuffer::addMono(const std::vector<float>& mono, std::size_t offset, double gain, double pan, bool wrap) {
    // Maps the pan to an angle from 0 to π/2. At the centre both factors are cos(π/4) × √2 = 1, so
    // the gain is unchanged; hard left gives 1.414 and 0.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * M_PI / 4.0;
    const double gl = gain * std::cos(angle) * std::sqrt(2.0), gr = gain * std::sin(angle) * std::sqrt(2.0);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const std::size_t at = offset + i;
        // Without wrapping the rest is cut off. Wrapping needs a buffer of at least one frame,
        // since the index is taken modulo the length.
        if (!wrap && at >= frames()) break;
        addWrapped(at, mono[i] * gl, mono[i] * gr);
    }
}

void AudioBuffer::mix(const AudioBuffer& other, std::size_t offset, double gain) {
    for (std::size_t i = 0; i < other.frames() && offset + i < frames(); ++i) {
        m_left[offset + i] += static_cast<float>(other.m_left[i] * gain);
        m_right[offset + i] += static_cast<float>(other.m_right[i] * gain);
    }
}

void AudioBuffer::highPass(double hz) {
    for (std::vector<float>* channel : {&m_left, &m_right}) {
        // Each channel gets its own filter, because the filter carries state from one sample to
        // the next.
        Svf filter;
        filter.set(hz, 0.707, kRate);
        for (float& v : *channel) v = static_cast<float>(filter.high(v));
    }
}

double AudioBuffer::peak() const {
    double p = 0.0;
    for (std::size_t i = 0; i < frames(); ++i) p = std::max({p, double(std::abs(m_left[i])), double(std::abs(m_right[i]))});
    return p;
}

void AudioBuffer::normalise(double dbfs) {
    const double p = peak();
    // Silence has no peak to scale and would divide by zero.
    if (p <= 0.0) return;
    // For example, -1 dB is 0.891 of full scale, so a peak of 0.5 is multiplied by 1.78.
    const float k = static_cast<float>(std::pow(10.0, dbfs / 20.0) / p);
    for (std::size_t i = 0; i < frames(); ++i) {
        m_left[i] *= k;
        m_right[i] *= k;
    }
}

double AudioBuffer::rmsDb() const {
    double sum = 0.0;
    for (std::size_t i = 0; i < frames(); ++i) sum += double(m_left[i]) * m_left[i] + double(m_right[i]) * m_right[i];
    // Silence has no logarithm, so a very low finite figure is returned. A steady 0.5 in both
    // channels gives 10 × log10(0.25) = -6.02.
    return frames() == 0 || sum <= 0.0 ? -1000.0 : 10.0 * std::log10(sum / (2.0 * frames()));
}

void AudioBuffer::levelTo(double dbfs) {
    const float k = static_cast<float>(std::pow(10.0, (dbfs - rmsDb()) / 20.0));
    for (std::size_t i = 0; i < frames(); ++i) {
        m_left[i] *= k;
        m_right[i] *= k;
    }
}

void AudioBuffer::densify(double rmsDbfs, double peakDbfs, double maxDrive) {
    // Each trial starts from a fresh copy, so the drives never add up.
    auto driven = [this, peakDbfs](double drive) {
        AudioBuffer out(*this);
        out.saturate(drive);
        out.normalise(peakDbfs);
        return out;
    };
    AudioBuffer plain(*this);
    plain.normalise(peakDbfs);
    if (plain.rmsDb() >= rmsDbfs) {
        *this = plain;
        return;
    }
    // The loudness rises with the drive: halve the interval a fixed number of times.
    double low = 0.0, high = maxDrive;
    // If even the full drive stays at or below the target, `high` is left at `maxDrive`.
    if (driven(high).rmsDb() > rmsDbfs) {
        // 24 halvings narrow the interval to `maxDrive` / 2^24. A drive of exactly 0 is never
        // tried.
        for (int step = 0; step < 24; ++step) {
            const double mid = 0.5 * (low + high);
            (driven(mid).rmsDb() < rmsDbfs ? low : high) = mid;
        }
    }
    *this = driven(high);
}

void AudioBuffer::saturate(double drive) {
    // With the peak at 1, dividing by tanh(drive) keeps it at 1 while quieter samples rise: at
    // drive 2, 0.5 becomes 0.79. The drive must not be 0.
    normalise(0.0);
    const double k = 1.0 / std::tanh(drive);
    for (std::size_t i = 0; i < frames(); ++i) {
        m_left[i] = static_cast<float>(std::tanh(drive * m_left[i]) * k);
        m_right[i] = static_cast<float>(std::tanh(drive * m_right[i]) * k);
    }
}

void AudioBuffer::trimTail(double threshold, double fadeSeconds) {
    std::size_t end = frames();
    while (end > 0 && std::abs(m_left[end - 1]) < threshold && std::abs(m_right[end - 1]) < threshold) --end;
    const std::size_t fade = framesFor(fadeSeconds);
    // Keeps up to one fade length of the quiet tail, so the fade falls on that first and reaches
    // into the audible part only when the tail is shorter.
    end = std::min(frames(), end + fade);
    m_left.resize(end);
    m_right.resize(end);
    const std::size_t n = std::min(fade, end);
    for (std::size_t i = 0; i < n; ++i) {
        // Counts back from the end: the last frame gets 0, and with n = 4 those before it get
        // 0.25, 0.5 and 0.75.
        const float g = static_cast<float>(i) / static_cast<float>(n);
        m_left[end - 1 - i] *= g;
        m_right[end - 1 - i] *= g;
    }
}

std::vector<std::int16_t> AudioBuffer::pcm() const {
    std::vector<std::int16_t> out(frames() * 2);
    auto conv = [](float v) {
        // Clamping comes first, so an overshoot of 1.5 becomes 32767 instead of overflowing.
        return static_cast<std::int16_t>(std::lround(std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0));
    };
    for (std::size_t i = 0; i < frames(); ++i) {
        out[2 * i] = conv(m_left[i]);
        out[2 * i + 1] = conv(m_right[i]);
    }
    return out;
}

namespace {
void put32(std::FILE* f, std::uint32_t v) {
    // Shifting the bytes out lowest first gives the little-endian order WAV needs on any host.
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void put16(std::FILE* f, std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
}  // namespace

void AudioBuffer::writeWav(const std::string& path) const {
    const std::vector<std::int16_t> samples = pcm();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the
    // samples.
    put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 2);
    put32(f, kRate);
    // Bytes per second: two channels of two bytes make 4 bytes a frame.
    put32(f, kRate * 4);
    put16(f, 4);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, dataBytes);
    for (std::int16_t s : samples) put16(f, static_cast<std::uint16_t>(s));
    std::fclose(f);
}
