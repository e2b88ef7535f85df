#pragma once
// Audio: the game's sounds by name, played through SDL's audio device. Sounds are WAV files of the data
// folder, read through the asset store's checked reader; one that is missing or damaged is reported with
// an error line and then stays silent, so the game plays on without it. Without a device (headless runs,
// a machine with no sound output) every call still works and nothing is heard.

#include "AudioMixer.h"

#include <SDL.h>
#include <map>
#include <memory>
#include <string>

namespace ec {

class AssetStore;

class Audio {
public:
    // Opens the default output device when `openDevice` (a device that cannot be opened is a warning:
    // the game runs silent); headless runs pass false and open nothing.
    explicit Audio(bool openDevice);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool DeviceOpen() const { return device != 0; }
    // A paused game (minimised, Escape) holds every sound where it is, loops and music included.
    void SetPaused(bool paused);

    // Reads and decodes the WAV file at the data path as sound `name`; false (with an error line naming
    // the sound and the file) when it cannot. Only the path is kept: the samples are decoded again, through
    // the installed asset store, when the sound is first played, so sounds a run never plays cost no
    // memory. A file that cannot be read by then is reported in the same words and the sound goes silent.
    bool Load(AssetStore& store, const std::string& name, const std::string& relativePath);
    bool Has(const std::string& name) const { return sounds.contains(name); }

    // Unknown names (a sound that failed to load) play nothing.
    void Play(const std::string& name);
    void StartLoop(const std::string& name);
    void StopLoop(const std::string& name);
    void PlayMusic(const std::string& name);
    void StopMusic();
    void StopEffects() { mixer.StopEffects(); }
    // Whether an effect or loop of this sound is sounding.
    bool IsPlaying(const std::string& name) const;

    void SetMasterVolume(float volume) { mixer.SetMasterVolume(volume); }
    float MasterVolume() const { return mixer.MasterVolume(); }
    void SetMuted(bool muted) { mixer.SetMuted(muted); }
    bool Muted() const { return mixer.Muted(); }

private:
    struct Entry {
        std::string path;
        std::shared_ptr<const SoundClip> clip; // null until first played
    };
    // The sound's samples, decoded on first use; null for an unknown or unreadable sound.
    std::shared_ptr<const SoundClip> Decoded(const std::string& name);
    // Its samples only if they were ever played.
    const SoundClip* Played(const std::string& name) const;
    static void Fill(void* self, Uint8* stream, int length);

    // Declared before the device so that it outlives the audio thread that reads it.
    AudioMixer mixer;
    std::map<std::string, Entry> sounds;
    SDL_AudioDeviceID device = 0;
};

} // namespace ec
