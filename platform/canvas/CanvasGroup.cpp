/*
 * Walks from an object up to the root and folds each active group into one Effect: alphas
 * multiply, flags are ANDed.
 */
#include "CanvasGroup.h"

#include "CanvasNode.h"
#include "GameObject.h"

namespace ec {

CanvasGroup::Effect CanvasGroup::For(const GameObject& go) {
    Effect e;
    for (const GameObject* g = &go; g; g = g->Parent()) {
        auto* group = CanvasNode::Find<CanvasGroup>(*g);
        if (!group || !group->IsActiveAndEnabled())
            continue;
        e.alpha *= group->alpha;
        e.interactable = e.interactable && group->interactable;
        e.blocksRaycasts = e.blocksRaycasts && group->blocksRaycasts;
        // Tested after folding, so the group that stops the walk still counts itself.
        if (group->ignoreParentGroups)
            break;
    }
    return e;
}

} // namespace ec
