#include "toolkit/MyRename.h"

#include <fmt/format.h>
#include <vector>

namespace ec {

void MyRename::Rename() {
    std::vector<GameObject*> tree;
    gameObject().ForEachInTree(
        [&](GameObject& go) {
            if (go.ActiveInHierarchy())
                tree.push_back(&go);
        },
        false);
    // The object itself comes first in the walk and keeps its name.
    for (size_t i = 1; i < tree.size(); ++i)
        tree[i]->name = fmt::format("{} ({})", nameTemplete, i);
}

} // namespace ec
