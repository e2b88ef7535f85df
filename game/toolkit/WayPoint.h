#pragma once
// WayPoint: a node of the navigation graph laid out in the scene. It registers itself with the scene's
// WayPointSystem on creation; the links that touch it (WayLink, the graph's undirected edges) attach
// themselves to it.

#include "Engine.h"
#include "toolkit/WayLink.h"

#include <vector>

namespace ec {

class WayPoint : public Behaviour {
    EC_COMPONENT(WayPoint, Behaviour)

    // The links that touch this point, in the order they were attached.
    std::vector<Ref<WayLink>> wayLinks;

    template <class V>
    void Reflect(V& v) {
        v.Field("wayLinks", wayLinks);
        v.Method("Editor_RemoveLinks", &WayPoint::Editor_RemoveLinks);
    }

    // The first of its links that touches p, or null.
    WayLink* TryGetLinkToPoint(const WayPoint* p) const;
    // The other end of each of its links, in link order; GetBuiltNeighborPoints only over built links.
    std::vector<WayPoint*> GetNeighborPoints() const;
    std::vector<WayPoint*> GetBuiltNeighborPoints() const;
    // Tooling on a template (an object outside any scene): empties wayLinks. Does nothing in a running
    // scene, where the links own the attachment.
    void Editor_RemoveLinks();

protected:
    void Awake() override;

private:
    std::vector<WayPoint*> Neighbors(bool isBuiltOnly) const;
};

} // namespace ec
