#pragma once
// UIColorInvert: an image that flashes white. Its private material copy carries the float
// "_OverrideWhite" (0 = the image as drawn, 1 = white). A blink raises it by blinkSpeed per second to
// exactly 1, holds 0.02 s, and lowers it back to exactly 0, one step per frame through the deferred actions
// under routine id 1, which every UIColorInvert shares: a blink that starts stops the phase of any other
// such widget, and a start in the same frame as the previous one is refused. A self-animated image blinks
// by itself after random pauses (randomDelay, seconds); a clickable one blinks when pressed. Otherwise the
// value follows `value`, so an animation or another component can drive it.

#include "Image.h"
#include "Material.h"
#include "PointerHandlers.h"
#include "TypeInfo.h"

#include <memory>
#include <string_view>

namespace ec {

class UIColorInvert : public Behaviour, public IPointerDownHandler {
    EC_COMPONENT(UIColorInvert, Behaviour)

    static constexpr std::string_view kOverrideWhite = "_OverrideWhite";
    static constexpr int32_t kRoutineId = 1;
    static constexpr float kPeakPause = 0.02f;

    // The image on the same object when not set.
    Ref<Image> image;
    std::shared_ptr<Material> material;
    float value = 0;
    bool isSelfAnimated = false;
    Vector2 randomDelay{2, 4};
    float blinkSpeed = 5;
    float oldValue = 0;
    float time = 0;
    bool isClickable = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("image", image);
        v.Field("value", value);
        v.Field("isSelfAnimated", isSelfAnimated);
        v.Field("randomDelay", randomDelay);
        v.Field("blinkSpeed", blinkSpeed);
        v.Field("isClickable", isClickable);
        v.Method("Blink", &UIColorInvert::Blink);
    }

    // Starts a blink now (the rise phase).
    void Blink();
    void OnPointerDown(PointerEventData& e) override;

    // The phase running for this widget, if any.
    enum class Phase { None, Rise, Fall };
    Phase CurrentPhase() const { return phase; }

protected:
    void Awake() override;
    void Update() override;

private:
    Phase phase = Phase::None;

    void Write();
    float NextPause() const;
    void StartFall();
};

} // namespace ec
