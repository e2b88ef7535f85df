/*
 * Steps through the sound names on a countdown that starts at 0, so the first sound comes on the
 * first update.
 */
#include "prototypes/sound/SoundBoard.h"

#include "Log.h"
#include "Sound.h"
#include "Time.h"

namespace ec {

namespace {
constexpr const char* kMusic = "music_loop";
constexpr const char* kLoop = "brake_loop";
} // namespace

void SoundBoard::Update() {
    untilNext -= Time::deltaTime();
    if (untilNext > 0)
        return;
    untilNext = interval;
    PlayNext();
}

void SoundBoard::PlayNext() {
    Sound::StopLoop(kLoop);
    const std::vector<std::string>& names = Sound::Names();
    // The index grows freely and wraps on reading: with 5 names, 7 gives entry 2.
    if (names[next % names.size()] == kMusic)
        ++next; // the music is the executable's, playing throughout
    const std::string& name = names[next % names.size()];
    ++next;
    Log::Infof("SoundBoard: {}", name);
    if (name == kLoop)
        Sound::StartLoop(name);
    else
        Sound::Play(name);
}

void SoundBoard::OnDisable() {
    // Otherwise a loop started in the current interval would outlast the board.
    Sound::StopLoop(kLoop);
}

} // namespace ec
