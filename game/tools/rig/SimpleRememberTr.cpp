/*
 * Records positions of a target and uses the vector from the first to the last of them to place an
 * anchor object. The methods that change the list also refresh or reset the offset. CreateAnchor
 * puts a new parent between the target and its old parent and saves what Undo needs; the next
 * anchor overwrites that, so only the latest can be undone.
 */
#include "tools/rig/SimpleRememberTr.h"

#include <utility>

namespace ec {

void SimpleRememberTr::UpdateOffset() {
    // A single position gives zero, as front and back are then the same entry. With x = 1 and then
    // x = 4 the offset is 3, and after a swap it is -3.
    m_offsetByEnd = m_rememberedPositions.empty()
                        ? Vector3(0)
                        : m_rememberedPositions.back() - m_rememberedPositions.front();
}

void SimpleRememberTr::Remember(Vector3 p) {
    m_rememberedPositions.push_back(p);
    UpdateOffset();
}

void SimpleRememberTr::RememberPos() {
    if (!m_target)
        return;
    const Transform& t = m_target->transform();
    Remember(m_isLocalPos ? t.LocalPosition() : t.Position());
}

void SimpleRememberTr::RememberLocalPos() {
    if (m_target)
        Remember(m_target->transform().LocalPosition());
}

void SimpleRememberTr::SwapStartAndEnd() {
    if (m_rememberedPositions.size() < 2)
        return;
    std::swap(m_rememberedPositions.front(), m_rememberedPositions.back());
    UpdateOffset();
}

void SimpleRememberTr::Clear() {
    m_rememberedPositions.clear();
    m_offsetByEnd = Vector3(0);
}

void SimpleRememberTr::CreateAnchor(bool atEnd) {
    if (!m_target)
        return;
    Transform& target = m_target->transform();
    Scene* scene = m_target->GetScene();
    if (!scene)
        return; // a template takes no new objects
    // Saved before the re-parenting below changes the parent and the sibling index.
    m_oldParent = target.Parent();
    m_siblingId = target.GetSiblingIndex();
    m_oldPos = target.Position();
    GameObject* parent = target.Parent() ? &target.Parent()->gameObject() : nullptr;
    GameObject& anchor = scene->CreateObject(m_target->name + "Anchor", parent);
    // With the target at x = 5 and an offset of 3, the anchor stands at 2 when atEnd is set;
    // otherwise it stands at 5 and the target gets the local position -3.
    anchor.transform().SetPosition(atEnd ? target.Position() - m_offsetByEnd : target.Position());
    anchor.transform().SetSiblingIndex(m_siblingId);
    if (atEnd) {
        target.SetParent(&anchor.transform(), true);
    } else {
        target.SetParent(&anchor.transform(), false);
        target.SetLocalPosition(-m_offsetByEnd);
    }
    m_lastAnchor = anchor;
    m_isCanUndo = true;
}

void SimpleRememberTr::CreateAnchorGO() {
    CreateAnchor(false);
}

void SimpleRememberTr::CreateAnchorAtEndPosGO() {
    CreateAnchor(true);
}

void SimpleRememberTr::Undo() {
    if (!m_isCanUndo || !m_target)
        return;
    // Cleared first, so a second Undo does nothing until another anchor is made.
    m_isCanUndo = false;
    Transform& target = m_target->transform();
    target.SetParent(m_oldParent.Get(), true);
    target.SetSiblingIndex(m_siblingId);
    target.SetPosition(m_oldPos);
    // The target has left the anchor by now, so it is not destroyed along with it.
    if (GameObject* anchor = m_lastAnchor.Get()) {
        if (Engine::Current().IsPlaying())
            Destroy(anchor);
        else
            DestroyImmediate(anchor);
    }
}

} // namespace ec
