#pragma once
// AudioMixer: the voices that sound at once, mixed into mono float samples. The game thread starts and
// stops voices; SDL's audio thread calls Mix. A mutex guards the voices: both sides hold it briefly and the
// audio thread never allocates (the voice list keeps its capacity; clips stay alive in the caller's hands).

#include "SoundClip.h"

#include <memory>
#include <mutex>
#include <vector>

namespace ec {

class AudioMixer {
public:
    // Effects beyond this many at once are dropped rather than cutting one off.
    static constexpr size_t maxVoices = 16;
    // The music's level relative to the effects, so that it stays in the background.
    static constexpr float musicLevel = 0.6f;

    AudioMixer();

    // Starts the clip once from its beginning.
    void Play(std::shared_ptr<const SoundClip> clip);
    // Starts the clip repeating until StopLoop; a clip already looping keeps its one voice.
    void StartLoop(std::shared_ptr<const SoundClip> clip);
    void StopLoop(const SoundClip* clip);
    // The one music loop: replaces what played before; nullptr stops it.
    void SetMusic(std::shared_ptr<const SoundClip> clip);
    // Stops every effect and loop (a new round, a scene change); the music plays on.
    void StopEffects();

    // 0 (silent) to 1; values outside are clamped.
    void SetMasterVolume(float volume);
    float MasterVolume() const;
    // Muted, the voices go on advancing in silence, so unmuting resumes the music where it would be.
    void SetMuted(bool muted);
    bool Muted() const;
    size_t VoiceCount() const;
    // Whether an effect or loop of this clip is sounding (the music is not counted).
    bool IsPlaying(const SoundClip* clip) const;

    // Writes `count` samples of the current mix into `out` and advances every voice by as many.
    void Mix(float* out, size_t count);

private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        size_t position = 0;
        bool loop = false;
    };
    // Adds the voice's next samples to `out`; false once a one-shot voice has ended.
    static bool Render(Voice& voice, float gain, float* out, size_t count);

    mutable std::mutex mutex;
    std::vector<Voice> voices;
    Voice music;
    float masterVolume = 1.0f;
    bool muted = false;
};

} // namespace ec
