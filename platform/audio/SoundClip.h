#pragma once
// SoundClip: a sound decoded from a WAV file into the mixer's format (mono float samples at
// SoundClip::sampleRate). Immutable once made, so the audio thread reads it without a lock.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ec {

class SoundClip {
public:
    static constexpr int sampleRate = 22050;

    // Decodes a WAV file of any PCM layout SDL reads, converting it to the mixer's format. Throws
    // std::runtime_error naming `name` when the bytes are not a readable WAV file or hold no samples.
    static SoundClip Decode(std::span<const uint8_t> bytes, const std::string& name);

    const std::vector<float>& Samples() const { return samples; }

private:
    std::vector<float> samples;
};

} // namespace ec
