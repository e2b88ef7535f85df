#pragma once
// Sound: the game's sounds, played by name from anywhere in the game. Each is the file audio/<name>.wav
// of the data folder (scripts/content/make_sounds.py writes them). Until Install every call does nothing,
// so scenes and tests that install no sound run as before.

#include "Audio.h"

#include <string>
#include <vector>

namespace ec {

class Sound {
public:
    // The stored setting: 1 while the player keeps the sound off.
    static constexpr const char* kMutedKey = "SoundMuted";

    // The names of the game's sounds; music_loop is the one music.
    static const std::vector<std::string>& Names();

    // Makes the process's audio service (replacing any earlier one) and loads every sound of Names(); a
    // sound that cannot be read is reported and stays silent.
    static Audio& Install(AssetStore& store, bool openDevice);
    static void Uninstall();
    // The installed service, or nullptr.
    static Audio* Installed();

    static void Play(const std::string& name);
    static void StartLoop(const std::string& name);
    static void StopLoop(const std::string& name);
};

} // namespace ec
