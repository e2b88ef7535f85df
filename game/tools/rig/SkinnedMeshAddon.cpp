/*
 * Maps the bones of one skinned mesh onto another skeleton by comparing path names relative to
 * each skeleton's root. At edit time Init names both sets of bones, fills currentBones slot by
 * slot and warns about bones without a match; in play, Awake can call AttachMesh to put that list
 * on the renderer. SetCustomBoneWithSameName changes where donor names start, so it must run
 * before Init to matter. The RB operations replace only the root bone, and once that is the
 * donor's, Init returns early, so Init has to come first.
 */
#include "tools/rig/SkinnedMeshAddon.h"

#include "Log.h"
#include "Mesh.h"
#include "SkinnedMeshRenderer.h"
#include "tools/rig/BonePaths.h"

#include <fmt/format.h>

namespace ec {

namespace {
// The bones of a mesh inside root's sub-tree with their path names, in bone order. `slots` (when given)
// receives one name per bone, empty for a bone outside the sub-tree, so indices stay those of the bones.
void NamedBones(const SkinnedMeshRenderer& smr, const Transform* root, std::vector<std::string>& names,
                std::vector<Ref<Transform>>* bones, std::vector<std::string>* slots) {
    names.clear();
    if (bones)
        bones->clear();
    if (slots)
        slots->clear();
    for (const auto& ref : smr.bones) {
        std::string name = ref && root ? bonepaths::PathName(*root, *ref) : std::string();
        if (slots)
            slots->push_back(name);
        // Only names and bones are packed: for bones A, one outside the root, and B, names becomes
        // {A, B} while slots becomes {A, empty, B}.
        if (name.empty())
            continue;
        names.push_back(name);
        if (bones)
            bones->push_back(ref);
    }
}
} // namespace

void SkinnedMeshAddon::Awake() {
    if (isAttachOnAwake)
        AttachMesh();
}

SkinnedMeshRenderer* SkinnedMeshAddon::CurrentMesh() {
    // The mesh found is stored in the field, so later calls, and AttachMesh with it, use the same
    // one.
    if (!currentMeshRenderer)
        currentMeshRenderer = gameObject().GetComponent<SkinnedMeshRenderer>();
    if (!currentMeshRenderer)
        Log::Error("No SkinnedMeshRenderer found on object " + gameObject().name);
    return currentMeshRenderer.Get();
}

Transform* SkinnedMeshAddon::DonorRoot() const {
    if (customDonorBoneRoot)
        return customDonorBoneRoot.Get();
    return donorMeshRenderer->rootBone.Get();
}

void SkinnedMeshAddon::AttachMesh() {
    if (!Engine::Current().IsPlaying())
        return;
    // The field is tested directly, not through CurrentMesh, so an addon that was never given a
    // mesh is reported here instead of being filled in.
    if (!currentMeshRenderer) {
        Log::Error("You didnt initialized addon on smr " + gameObject().name);
        return;
    }
    currentMeshRenderer->bones = currentBones;
}

// Needs donorMeshRenderer to be set. With allDonorNodes the candidates are the nodes walked from
// the donor root, so a current bone can also match a node that the donor mesh does not list among
// its own bones; otherwise only the donor mesh's bones are candidates.
void SkinnedMeshAddon::Init(bool allDonorNodes) {
    if (Engine::Current().IsPlaying())
        return;
    SkinnedMeshRenderer* current = CurrentMesh();
    if (!current)
        return;
    SkinnedMeshRenderer& donor = *donorMeshRenderer;
    Transform* currentRoot = current->rootBone.Get();
    if (!currentRoot || currentRoot == donor.rootBone.Get() || currentRoot == customDonorBoneRoot.Get())
        return; // already on the donor's skeleton
    Transform* donorRoot = DonorRoot();
    if (allDonorNodes) {
        donorNames.clear();
        donorBones.clear();
        if (donorRoot) {
            bonepaths::Walked walk = bonepaths::Walk(*donorRoot);
            donorNames = std::move(walk.names);
            for (Transform* t : walk.nodes)
                donorBones.emplace_back(t);
        }
    } else {
        NamedBones(donor, donorRoot, donorNames, &donorBones, nullptr);
    }
    std::vector<std::string> slots;
    NamedBones(*current, currentRoot, currentNames, nullptr, &slots);
    // Starts with one empty reference per bone, so an unmatched bone leaves a gap and the later
    // ones keep their index.
    currentBones.assign(current->bones.size(), Ref<Transform>());
    std::vector<std::string> missing;
    for (size_t i = 0; i < slots.size(); ++i) {
        // The first donor with an equal name wins, and an empty slot name ends the search at once.
        // Slots {a, empty, b} against donors {b, a} give donor 1, nothing and donor 0, and the
        // warning names bone 1.
        for (size_t d = 0; d < donorNames.size() && !slots[i].empty(); ++d)
            if (donorNames[d] == slots[i]) {
                currentBones[i] = donorBones[d];
                break;
            }
        if (!currentBones[i])
            missing.push_back(slots[i].empty() ? fmt::format("bone {} (outside its root bone)", i)
                                               : slots[i]);
    }
    // A mesh without bones has nothing missing, yet it does not count as changed.
    isChangeMade = !currentBones.empty() && missing.empty();
    if (!missing.empty())
        Log::Warningf("SkinnedMeshAddon on {}: no donor bone for {}", gameObject().name,
                      fmt::join(missing, ", "));
}

void SkinnedMeshAddon::Editor_InitWithoutRootBoneChange() {
    Init(false);
}

void SkinnedMeshAddon::Editor_InitWithSelfBones() {
    Init(true);
}

// Takes the first donor bone named like the current root bone; without a match the custom root
// stays as it was.
void SkinnedMeshAddon::SetCustomBoneWithSameName() {
    SkinnedMeshRenderer* current = CurrentMesh();
    if (!current)
        return;
    const std::string& rootName = current->rootBone->gameObject().name;
    for (const auto& bone : donorMeshRenderer->bones)
        if (bone && bone->gameObject().name == rootName) {
            customDonorBoneRoot = bone;
            return;
        }
}

// Takes over the donor's root bone whatever its name, and drops the flag that an earlier Init may
// have set.
void SkinnedMeshAddon::RB1() {
    SkinnedMeshRenderer* current = CurrentMesh();
    if (!current || current->rootBone == donorMeshRenderer->rootBone.Get())
        return;
    current->rootBone = donorMeshRenderer->rootBone;
    isChangeMade = false;
}

// Like RB1, but only when both root bones have the same name.
void SkinnedMeshAddon::RB2() {
    SkinnedMeshRenderer* current = CurrentMesh();
    if (!current || current->rootBone == donorMeshRenderer->rootBone.Get())
        return;
    if (current->rootBone->gameObject().name == donorMeshRenderer->rootBone->gameObject().name) {
        current->rootBone = donorMeshRenderer->rootBone;
        isChangeMade = false;
    }
}

void SkinnedMeshAddon::RB3() {
    SkinnedMeshRenderer* current = CurrentMesh();
    if (!current || current->rootBone == donorMeshRenderer->rootBone.Get())
        return;
    const std::string& name = current->rootBone->gameObject().name;
    if (name == donorMeshRenderer->rootBone->gameObject().name) {
        current->rootBone = donorMeshRenderer->rootBone;
        return;
    }
    // The donor's root has another name, so the first donor bone named like the current root
    // becomes the root; without one, the root stays.
    for (const auto& bone : donorMeshRenderer->bones)
        if (bone && bone->gameObject().name == name) {
            current->rootBone = bone;
            break;
        }
    isChangeMade = false;
}

} // namespace ec
