/*
 * Builds path names by climbing from a node to the root, and builds the same names downwards in
 * Walk.
 */
#include "tools/rig/BonePaths.h"

namespace ec::bonepaths {

std::string PathName(const Transform& root, const Transform& node) {
    std::string path;
    for (const Transform* t = &node; t; t = t->Parent()) {
        if (t == &root)
            return path.empty() ? "root" : "root/" + path;
        // Names are put in front while climbing: "Spine", then "Hips/Spine", and "root/" on
        // reaching the root, whose own name is never used.
        path = path.empty() ? t->gameObject().name : t->gameObject().name + "/" + path;
    }
    return {};
}

namespace {
void WalkFrom(Transform& node, const std::string& name, Walked& out) {
    out.nodes.push_back(&node);
    out.names.push_back(name);
    for (int i = 0; i < node.ChildCount(); ++i) {
        Transform& child = node.GetChild(i);
        WalkFrom(child, name + "/" + child.gameObject().name, out);
    }
}
} // namespace

Walked Walk(Transform& root) {
    Walked out;
    WalkFrom(root, "root", out);
    return out;
}

} // namespace ec::bonepaths
