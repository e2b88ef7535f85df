#pragma once
// SoundBoard: plays every effect of the game in turn, `interval` seconds apart, over the music loop, and
// writes the name of each as it starts ("SoundBoard: push"), for listening to the set in one place. The
// brake loop sounds for one interval. Without an installed audio service (headless runs) only the lines
// are written.

#include "Engine.h"

namespace ec {

class SoundBoard : public Behaviour {
    EC_COMPONENT(SoundBoard, Behaviour)

    float interval = 1.2f;

    template <class V>
    void Reflect(V& v) {
        v.Field("interval", interval);
    }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void PlayNext();

    size_t next = 0;
    float untilNext = 0;
};

} // namespace ec
