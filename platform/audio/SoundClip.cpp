/*
 * Turns the bytes of a WAV file into mono float samples at one fixed rate: SDL parses the file,
 * its converter changes format, channels and rate within one buffer, and the result is copied into
 * the clip. Failures are thrown with the clip's name in front.
 */
#include "SoundClip.h"

#include <SDL.h>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace ec {

namespace {
[[noreturn]] void Fail(const std::string& name, const std::string& why) {
    throw std::runtime_error(name + ": " + why);
}
} // namespace

SoundClip SoundClip::Decode(std::span<const uint8_t> bytes, const std::string& name) {
    if (bytes.empty())
        Fail(name, "the file is empty");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw)
        Fail(name, SDL_GetError());
    SDL_AudioSpec format{};
    Uint8* raw = nullptr;
    Uint32 rawLength = 0;
    // The 1 makes SDL close rw whether or not loading succeeds, so nothing here frees it.
    if (!SDL_LoadWAV_RW(rw, 1, &format, &raw, &rawLength))
        Fail(name, std::string("not a readable WAV file: ") + SDL_GetError());
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> wav(raw, &SDL_FreeWAV);

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, 1, sampleRate) < 0)
        Fail(name, std::string("cannot convert its sample format: ") + SDL_GetError());
    // SDL converts in place and the data can grow by up to len_mult on the way: 1000 bytes with a
    // len_mult of 4 need 4000.
    std::vector<Uint8> buffer(static_cast<size_t>(rawLength) * static_cast<size_t>(cvt.len_mult));
    if (rawLength > 0)
        std::memcpy(buffer.data(), wav.get(), rawLength);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(rawLength);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        Fail(name, std::string("cannot convert its sample format: ") + SDL_GetError());
    size_t converted = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : rawLength;

    SoundClip clip;
    // The division drops a trailing partial sample: 10 bytes give 2 floats.
    clip.samples.resize(converted / sizeof(float));
    if (clip.samples.empty())
        Fail(name, "the file holds no samples");
    std::memcpy(clip.samples.data(), buffer.data(), clip.samples.size() * sizeof(float));
    return clip;
}

} // namespace ec
