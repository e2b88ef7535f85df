/*
 * Answers neighbour questions by scanning the point's own link list, so the cost grows with the
 * links at this point, not with the whole graph.
 */
#include "toolkit/WayPoint.h"

#include "Log.h"
#include "toolkit/WayLink.h"
#include "toolkit/WayPointSystem.h"

namespace ec {

void WayPoint::Awake() {
    if (Ref<WayPointSystem> system = WayPointSystem::Instance())
        system->RegisterWP(this);
    else
        Log::Errorf("WayPoint {}: the scene has no WayPointSystem to register with", gameObject().Path());
}

// A null p matches no link and gives null. Passing this point itself gives its first link, because
// Contains accepts either end.
WayLink* WayPoint::TryGetLinkToPoint(const WayPoint* p) const {
    for (const Ref<WayLink>& link : wayLinks)
        if (link && link->Contains(p))
            return link.Get();
    return nullptr;
}

std::vector<WayPoint*> WayPoint::Neighbors(bool isBuiltOnly) const {
    std::vector<WayPoint*> out;
    // Two links to the same point list it twice; a link with no other end adds nothing.
    for (const Ref<WayLink>& link : wayLinks)
        if (link && (!isBuiltOnly || link->isBuilt))
            if (WayPoint* other = link->GetInverse(this))
                out.push_back(other);
    return out;
}

std::vector<WayPoint*> WayPoint::GetNeighborPoints() const {
    return Neighbors(false);
}

std::vector<WayPoint*> WayPoint::GetBuiltNeighborPoints() const {
    return Neighbors(true);
}

void WayPoint::Editor_RemoveLinks() {
    if (!gameObject().IsTemplate())
        return;
    wayLinks.clear();
}

} // namespace ec
