// The mixer alone, fed by hand-made clips and read by calling Mix as the audio thread would.
#include "AudioMixer.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace ec {
namespace {

// A clip of the given samples, through the decoder: a 16-bit mono WAV at the mixer's rate.
std::shared_ptr<const SoundClip> ClipOf(const std::vector<int16_t>& samples) {
    // WAV numbers are little-endian, so the lowest byte goes first: 40 becomes 28 00 00 00 in hex.
    auto u32 = [](std::vector<uint8_t>& b, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [](std::vector<uint8_t>& b, uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    // Two samples make 4 data bytes and a RIFF size of 36 + 4 = 40: 4 for the WAVE tag, 24 for the
    // format chunk and 8 for the data chunk's header.
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> b{'R', 'I', 'F', 'F'};
    u32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(b, 16);
    u16(b, 1); // PCM
    u16(b, 1); // mono
    u32(b, SoundClip::sampleRate);
    // Bytes per second: one channel of two bytes per sample. The block size of 2 and the 16 bits
    // that follow must agree with it.
    u32(b, SoundClip::sampleRate * 2);
    u16(b, 2);
    u16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(b, dataBytes);
    for (int16_t s : samples)
        u16(b, static_cast<uint16_t>(s));
    return std::make_shared<const SoundClip>(SoundClip::Decode(b, "test.wav"));
}

std::vector<float> Mixed(AudioMixer& mixer, size_t count) {
    // The buffer starts at 99, far outside the range of sound, so a sample that Mix leaves
    // unwritten or only adds to shows up in the comparison.
    std::vector<float> out(count, 99.0f);
    mixer.Mix(out.data(), count);
    return out;
}

TEST(AudioMixerTest, OneShotsEndLoopsRepeatUntilStoppedAndMusicPlaysUnder) {
    auto clip = ClipOf({16384, 16384});
    AudioMixer mixer;
    mixer.Play(clip);
    // 16384 / 32768 is 0.5. The clip has two samples, so the other two must be written as silence.
    EXPECT_EQ(Mixed(mixer, 4), (std::vector<float>{0.5f, 0.5f, 0, 0}));
    EXPECT_EQ(mixer.VoiceCount(), 0u) << "an ended effect frees its voice";

    mixer.StartLoop(clip);
    mixer.StartLoop(clip);
    // Two voices would add up to 1.0. Five samples from a clip of two also make the loop wrap
    // around twice.
    EXPECT_EQ(Mixed(mixer, 5), std::vector<float>(5, 0.5f)) << "one voice per looping sound";
    mixer.StopLoop(clip.get());
    EXPECT_EQ(Mixed(mixer, 2), std::vector<float>(2, 0.0f));

    mixer.SetMusic(clip);
    mixer.Play(clip);
    // The effect ends after two samples while the music wraps to its start, so the third sample
    // holds the music alone.
    EXPECT_EQ(Mixed(mixer, 3),
              (std::vector<float>{0.5f + 0.5f * AudioMixer::musicLevel, 0.5f + 0.5f * AudioMixer::musicLevel,
                                  0.5f * AudioMixer::musicLevel}));
    mixer.StopEffects();
    EXPECT_EQ(Mixed(mixer, 1), std::vector<float>{0.5f * AudioMixer::musicLevel}) << "music survives";
    mixer.SetMusic(nullptr);
    EXPECT_EQ(Mixed(mixer, 1), std::vector<float>{0.0f});
}

TEST(AudioMixerTest, VolumeScalesMuteSilencesAndTheSumIsClipped) {
    struct Case {
        float volume;
        bool muted;
        int voices;
        float expected;
    };
    // The volume is held between 0 and 1: 3.0 yields 0.5, where an unlimited factor would give 1.5
    // and clip to 1.0. Three voices of 0.5 sum to 1.5 and are clipped to 1.0.
    for (Case c : {Case{1.0f, false, 1, 0.5f}, Case{0.5f, false, 1, 0.25f}, Case{3.0f, false, 1, 0.5f},
                   Case{-1.0f, false, 1, 0.0f}, Case{1.0f, true, 1, 0.0f}, Case{1.0f, false, 3, 1.0f}}) {
        SCOPED_TRACE(testing::Message()
                     << "volume " << c.volume << " muted " << c.muted << " voices " << c.voices);
        // Three samples keep each voice alive after one is mixed, so the voice count below can be
        // checked.
        auto clip = ClipOf({16384, 16384, 16384});
        AudioMixer mixer;
        mixer.SetMasterVolume(c.volume);
        mixer.SetMuted(c.muted);
        for (int i = 0; i < c.voices; ++i)
            mixer.Play(clip);
        EXPECT_EQ(Mixed(mixer, 1), std::vector<float>{c.expected});
        EXPECT_EQ(mixer.VoiceCount(), static_cast<size_t>(c.voices)) << "muted voices still advance";
    }
}

TEST(AudioMixerTest, EffectsBeyondTheVoiceLimitAreDropped) {
    auto clip = ClipOf({1000});
    AudioMixer mixer;
    // Nothing is mixed between these calls, so no voice ends and frees its place.
    for (size_t i = 0; i < AudioMixer::maxVoices + 5; ++i)
        mixer.Play(clip);
    EXPECT_EQ(mixer.VoiceCount(), AudioMixer::maxVoices);
}

} // namespace
} // namespace ec
