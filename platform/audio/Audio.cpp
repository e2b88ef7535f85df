/*
 * Keeps a table from sound names to file paths and decoded clips, and hands those clips to the
 * mixer, from which the device's callback pulls samples. Load must have accepted a name before it
 * can be played; the first play decodes the file and caches the clip in the entry. Stopping a loop
 * or asking whether a sound plays uses just the cached clip and never decodes.
 */
#include "Audio.h"

#include "AssetStore.h"
#include "Log.h"

#include <exception>

namespace ec {

Audio::Audio(bool openDevice) {
    if (!openDevice)
        return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warningf("Audio: no sound output, playing silent: {}", SDL_GetError());
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = SoundClip::sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512; // about 23 ms: short enough that a push is heard with the tap
    wanted.callback = &Audio::Fill;
    wanted.userdata = this;
    // No allowed changes: SDL converts our format to whatever the hardware takes.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        Log::Warningf("Audio: no sound output, playing silent: {}", SDL_GetError());
        // Undone here because the destructor returns early when no device is open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens a device paused; the callback starts running from here.
    SDL_PauseAudioDevice(device, 0);
}

Audio::~Audio() {
    if (device == 0)
        return;
    SDL_CloseAudioDevice(device); // waits for the audio thread to finish
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::SetPaused(bool paused) {
    if (device != 0)
        SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

// SDL passes the length in bytes: a block of 512 mono float samples arrives as 2048 and is mixed
// as 512.
void Audio::Fill(void* self, Uint8* stream, int length) {
    static_cast<Audio*>(self)->mixer.Mix(reinterpret_cast<float*>(stream),
                                         static_cast<size_t>(length) / sizeof(float));
}

bool Audio::Load(AssetStore& store, const std::string& name, const std::string& relativePath) {
    try {
        // Decoded now only to report a bad file at launch; the samples wait for the first play.
        SoundClip::Decode(store.ReadBytes(relativePath), relativePath);
        // Loading a name again replaces its entry and drops the cached clip, so the next play
        // decodes the new file.
        sounds[name] = Entry{relativePath, nullptr};
        return true;
    } catch (const std::exception& e) {
        // A failed reload also removes the sound that had this name before.
        sounds.erase(name);
        Log::Errorf("Audio: sound '{}' is not loaded: {}", name, e.what());
        return false;
    }
}

std::shared_ptr<const SoundClip> Audio::Decoded(const std::string& name) {
    auto it = sounds.find(name);
    if (it == sounds.end())
        return nullptr;
    Entry& e = it->second;
    if (!e.clip) {
        try {
            e.clip = std::make_shared<const SoundClip>(
                SoundClip::Decode(AssetStore::Get().ReadBytes(e.path), e.path));
        } catch (const std::exception& ex) {
            Log::Errorf("Audio: sound '{}' is not loaded: {}", name, ex.what());
            // With the entry gone, later plays of this name find nothing and return null without
            // repeating the error.
            sounds.erase(it);
            return nullptr;
        }
    }
    return e.clip;
}

const SoundClip* Audio::Played(const std::string& name) const {
    auto it = sounds.find(name);
    return it == sounds.end() ? nullptr : it->second.clip.get();
}

void Audio::Play(const std::string& name) {
    mixer.Play(Decoded(name));
}

void Audio::StartLoop(const std::string& name) {
    mixer.StartLoop(Decoded(name));
}

void Audio::StopLoop(const std::string& name) {
    if (const SoundClip* clip = Played(name))
        mixer.StopLoop(clip);
}

void Audio::PlayMusic(const std::string& name) {
    // The null test matters: passing null on would stop the current music, whereas an unknown name
    // leaves it playing.
    if (auto clip = Decoded(name))
        mixer.SetMusic(std::move(clip));
}

bool Audio::IsPlaying(const std::string& name) const {
    const SoundClip* clip = Played(name);
    return clip && mixer.IsPlaying(clip);
}

void Audio::StopMusic() {
    mixer.SetMusic(nullptr);
}

} // namespace ec
