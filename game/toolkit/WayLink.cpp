/*
 * Keeps both sides of a graph edge in step: the link holds its two ends, and each end lists the
 * link, which is what WayPoint searches for neighbours.
 */
#include "toolkit/WayLink.h"

#include "Log.h"
#include "toolkit/WayPoint.h"
#include "toolkit/WayPointSystem.h"

#include <algorithm>

namespace ec {

void WayLink::Awake() {
    if (Ref<WayPointSystem> system = WayPointSystem::Instance())
        system->RegisterLink(this);
    else
        Log::Errorf("WayLink {}: the scene has no WayPointSystem to register with", gameObject().Path());
    // A link without stored ends stays unattached until SetWayPoints is called on it.
    if (p1 && p2)
        SetWayPoints(p1.Get(), p2.Get());
}

void WayLink::SetWayPoints(WayPoint* first, WayPoint* second) {
    if (!first || !second) {
        Log::Error("Cant set empty p1, p2");
        return;
    }
    p1 = first;
    p2 = second;
    // The search makes a repeated call with the same ends harmless, so neither list holds this
    // link twice.
    for (WayPoint* end : {first, second})
        if (std::find(end->wayLinks.begin(), end->wayLinks.end(), Ref<WayLink>(this)) == end->wayLinks.end())
            end->wayLinks.push_back(this);
    isInitialized = true;
}

bool WayLink::Contains(const WayPoint* p) const {
    return p && (p1 == p || p2 == p);
}

WayPoint* WayLink::GetInverse(const WayPoint* p) const {
    if (!p)
        return nullptr;
    if (p1 == p)
        return p2.Get();
    if (p2 == p)
        return p1.Get();
    return nullptr;
}

void WayLink::CalcDistance() {
    // With an end absent, the previous distance is kept.
    if (p1 && p2)
        distance = Vec3::Distance(p1->transform().Position(), p2->transform().Position());
}

} // namespace ec
