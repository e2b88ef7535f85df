#pragma once
// PathFindingPoint: a node of the path finder's graph (PathFinder), beside a WayPoint or under a
// PathFinder. Its moves are the points reachable in one step; the path finder fills them at its set-up.

#include "Engine.h"

#include <optional>
#include <vector>

namespace ec {

class PathFindingPoint : public Behaviour {
    EC_COMPONENT(PathFindingPoint, Behaviour)

    // Absent until a path finder sets the point up.
    std::optional<std::vector<Ref<PathFindingPoint>>> availableMovements;

    const std::optional<std::vector<Ref<PathFindingPoint>>>& AvailableMovements() const {
        return availableMovements;
    }
};

} // namespace ec
