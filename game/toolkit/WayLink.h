#pragma once
// WayLink: an undirected edge of the navigation graph, joining two WayPoints. It registers itself with the
// scene's WayPointSystem on creation and, when both ends are set, attaches itself to them. The built mark
// (Build, Destruct) decides whether the path finder may use it; the route table uses every link.

#include "Engine.h"

namespace ec {

class WayPoint;

class WayLink : public Behaviour {
    EC_COMPONENT(WayLink, Behaviour)

    static inline bool isDebug = false;
    static inline Color debugColor{0, 0, 0, 0};

    bool isInitialized = false; // both ends attached
    bool isBuilt = false;
    float distance = 0; // between the ends' world positions, as of the last CalcDistance

    template <class V>
    void Reflect(V& v) {
        v.Field("p1", p1);
        v.Field("p2", p2);
        v.Field("isBuilt", isBuilt);
        v.Method("Build", &WayLink::Build);
        v.Method("Destruct", &WayLink::Destruct);
        v.Method("CalcDistance", &WayLink::CalcDistance);
    }

    WayPoint* P1() const { return p1.Get(); }
    WayPoint* P2() const { return p2.Get(); }
    // Stores the ends and adds this link to each end's list (once); refuses absent ends with an error line.
    void SetWayPoints(WayPoint* first, WayPoint* second);
    void Build() { isBuilt = true; }
    void Destruct() { isBuilt = false; }
    bool Contains(const WayPoint* p) const;
    // The other end, or null when p is neither end.
    WayPoint* GetInverse(const WayPoint* p) const;
    void CalcDistance();

protected:
    void Awake() override;

private:
    Ref<WayPoint> p1;
    Ref<WayPoint> p2;
};

} // namespace ec
