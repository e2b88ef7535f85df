#pragma once
// CharacterChecker: a developer's companion to skinned characters: lists the bones of the skinned mesh on
// its object (or the first one below it), compares them with a list of nodes by name, refills that list
// from another skeleton, and copies local poses between two lists of nodes by name.

#include "Engine.h"
#include "Mesh.h"
#include "SkinnedMeshRenderer.h"

#include <string>
#include <vector>

namespace ec {

class CharacterChecker : public Behaviour {
    EC_COMPONENT(CharacterChecker, Behaviour)

    std::vector<Ref<Transform>> from;
    std::vector<Ref<Transform>> to;
    Ref<Transform> root;
    std::vector<Ref<Transform>> transforms;
    std::vector<std::string> matches;
    std::vector<std::string> differences;

    template <class V>
    void Reflect(V& v) {
        v.Field("from", from);
        v.Field("to", to);
        v.Field("root", root);
        v.Field("transforms", transforms);
        v.Field("matches", matches);
        v.Field("differences", differences);
        v.Method("GetAllBoneNamesFromSMR", &CharacterChecker::GetAllBoneNamesFromSMR);
        v.Method("SetAllBonesFromCurrentTransformsList",
                 &CharacterChecker::SetAllBonesFromCurrentTransformsList);
        v.Method("GetDifferences", &CharacterChecker::GetDifferences);
        v.Method("RefillTransformsListByMatchesInTransform",
                 &CharacterChecker::RefillTransformsListByMatchesInTransform);
        v.Method("CopyFromTo", &CharacterChecker::CopyFromTo);
    }

    // transforms := the renderer's bones, each also logged.
    void GetAllBoneNamesFromSMR();
    // The renderer's bones := transforms.
    void SetAllBonesFromCurrentTransformsList();
    // Each renderer bone's name goes to matches once per same-named entry of transforms, else to differences.
    void GetDifferences();
    // transforms := for each entry, the first node of root's sub-tree with its name (entries without drop).
    void RefillTransformsListByMatchesInTransform();

private:
    // Copies local poses from `from` nodes onto same-named `to` nodes (a developer operation).
    void CopyFromTo();
    SkinnedMeshRenderer* FindRenderer();
};

} // namespace ec
