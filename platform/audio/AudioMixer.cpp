/*
 * Holds a capped list of effect and loop voices plus a separate music voice, and sums them into
 * one block of samples per Mix call. Each voice carries its own read position, which Render
 * advances. The public methods take the same mutex, so a start or stop falls between two blocks
 * and not inside one.
 */
#include "AudioMixer.h"

#include <algorithm>

namespace ec {

AudioMixer::AudioMixer() {
    // Voices are added just while there are fewer than maxVoices, so the list never outgrows this
    // storage.
    voices.reserve(maxVoices);
}

void AudioMixer::Play(std::shared_ptr<const SoundClip> clip) {
    if (!clip)
        return;
    std::lock_guard lock(mutex);
    if (voices.size() < maxVoices)
        voices.push_back({std::move(clip), 0, false});
}

void AudioMixer::StartLoop(std::shared_ptr<const SoundClip> clip) {
    if (!clip)
        return;
    std::lock_guard lock(mutex);
    // A one-shot voice of the same clip does not count as running, so the loop can start beside
    // it.
    bool running =
        std::any_of(voices.begin(), voices.end(), [&](const Voice& v) { return v.loop && v.clip == clip; });
    if (!running && voices.size() < maxVoices)
        voices.push_back({std::move(clip), 0, true});
}

void AudioMixer::StopLoop(const SoundClip* clip) {
    std::lock_guard lock(mutex);
    std::erase_if(voices, [&](const Voice& v) { return v.loop && v.clip.get() == clip; });
}

void AudioMixer::SetMusic(std::shared_ptr<const SoundClip> clip) {
    std::lock_guard lock(mutex);
    // Starts from the first sample even when the same clip is already the music.
    music = {std::move(clip), 0, true};
}

void AudioMixer::StopEffects() {
    std::lock_guard lock(mutex);
    voices.clear();
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex);
    masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::MasterVolume() const {
    std::lock_guard lock(mutex);
    return masterVolume;
}

void AudioMixer::SetMuted(bool value) {
    std::lock_guard lock(mutex);
    muted = value;
}

bool AudioMixer::Muted() const {
    std::lock_guard lock(mutex);
    return muted;
}

size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(mutex);
    return voices.size();
}

bool AudioMixer::IsPlaying(const SoundClip* clip) const {
    std::lock_guard lock(mutex);
    return std::any_of(voices.begin(), voices.end(), [&](const Voice& v) { return v.clip.get() == clip; });
}

bool AudioMixer::Render(Voice& voice, float gain, float* out, size_t count) {
    const std::vector<float>& samples = voice.clip->Samples();
    for (size_t i = 0; i < count; ++i) {
        if (voice.position >= samples.size()) {
            if (!voice.loop)
                return false;
            voice.position = 0;
        }
        out[i] += gain * samples[voice.position++];
    }
    // Catches a one-shot that ends exactly with the block: with blocks of 512, a clip of 1024
    // samples is dropped after its second block, not at the start of a third.
    return voice.position < samples.size() || voice.loop;
}

void AudioMixer::Mix(float* out, size_t count) {
    // Render adds to the buffer, so it has to start at zero.
    std::fill(out, out + count, 0.0f);
    std::lock_guard lock(mutex);
    float gain = muted ? 0.0f : masterVolume;
    // The predicate does the mixing: each voice is rendered into the block, and those that have
    // ended are then removed.
    std::erase_if(voices, [&](Voice& v) { return !Render(v, gain, out, count); });
    if (music.clip)
        Render(music, gain * musicLevel, out, count);
    // Voices can add up beyond full scale: two at 0.7 give 1.4, which is cut to 1.
    for (size_t i = 0; i < count; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace ec
