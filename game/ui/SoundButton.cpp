/*
 * Links two buttons to the mute setting. Presses go through SetMuted to the audio service and the
 * stored preference; Update reads the state back through IsMuted and shows the matching button.
 */
#include "ui/SoundButton.h"

#include "Sound.h"
#include "economy/PrefsStore.h"

namespace ec {

bool SoundButton::IsMuted() const {
    // An installed service wins over storedMuted, since it can be changed without this switch.
    if (Audio* audio = Sound::Installed())
        return audio->Muted();
    return storedMuted;
}

void SoundButton::SetMuted(bool muted) {
    if (Audio* audio = Sound::Installed())
        audio->SetMuted(muted);
    storedMuted = muted;
    PrefsStore::SetInt(Sound::kMutedKey, muted ? 1 : 0);
}

void SoundButton::Awake() {
    storedMuted = PrefsStore::GetInt(Sound::kMutedKey, 0) != 0;
    Ref<SoundButton> self = this;
    auto listen = [&self](const Ref<Button>& button, bool muted) {
        if (button)
            button->onClick.AddListener([self, muted] {
                if (SoundButton* s = self.Get())
                    s->SetMuted(muted);
            });
    };
    listen(buttonOff, true);
    listen(buttonOn, false);
}

void SoundButton::Update() {
    const bool muted = IsMuted();
    // Acts only on a mismatch: with sound on (muted false), an inactive buttonOff gives false ==
    // false and is switched on.
    if (buttonOff && buttonOff->gameObject().ActiveSelf() == muted)
        buttonOff->gameObject().SetActive(!muted);
    if (buttonOn && buttonOn->gameObject().ActiveSelf() != muted)
        buttonOn->gameObject().SetActive(muted);
}

} // namespace ec
