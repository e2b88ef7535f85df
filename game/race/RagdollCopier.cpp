/*
 * Rebuilds one character's physics parts on another. CopyRagdoll flattens both hierarchies into
 * lists, walks them pair by pair, copies each collider, body and joint with CopyComponent, and
 * then points each copied joint at a body under the new root found by FindRigidbodyInHierarchy.
 */
#include "race/RagdollCopier.h"

#include "Collider.h"
#include "Joint.h"
#include "Log.h"
#include "Rigidbody.h"

#include <algorithm>
#include <vector>

namespace ec {

namespace {
std::vector<GameObject*> HierarchyOrder(GameObject& root) {
    std::vector<GameObject*> out;
    root.ForEachInTree([&](GameObject& go) { out.push_back(&go); });
    return out;
}

// The casts also accept derived classes, so each concrete kind of collider or joint counts.
bool IsRagdollPart(const Component& c) {
    return dynamic_cast<const Collider*>(&c) || dynamic_cast<const Rigidbody*>(&c) ||
           dynamic_cast<const Joint*>(&c);
}
} // namespace

Component& RagdollCopier::CopyComponent(const Component& source, GameObject& destination) {
    // The runtime type of the source decides what is added, so a part held as a plain Component
    // keeps its concrete class.
    Component& copy = destination.AddComponent(source.GetTypeInfo());
    source.GetTypeInfo().copyFields(copy, source);
    return copy;
}

// Only descendants are tested, not `parent` itself. An object with the right name but no body does
// not end the search; its subtree is still looked through.
Rigidbody* RagdollCopier::FindRigidbodyInHierarchy(Transform& parent, std::string_view name) {
    for (int i = 0; i < parent.ChildCount(); ++i) {
        Transform& child = parent.GetChild(i);
        if (child.gameObject().name == name)
            if (auto* body = child.gameObject().GetComponent<Rigidbody>())
                return body;
        if (Rigidbody* found = FindRigidbodyInHierarchy(child, name))
            return found;
    }
    return nullptr;
}

void RagdollCopier::CopyRagdoll() {
    if (!_originalRagdollRoot || !_newRagdollRoot) {
        Log::Error("RagdollCopier: set both _originalRagdollRoot and _newRagdollRoot before copying");
        return;
    }
    std::vector<GameObject*> sources = HierarchyOrder(*_originalRagdollRoot);
    std::vector<GameObject*> targets = HierarchyOrder(*_newRagdollRoot);
    // A mismatch only warns, and the shorter list sets the limit: 12 and 10 objects give 10 pairs.
    // As pairing goes by position, an extra object in the middle shifts every pair after it.
    if (sources.size() != targets.size())
        Log::Warning(
            fmt::format("RagdollCopier: {0} objects under {1} but {2} under {3}; pairing the first {4}",
                        sources.size(), _originalRagdollRoot->name, targets.size(), _newRagdollRoot->name,
                        std::min(sources.size(), targets.size())));
    const size_t pairs = std::min(sources.size(), targets.size());
    for (size_t i = 0; i < pairs; ++i) {
        // Bodies first, so that a joint copied later on the same object finds its own body.
        std::vector<const Component*> parts;
        for (const auto& c : sources[i]->Components())
            if (IsRagdollPart(*c))
                parts.push_back(c.get());
        // The stable form keeps the other parts in their order: collider, joint, body becomes
        // body, collider, joint.
        std::stable_partition(parts.begin(), parts.end(), [](const Component* c) {
            return dynamic_cast<const Rigidbody*>(c) != nullptr;
        });
        for (const Component* part : parts) {
            Component& copy = CopyComponent(*part, *targets[i]);
            auto* joint = dynamic_cast<Joint*>(&copy);
            if (!joint)
                continue;
            const auto& original = static_cast<const Joint&>(*part);
            Rigidbody* connected = nullptr;
            // The name search sees the bodies already on the target. A body on an ancestor is
            // there by now, because ancestors come earlier in the order.
            if (Rigidbody* body = original.connectedBody.Get())
                connected = FindRigidbodyInHierarchy(_newRagdollRoot->transform(), body->gameObject().name);
            // Assigned even when null, so the copy is not left tied to a body of the original
            // character.
            joint->connectedBody = connected;
            Log::Info(fmt::format("{0} connected to {1}", targets[i]->name,
                                  connected ? connected->gameObject().name : std::string("nothing")));
        }
    }
}

} // namespace ec
