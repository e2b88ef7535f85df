#pragma once
// Bone path names: a node's name below a root, the same for the same bone of two copies of a skeleton.
// The root itself is "root"; every other node is its parent's path name, "/" and its own name
// ("root/Hips/Spine"). Walks are depth-first, each node before its children, children in order.

#include "Engine.h"

#include <string>
#include <vector>

namespace ec::bonepaths {

// The path name of node below root; empty when node is not in root's sub-tree.
std::string PathName(const Transform& root, const Transform& node);

struct Walked {
    std::vector<Transform*> nodes;
    std::vector<std::string> names;
};
// Every node of root's sub-tree (the root first), with its path name.
Walked Walk(Transform& root);

} // namespace ec::bonepaths
