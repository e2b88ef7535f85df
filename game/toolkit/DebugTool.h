#pragma once
// DebugTool: the testers' scene switcher. It lives on the scene object named "PermanentGO", which it moves
// to the top level and keeps alive across scene loads, so one DebugTool serves every scene (buttons of
// other scenes reach it through DebugToolAdapter); a copy brought in by a later scene removes itself.

#include "toolkit/SingletonBehaviour.h"

namespace ec {

class DebugTool : public SingletonBehaviour<DebugTool> {
    EC_COMPONENT(DebugTool, SingletonBehaviour<DebugTool>)

    static constexpr SingletonConfig kSingleton{.setUp = SingletonSetUp::Initialize};
    static constexpr const char* kPermanentObjectName = "PermanentGO";

    template <class V>
    void Reflect(V& v) {
        v.Method("LoadScene0", &DebugTool::LoadScene0);
        v.Method("LoadScene1", &DebugTool::LoadScene1);
    }

    // The DebugTool of the object named "PermanentGO", wherever the other copies sit.
    static DebugTool* LocateInstance();

    // Replace the running scene by the first, respectively the second, of the game's scene list.
    void LoadScene0();
    void LoadScene1();

private:
    void Initialize() override;
};

} // namespace ec
