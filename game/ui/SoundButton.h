#pragma once
// SoundButton: the sound switch in the settings drop-down, below the vibration switch. Like that switch it
// shows the half that changes the current setting: buttonOff (sound on, a tap mutes) or buttonOn (muted, a
// tap turns the sound on). A tap mutes or unmutes the audio service and stores the choice under
// Sound::kMutedKey, the key the M key and the next start read. The halves follow the setting each frame, so
// a change made with M shows at once.

#include "Button.h"
#include "TypeInfo.h"

namespace ec {

class SoundButton : public Behaviour {
    EC_COMPONENT(SoundButton, Behaviour)

    Ref<Button> buttonOn;
    Ref<Button> buttonOff;

    template <class V>
    void Reflect(V& v) {
        v.Field("buttonOn", buttonOn);
        v.Field("buttonOff", buttonOff);
    }

    // Muted by the audio service, or without one (headless) by the stored setting.
    bool IsMuted() const;
    void SetMuted(bool muted);

protected:
    void Awake() override;
    void Update() override;

private:
    bool storedMuted = false; // read once, kept in step with what this switch stores
};

} // namespace ec
