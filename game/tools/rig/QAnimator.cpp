/*
 * Pairs two skeleton copies into controllableBones and moves the visible bones after their twins.
 * Init collects both sub-trees, filters them to equal lists, then writes one record and one marker
 * per index. Start ties the markers to the records again, and FixedUpdate hands each controlled
 * record to Follow once isInited is set. The index links everything: entry i of both lists, record
 * i and its marker must mean the same bone.
 */
#include "tools/rig/QAnimator.h"

#include "Animator.h"
#include "Log.h"
#include "tools/rig/BonePaths.h"
#include "tools/rig/QBone.h"

#include <algorithm>
#include <fmt/format.h>

namespace ec {

namespace {
bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

std::vector<std::string> Names(const Transform& root, const std::vector<Transform*>& nodes) {
    std::vector<std::string> out;
    out.reserve(nodes.size());
    for (Transform* t : nodes)
        out.push_back(bonepaths::PathName(root, *t));
    return out;
}

// Keeps the nodes of `list` whose path name is in `keep`, in order.
void KeepShared(const Transform& root, std::vector<Transform*>& list, const std::vector<std::string>& keep) {
    std::vector<Transform*> kept;
    for (Transform* t : list)
        if (Contains(keep, bonepaths::PathName(root, *t)))
            kept.push_back(t);
    list = std::move(kept);
}
} // namespace

void QAnimator::Collect(Transform& root, std::vector<Transform*>& into) {
    // Depth first below the root; a sub-tree with its own Animator (or at a path already skipped on the
    // other copy) is left out whole.
    auto walk = [&](auto& self, Transform& node) -> void {
        for (int i = 0; i < node.ChildCount(); ++i) {
            Transform& child = node.GetChild(i);
            if (isIgnoreBonesWithAnimatorOnIt) {
                // Paths are relative to each copy's own root, so a path skipped in the invisible
                // copy, which is collected first, also matches in the visible one.
                std::string path = bonepaths::PathName(root, child);
                if (Contains(ignoreAnimatorNameList, path))
                    continue;
                if (child.gameObject().GetComponent<Animator>()) {
                    ignoreAnimatorNameList.push_back(path);
                    continue;
                }
            }
            into.push_back(&child);
            self(self, child);
        }
    };
    walk(walk, root);
}

void QAnimator::Init() {
    // Stays false on each early return below, so FixedUpdate does nothing after a failed pairing.
    isInited = false;
    if (!invisibleRoot) {
        Log::Error("invisibleRoot is null");
        return;
    }
    if (!visibleRoot) {
        Log::Error("visibleRoot is null");
        return;
    }
    if (isIgnoreBonesWithAnimatorOnIt)
        ignoreAnimatorNameList.clear();
    invisibleBones.clear();
    visibleBones.clear();
    Collect(*invisibleRoot, invisibleBones);
    Collect(*visibleRoot, visibleBones);
    if (useNames) {
        KeepShared(*invisibleRoot, invisibleBones, Names(*visibleRoot, visibleBones));
        // Compares with the invisible list already filtered above. With A and B on the invisible
        // side and A and C on the visible side, both end as A alone.
        KeepShared(*visibleRoot, visibleBones, Names(*invisibleRoot, invisibleBones));
    }
    // Equal paths can still give unequal counts, since same-named siblings share a path: two
    // "root/Hand" against one gives 2 and 1, and pairing by index would go wrong.
    if (invisibleBones.size() != visibleBones.size()) {
        Log::Error(fmt::format("Object count dont match, invisible count: {0}, visible count: {1}",
                               invisibleBones.size(), visibleBones.size()));
        invisibleBones.clear();
        visibleBones.clear();
        return;
    }
    controllableBones.clear();
    for (size_t i = 0; i < visibleBones.size(); ++i) {
        ControllableBone record;
        record.tr = visibleBones[i];
        record.animationBone = invisibleBones[i];
        record.isControlledByAnimation = true;
        record.syncTypes = syncTypesOnInit;
        controllableBones.push_back(record);
    }
    for (size_t i = 0; i < visibleBones.size(); ++i) {
        GameObject& go = visibleBones[i]->gameObject();
        QBone* marker = go.GetComponent<QBone>();
        // An existing marker is reused, so pairing again does not stack a second QBone on the
        // bone.
        if (!marker)
            marker = &go.AddComponent<QBone>();
        marker->PointTo(*this, static_cast<int>(i));
    }
    // These are raw pointers, dropped here so that none outlasts a bone removed later.
    invisibleBones.clear();
    visibleBones.clear();
    isInited = true;
}

void QAnimator::Start() {
    for (size_t i = 0; i < controllableBones.size(); ++i) {
        Transform* bone = controllableBones[i].tr.Get();
        if (!bone)
            continue;
        // The marker's sync kinds are read before PointTo below ties it to this record. A bone
        // without a marker gets one, and its record keeps the kinds it had.
        if (QBone* marker = bone->gameObject().GetComponent<QBone>())
            controllableBones[i].syncTypes = marker->Record().syncTypes;
        else
            bone->gameObject().AddComponent<QBone>();
        bone->gameObject().GetComponent<QBone>()->PointTo(*this, static_cast<int>(i));
    }
}

void QAnimator::FixedUpdate() {
    if (!isInited)
        return;
    // Record order is depth first, so a parent moves before its children. In the opposite order,
    // moving the parent would drag along children already placed in world space.
    for (ControllableBone& bone : controllableBones)
        if (bone.isControlledByAnimation)
            Follow(bone);
}

void QAnimator::Follow(ControllableBone& bone) const {
    Transform* tr = bone.tr.Get();
    Transform* twin = bone.animationBone.Get();
    if (!tr || !twin)
        return; // a bone removed since the pairing follows nothing
    // Bits: 1 is position, 2 rotation, 4 local scale and 8 active state. So 15 copies all four,
    // and 5 only position and scale.
    const int flags = SyncFlags(bone.syncTypes);
    if (!isUseWeight) {
        if (flags & 1)
            tr->SetPosition(twin->Position());
        if (flags & 2)
            tr->SetRotation(twin->Rotation());
        if (flags & 4)
            tr->SetLocalScale(twin->LocalScale());
    } else {
        // Read once before the bone moves, so position, rotation and scale share the same weight.
        float w = isUseWeightDistanceBased
                      ? weightCurve.Evaluate(Vec3::Distance(tr->Position(), twin->Position()))
                      : weight;
        w = Mathf::Clamp01(w);
        // The blend starts from the bone's current pose at each step: with w = 0.5 and a resting
        // twin, a gap of 8 becomes 4, then 2.
        if (flags & 1)
            tr->SetPosition(Vec3::Lerp(tr->Position(), twin->Position(), w));
        if (flags & 2)
            tr->SetRotation(Quat::Lerp(tr->Rotation(), twin->Rotation(), w));
        if (flags & 4)
            tr->SetLocalScale(Vec3::Lerp(tr->LocalScale(), twin->LocalScale(), w));
    }
    // Active state cannot be blended, so the weight has no effect on it.
    if (flags & 8) {
        bool twinActive = twin->gameObject().ActiveInHierarchy();
        if (twinActive != tr->gameObject().ActiveInHierarchy())
            tr->gameObject().SetActive(twinActive);
    }
}

} // namespace ec
