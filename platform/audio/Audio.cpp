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
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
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

void Audio::Fill(void* self, Uint8* stream, int length) {
    static_cast<Audio*>(self)->mixer.Mix(reinterpret_cast<float*>(stream),
                                         static_cast<size_t>(length) / sizeof(float));
}

bool Audio::Load(AssetStore& store, const std::string& name, const std::string& relativePath) {
    try {
        std::vector<uint8_t> bytes = store.ReadBytes(relativePath);
        sounds[name] = std::make_shared<const SoundClip>(SoundClip::Decode(bytes, relativePath));
        return true;
    } catch (const std::exception& e) {
        sounds.erase(name);
        Log::Errorf("Audio: sound '{}' is not loaded: {}", name, e.what());
        return false;
    }
}

std::shared_ptr<const SoundClip> Audio::Find(const std::string& name) const {
    auto it = sounds.find(name);
    return it == sounds.end() ? nullptr : it->second;
}

void Audio::Play(const std::string& name) {
    mixer.Play(Find(name));
}

void Audio::StartLoop(const std::string& name) {
    mixer.StartLoop(Find(name));
}

void Audio::StopLoop(const std::string& name) {
    if (auto clip = Find(name))
        mixer.StopLoop(clip.get());
}

void Audio::PlayMusic(const std::string& name) {
    if (auto clip = Find(name))
        mixer.SetMusic(std::move(clip));
}

bool Audio::IsPlaying(const std::string& name) const {
    auto clip = Find(name);
    return clip && mixer.IsPlaying(clip.get());
}

void Audio::StopMusic() {
    mixer.SetMusic(nullptr);
}

} // namespace ec
