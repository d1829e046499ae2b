#include "MusicReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <mpg123.h>

// SDL_mixer 1.2.12 built for Windows from Debian's sources decodes no MP3 (Debian's own does
// through libmad, whose GPL does not suit the game). Each track is decoded here with
// libmpg123 into a WAV file in memory, which SDL_mixer plays as music by itself: its own code
// loops the track, fades it in and starts it again from the beginning, as on the desktop.
namespace {

void append(std::vector<Uint8>& out, const char* text) { out.insert(out.end(), text, text + 4); }

void appendLittleEndian(std::vector<Uint8>& out, Uint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<Uint8>(value >> (8 * i)));
}

// A WAV header for 16-bit PCM, its data to follow: the mixer's own sample format.
std::vector<Uint8> wavHeader(long rate, int channels, Uint32 dataBytes) {
    std::vector<Uint8> out;
    append(out, "RIFF");
    appendLittleEndian(out, 36 + dataBytes, 4);
    append(out, "WAVE");
    append(out, "fmt ");
    appendLittleEndian(out, 16, 4);
    appendLittleEndian(out, 1, 2);  // PCM
    appendLittleEndian(out, static_cast<Uint32>(channels), 2);
    appendLittleEndian(out, static_cast<Uint32>(rate), 4);
    appendLittleEndian(out, static_cast<Uint32>(rate * channels * 2), 4);
    appendLittleEndian(out, static_cast<Uint32>(channels * 2), 2);
    appendLittleEndian(out, 16, 2);
    append(out, "data");
    appendLittleEndian(out, dataBytes, 4);
    return out;
}

// The whole track as 16-bit samples at its own rate; false for a file mpg123 finds no audio
// in, or whose format changes on the way.
bool decode(mpg123_handle* decoder, const char* path, std::vector<Uint8>& wav) {
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(decoder);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(decoder, path) != MPG123_OK) return false;
    long rate = 0;
    int channels = 0, encoding = 0;
    bool decoded = mpg123_getformat(decoder, &rate, &channels, &encoding) == MPG123_OK;
    std::vector<Uint8> samples;
    unsigned char block[16384];
    for (int status = MPG123_OK; decoded && status != MPG123_DONE;) {
        size_t done = 0;
        status = mpg123_read(decoder, block, sizeof block, &done);
        samples.insert(samples.end(), block, block + done);
        decoded = status == MPG123_OK || status == MPG123_DONE;
    }
    mpg123_close(decoder);
    if (!decoded || samples.empty()) return false;
    wav = wavHeader(rate, channels, static_cast<Uint32>(samples.size()));
    wav.insert(wav.end(), samples.begin(), samples.end());
    return true;
}

// A stream over the decoded file that frees it when SDL_mixer closes it with the music.
struct MemoryFile {
    std::vector<Uint8> bytes;
    size_t at = 0;
};

MemoryFile& fileOf(SDL_RWops* stream) { return *static_cast<MemoryFile*>(stream->hidden.unknown.data1); }

int seekFile(SDL_RWops* stream, int offset, int whence) {
    MemoryFile& file = fileOf(stream);
    const long base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? static_cast<long>(file.at)
                                              : static_cast<long>(file.bytes.size());
    const long to = base + offset;
    if (to < 0 || to > static_cast<long>(file.bytes.size())) return -1;
    file.at = static_cast<size_t>(to);
    return static_cast<int>(to);
}

int readFile(SDL_RWops* stream, void* into, int size, int count) {
    MemoryFile& file = fileOf(stream);
    if (size <= 0 || count <= 0) return 0;
    const size_t whole = std::min(static_cast<size_t>(count), (file.bytes.size() - file.at) / size);
    std::memcpy(into, file.bytes.data() + file.at, whole * size);
    file.at += whole * size;
    return static_cast<int>(whole);
}

int writeFile(SDL_RWops*, const void*, int, int) { return -1; }

int closeFile(SDL_RWops* stream) {
    delete &fileOf(stream);
    SDL_FreeRW(stream);
    return 0;
}

}

Mix_Music* MusicReader::load(const char* path) {
    auto* file = new MemoryFile;
    mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
    const bool decoded = decoder && decode(decoder, path, file->bytes);
    mpg123_delete(decoder);
    SDL_RWops* stream = decoded ? SDL_AllocRW() : nullptr;
    if (!stream) {
        delete file;
        if (!decoded) Mix_SetError("libmpg123 finds no MP3 audio in %s", path);
        return nullptr;
    }
    stream->seek = seekFile;
    stream->read = readFile;
    stream->write = writeFile;
    stream->close = closeFile;
    stream->hidden.unknown.data1 = file;
    // The mixer owns the stream from here, and closes it with the music or on failure.
    return Mix_LoadMUSType_RW(stream, MUS_WAV, 1);
}
