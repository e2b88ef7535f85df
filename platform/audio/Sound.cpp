/*
 * Forwards play and loop requests by name to one process-wide audio service held in a
 * function-local static. Install creates and fills it, Uninstall destroys it, and the playing
 * calls test the pointer first, so they do nothing while it is empty.
 */
#include "Sound.h"

#include <memory>

namespace ec {

namespace {
std::unique_ptr<Audio>& Service() {
    static std::unique_ptr<Audio> service;
    return service;
}
} // namespace

const std::vector<std::string>& Sound::Names() {
    static const std::vector<std::string> names{"push",        "brake_loop",  "fall",      "round_won",
                                                "round_lost",  "round_drawn", "match_won", "match_lost",
                                                "coins",       "button",      "upgrade",   "wheel_tick",
                                                "wheel_prize", "gift",        "music_loop"};
    return names;
}

Audio& Sound::Install(AssetStore& store, bool openDevice) {
    // Without this reset the new Audio would be constructed before the assignment destroyed the
    // old one, and both would exist at once.
    Service().reset(); // one device at a time
    Service() = std::make_unique<Audio>(openDevice);
    for (const std::string& name : Names())
        Service()->Load(store, name, "audio/" + name + ".wav");
    return *Service();
}

void Sound::Uninstall() {
    Service().reset();
}

Audio* Sound::Installed() {
    return Service().get();
}

void Sound::Play(const std::string& name) {
    if (Service())
        Service()->Play(name);
}

void Sound::StartLoop(const std::string& name) {
    if (Service())
        Service()->StartLoop(name);
}

void Sound::StopLoop(const std::string& name) {
    if (Service())
        Service()->StopLoop(name);
}

} // namespace ec
