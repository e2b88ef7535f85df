#pragma once
// SimpleRememberTr: developer operations that remember positions of a target, and re-parent the target
// under a new anchor object (at its position, or at the far end of the remembered offset), with one undo.

#include "Engine.h"

#include <vector>

namespace ec {

class SimpleRememberTr : public Behaviour {
    EC_COMPONENT(SimpleRememberTr, Behaviour)

    bool m_isLocalPos = false;
    Ref<GameObject> m_target;
    std::vector<Vector3> m_rememberedPositions;
    Vector3 m_offsetByEnd{0}; // last remembered position minus the first

    template <class V>
    void Reflect(V& v) {
        v.Field("m_isLocalPos", m_isLocalPos);
        v.Field("m_target", m_target);
        v.Field("m_rememberedPositions", m_rememberedPositions);
        v.Field("m_offsetByEnd", m_offsetByEnd);
        v.Method("RememberPos", &SimpleRememberTr::RememberPos);
        v.Method("RememberLocalPos", &SimpleRememberTr::RememberLocalPos);
        v.Method("SwapStartAndEnd", &SimpleRememberTr::SwapStartAndEnd);
        v.Method("Clear", &SimpleRememberTr::Clear);
        v.Method("CreateAnchorGO", &SimpleRememberTr::CreateAnchorGO);
        v.Method("CreateAnchorAtEndPosGO", &SimpleRememberTr::CreateAnchorAtEndPosGO);
        v.Method("Undo", &SimpleRememberTr::Undo);
    }

    void RememberPos();
    void RememberLocalPos();
    void SwapStartAndEnd();
    void Clear();
    void CreateAnchorGO();
    void CreateAnchorAtEndPosGO();
    void Undo();

private:
    Ref<Transform> m_oldParent;
    Vector3 m_oldPos{0};
    int m_siblingId = 0;
    bool m_isCanUndo = false;
    Ref<GameObject> m_lastAnchor;

    void Remember(Vector3 p);
    void UpdateOffset();
    void CreateAnchor(bool atEnd);
};

} // namespace ec
