/*
 * Matches nodes by exact name, with the transforms list carrying bones between the operations.
 * GetAllBoneNamesFromSMR fills the list, RefillTransformsListByMatchesInTransform swaps its
 * entries for nodes under root, and SetAllBonesFromCurrentTransformsList writes it to the
 * renderer. CopyFromTo stands apart and uses only from and to.
 */
#include "tools/rig/CharacterChecker.h"

#include "Log.h"
#include "Mesh.h"
#include "SkinnedMeshRenderer.h"

#include <fmt/format.h>

namespace ec {

SkinnedMeshRenderer* CharacterChecker::FindRenderer() {
    SkinnedMeshRenderer* smr = gameObject().GetComponent<SkinnedMeshRenderer>();
    if (!smr)
        smr = gameObject().GetComponentInChildren<SkinnedMeshRenderer>(true);
    if (!smr)
        Log::Error("You didn't have smr");
    return smr;
}

void CharacterChecker::GetAllBoneNamesFromSMR() {
    SkinnedMeshRenderer* smr = FindRenderer();
    if (!smr)
        return;
    // Empty slots are copied too, so each entry keeps the index it has in the renderer's bones.
    transforms = smr->bones;
    for (const auto& bone : transforms)
        Log::Info(bone ? bone->gameObject().name : std::string("(none)"));
}

void CharacterChecker::SetAllBonesFromCurrentTransformsList() {
    // Order matters here, because skin weights refer to bones by their index in this list.
    if (SkinnedMeshRenderer* smr = FindRenderer())
        smr->bones = transforms;
}

void CharacterChecker::GetDifferences() {
    SkinnedMeshRenderer* smr = FindRenderer();
    if (!smr)
        return;
    for (const auto& bone : smr->bones) {
        if (!bone)
            continue;
        const std::string& name = bone->gameObject().name;
        int found = 0;
        for (const auto& t : transforms)
            if (t && t->gameObject().name == name) {
                matches.push_back(name);
                ++found;
            }
        if (found == 0)
            differences.push_back(name);
    }
}

void CharacterChecker::RefillTransformsListByMatchesInTransform() {
    Transform& searched = *root; // throws, leaving the list as it is, when no root is set
    // Built in a separate list because the loop still reads the old entries of transforms.
    std::vector<Ref<Transform>> refilled;
    for (const auto& entry : transforms) {
        if (!entry)
            continue;
        const std::string& name = entry->gameObject().name;
        Transform* match = nullptr;
        searched.gameObject().ForEachInTree([&](GameObject& go) {
            // The walk goes on after a hit, so the test on match keeps the first node found.
            if (!match && go.name == name)
                match = &go.transform();
        });
        if (match)
            refilled.emplace_back(match);
    }
    transforms = std::move(refilled);
}

void CharacterChecker::CopyFromTo() {
    int copied = 0;
    for (const auto& target : to)
        for (const auto& source : from)
            if (target && source && target->gameObject().name == source->gameObject().name) {
                target->SetLocalPosition(source->LocalPosition());
                target->SetLocalRotation(source->LocalRotation());
                target->SetLocalScale(source->LocalScale());
                ++copied;
            }
    // The last number counts copied pairs, not nodes: one target with two same-named sources gives
    // 2, and keeps the pose of the later source.
    Log::Info(fmt::format("to count: {0}, from count: {1}, matches: {2}", to.size(), from.size(), copied));
}

} // namespace ec
