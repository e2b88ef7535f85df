/*
 * Rebuilds the bone list with one case-sensitive substring search of the tree per text, so the
 * results are grouped by text.
 */
#include "tools/rig/SkeletonDraw.h"

#include <cctype>

namespace ec {

void SkeletonDraw::ConnectBonesByNames() {
    bones.clear();
    for (const std::string& text : boneNameContains) {
        // The text "head" also finds "Head", but "Head" does not find "head".
        std::string capital = text;
        if (!capital.empty())
            capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
        gameObject().ForEachInTree([&](GameObject& go) {
            if (go.name.find(text) != std::string::npos || go.name.find(capital) != std::string::npos)
                bones.emplace_back(&go.transform());
        });
    }
}

} // namespace ec
