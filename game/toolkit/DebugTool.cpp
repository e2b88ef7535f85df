#include "toolkit/DebugTool.h"

namespace ec {

DebugTool* DebugTool::LocateInstance() {
    GameObject* go = GameObject::Find(kPermanentObjectName);
    return go ? go->GetComponent<DebugTool>() : nullptr;
}

void DebugTool::LoadScene0() {
    Engine::Current().LoadScene(0);
}

void DebugTool::LoadScene1() {
    Engine::Current().LoadScene(1);
}

void DebugTool::Initialize() {
    // Only a top-level object can survive scene loads.
    transform().SetParent(nullptr);
    DontDestroyOnLoad(gameObject());
    SetEnabled(true);
}

} // namespace ec
