#include "Mp3Writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

// Encoder delay plus the decoder's synthesis delay: decoded sample n is input sample n - 1105.
constexpr std::size_t kCodecDelay = 576 + 529;
constexpr int kBitrate = 192;
constexpr std::size_t kDeclick = 352;  // 8 ms
constexpr double kPeak = 0.877;        // -1.15 dBFS: aimed at, so that the played-back peak
constexpr double kPeakLimit = 0.891;   // stays under -1 dBFS
constexpr std::size_t kPrimingFrames = 8;

// The encoder and decoder fill shared tables while they set up; loops are encoded side by side.
// Held while an encoder sets up and while a decoder runs.
std::mutex g_codecSetup;

std::size_t frameLength(const unsigned char* h) {
    static const int kRates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0) throw std::runtime_error("MP3 stream lost frame sync");
    const int bitrate = kRates[(h[2] >> 4) & 0xf];
    const int padding = (h[2] >> 1) & 1;
    return static_cast<std::size_t>(144 * bitrate * 1000 / 44100 + padding);
}

// Encodes the loop (times `gain`) and returns the frames of one whole middle pass.
std::vector<unsigned char> encodeLoop(const AudioBuffer& loop, double gain) {
    const std::size_t period = loop.frames();
    std::unique_lock<std::mutex> setup(g_codecSetup);
    lame_global_flags* gf = lame_init();
    lame_set_in_samplerate(gf, AudioBuffer::kRate);
    lame_set_out_samplerate(gf, AudioBuffer::kRate);
    lame_set_num_channels(gf, 2);
    lame_set_mode(gf, JOINT_STEREO);
    lame_set_brate(gf, kBitrate);
    lame_set_VBR(gf, vbr_off);
    lame_set_quality(gf, 5);
    lame_set_disable_reservoir(gf, 1);
    lame_set_bWriteVbrTag(gf, 0);
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) throw std::runtime_error("cannot set up the MP3 encoder");
    setup.unlock();

    // Input: a few frames of the loop's end to settle the encoder, the loop, and a few frames
    // of its start so the last kept frame is complete; shifted by the codec delay so that the
    // kept frames decode to exactly one pass starting on the first bar.
    const std::size_t keptStart = kPrimingFrames * kMp3FrameSamples;
    const std::size_t total = keptStart + period + 4 * kMp3FrameSamples;
    std::vector<short> left(total), right(total);
    auto sample = [gain](float v) {
        return static_cast<short>(std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767.0));
    };
    for (std::size_t n = 0; n < total; ++n) {
        const std::size_t decoded = n + kCodecDelay;
        const std::size_t src = (decoded + period - keptStart) % period;
        // The player's decoder starts afresh at every pass and swells in over its first 15 ms or
        // so; the last few milliseconds of the kept pass dip to meet it, so the seam cannot click.
        const std::size_t keptEnd = keptStart + period;
        float ramp = 1.0f;
        if (decoded < keptEnd && decoded + kDeclick >= keptEnd)
            ramp = static_cast<float>(0.5 - 0.5 * std::cos(M_PI * static_cast<double>(keptEnd - decoded) / kDeclick));
        left[n] = sample(loop.left()[src] * ramp);
        right[n] = sample(loop.right()[src] * ramp);
    }
    std::vector<unsigned char> mp3(total * 5 / 4 + 7200 * 4);
    std::size_t size = 0;
    const std::size_t chunk = kMp3FrameSamples * 16;
    for (std::size_t n = 0; n < total; n += chunk) {
        const int count = static_cast<int>(std::min(chunk, total - n));
        const int got = lame_encode_buffer(gf, &left[n], &right[n], count, mp3.data() + size,
                                           static_cast<int>(mp3.size() - size));
        if (got < 0) throw std::runtime_error("MP3 encoding failed");
        size += static_cast<std::size_t>(got);
    }
    const int got = lame_encode_flush(gf, mp3.data() + size, static_cast<int>(mp3.size() - size));
    if (got < 0) throw std::runtime_error("MP3 encoding failed");
    size += static_cast<std::size_t>(got);
    lame_close(gf);

    // Frame k decodes to samples [1152k, 1152k + 1152): keep the frames of the whole pass.
    const std::size_t first = kPrimingFrames, count = period / kMp3FrameSamples;
    std::size_t pos = 0, index = 0, keepFrom = 0;
    while (pos + 4 <= size && index < first + count) {
        if (index == first) keepFrom = pos;
        pos += frameLength(&mp3[pos]);
        ++index;
    }
    if (index < first + count || pos > size) throw std::runtime_error("MP3 stream shorter than the loop");
    return std::vector<unsigned char>(mp3.begin() + static_cast<long>(keepFrom), mp3.begin() + static_cast<long>(pos));
}

// Highest sample the file plays back at. The decoder rebuilds shared tables in place when it
// starts, so no other decoding may run meanwhile: decoding holds the lock throughout.
double decodedPeak(std::vector<unsigned char> mp3) {
    std::lock_guard<std::mutex> exclusive(g_codecSetup);
    hip_t decoder = hip_decode_init();
    std::vector<short> left(kMp3FrameSamples * 64), right(kMp3FrameSamples * 64);
    int peak = 0;
    auto scan = [&](int got) {
        for (int i = 0; i < got; ++i) peak = std::max({peak, std::abs(int(left[i])), std::abs(int(right[i]))});
    };
    const std::size_t step = 4096;
    for (std::size_t pos = 0; pos < mp3.size(); pos += step) {
        const std::size_t n = std::min(step, mp3.size() - pos);
        int got = hip_decode(decoder, &mp3[pos], n, left.data(), right.data());
        while (got > 0) {
            scan(got);
            got = hip_decode(decoder, nullptr, 0, left.data(), right.data());
        }
    }
    hip_decode_exit(decoder);
    return peak / 32767.0;
}

}  // namespace

void writeLoopingMp3(const AudioBuffer& loop, const std::string& path) {
    if (loop.frames() % kMp3FrameSamples != 0) throw std::runtime_error("music loop is not a whole number of MP3 frames");
    // The codec moves the peaks a little (it drops the highest overtones); corrected passes
    // bring the played-back peak just under -1 dBFS.
    double gain = 1.0;
    std::vector<unsigned char> mp3 = encodeLoop(loop, gain);
    for (int pass = 0; pass < 4; ++pass) {
        const double peak = decodedPeak(mp3);
        if (peak <= 0.0 || (peak <= kPeakLimit && peak > 0.97 * kPeak)) break;
        gain *= kPeak / peak;
        mp3 = encodeLoop(loop, gain);
    }
    if (decodedPeak(mp3) > kPeakLimit) throw std::runtime_error("cannot bring " + path + " under -1 dBFS");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    std::fwrite(mp3.data(), 1, mp3.size(), f);
    std::fclose(f);
}
