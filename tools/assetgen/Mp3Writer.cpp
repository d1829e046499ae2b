#include "Mp3Writer.h"

#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

// Encoder delay plus the decoder's synthesis delay: decoded sample n is input sample n - 1105.
constexpr std::size_t kCodecDelay = 576 + 529;
constexpr int kBitrate = 192;
constexpr std::size_t kDeclick = 352;  // 8 ms

std::size_t frameLength(const unsigned char* h) {
    static const int kRates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0) throw std::runtime_error("MP3 stream lost frame sync");
    const int bitrate = kRates[(h[2] >> 4) & 0xf];
    const int padding = (h[2] >> 1) & 1;
    return static_cast<std::size_t>(144 * bitrate * 1000 / 44100 + padding);
}

}  // namespace

void writeLoopingMp3(const AudioBuffer& loop, const std::string& path) {
    const std::size_t period = loop.frames();
    if (period % kMp3FrameSamples != 0) throw std::runtime_error("music loop is not a whole number of MP3 frames");
    // The encoder fills shared tables while it sets up; the two loops are encoded side by side.
    static std::mutex setupLock;
    std::unique_lock<std::mutex> setup(setupLock);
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

    // Input: the loop shifted by the codec delay, repeated enough times to fill the kept pass
    // and the frames around it.
    const std::vector<std::int16_t> pcm = loop.pcm();
    const std::size_t total = period * 2 + kMp3FrameSamples * 4;
    std::vector<short> left(total), right(total);
    for (std::size_t n = 0; n < total; ++n) {
        const std::size_t src = (n + kCodecDelay) % period;
        // The player's decoder starts afresh at every pass and swells in over its first 15 ms or
        // so; the last few milliseconds of the kept pass dip to meet it, so the seam cannot click.
        const std::size_t decoded = n + kCodecDelay;
        double gain = 1.0;
        if (decoded < 2 * period && decoded + kDeclick >= 2 * period)
            gain = 0.5 - 0.5 * std::cos(M_PI * static_cast<double>(2 * period - decoded) / kDeclick);
        left[n] = static_cast<short>(std::lround(pcm[2 * src] * gain));
        right[n] = static_cast<short>(std::lround(pcm[2 * src + 1] * gain));
    }
    std::vector<unsigned char> mp3(total * 5 / 4 + 7200 * 4);
    std::size_t size = 0;
    const int chunk = 1152 * 16;
    for (std::size_t n = 0; n < total; n += chunk) {
        const int count = static_cast<int>(std::min<std::size_t>(chunk, total - n));
        const int got = lame_encode_buffer(gf, &left[n], &right[n], count, mp3.data() + size,
                                           static_cast<int>(mp3.size() - size));
        if (got < 0) throw std::runtime_error("MP3 encoding failed");
        size += static_cast<std::size_t>(got);
    }
    const int got = lame_encode_flush(gf, mp3.data() + size, static_cast<int>(mp3.size() - size));
    if (got < 0) throw std::runtime_error("MP3 encoding failed");
    size += static_cast<std::size_t>(got);
    lame_close(gf);

    // Frame k decodes to samples [1152k, 1152k + 1152): keep frames P/1152 .. 2P/1152.
    const std::size_t first = period / kMp3FrameSamples, count = period / kMp3FrameSamples;
    std::size_t pos = 0, index = 0, keepFrom = 0, keepTo = 0;
    while (pos + 4 <= size && index < first + count) {
        if (index == first) keepFrom = pos;
        pos += frameLength(&mp3[pos]);
        ++index;
    }
    if (index < first + count) throw std::runtime_error("MP3 stream shorter than the loop");
    keepTo = pos;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    std::fwrite(mp3.data() + keepFrom, 1, keepTo - keepFrom, f);
    std::fclose(f);
}
