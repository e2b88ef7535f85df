#pragma once
// TargetPanelUI: the single screen-space marker that follows a world object: Move shows the marker and
// places it at the main camera's projection of the object (for an overlay canvas, world units are screen
// pixels). It starts hidden. A second instance removes itself with the duplicate line. No game code calls
// Move; it is an entry point for other components configured in the scene.

#include "toolkit/DLog.h"
#include "toolkit/SingletonBehaviour.h"

namespace ec {

class TargetPanelUI : public SingletonBehaviour<TargetPanelUI> {
    EC_COMPONENT(TargetPanelUI, SingletonBehaviour<TargetPanelUI>)

    static constexpr SingletonConfig kSingleton{.duplicateLine = true, .setUp = SingletonSetUp::Custom};
    static inline bool isDebug = false;
    static inline Color debugColor{0, 0, 0, 0};

    // The marker's transform on the canvas.
    Ref<Transform> target;

    template <class V>
    void Reflect(V& v) {
        v.Field("target", target);
    }

    // SetDisabled, then switches the component on.
    void Initialize() override;
    // Hides the target if it is shown.
    void SetDisabled();
    // Shows the target if it is hidden.
    void SetActive();
    void Move(Transform& worldTr);

protected:
    void OnLocated() override { Initialize(); }
};

} // namespace ec
