/*
 * Reparents the object by scene path, then orders it among its new siblings; a missing anchor
 * costs only the ordering, so Mount still returns true.
 */
#include "bonus/PanelMount.h"

#include "GameObject.h"
#include "Log.h"

namespace ec {

bool PanelMount::Mount() {
    GameObject* parent = GameObject::Find(parentPath);
    if (!parent) {
        Log::Errorf("PanelMount: no object at \"{}\" to put {} under", parentPath, gameObject().name);
        return false;
    }
    Transform& self = transform();
    self.SetParent(&parent->transform(), false);
    if (afterSibling.empty())
        return true;
    Transform* anchor = parent->transform().Find(afterSibling);
    if (!anchor || anchor->Parent() != &parent->transform()) {
        Log::Errorf("PanelMount: \"{}\" has no child {}; {} stays last", parentPath, afterSibling,
                    gameObject().name);
        return true;
    }
    int target = anchor->GetSiblingIndex() + 1;
    // The new child starts last: with the anchor at 2 and this object at 5, it moves to 3.
    if (self.GetSiblingIndex() > target)
        self.SetSiblingIndex(target);
    return true;
}

} // namespace ec
