#pragma once
// PoseMixer: writes sampled clips onto the objects under one animated object. Each property a clip
// animates is bound once (found by path and name, then kept as a handle), shared by every clip that
// animates it, and written each step from one clip or blended from two:
//   - one clip: the properties it animates get its values; everything else is left alone;
//   - a cross-fade from clip A to clip B with weight w of B: a property both animate blends A -> B; one
//     only A animates blends from A to the value it had when the fade began (the snapshot), one only B
//     animates blends from the snapshot to B. Rotations blend as rotations (spherical interpolation).
// Rotation curves are Euler angles; axes a clip leaves out keep the angles the object had when the property
// was first bound. A curve whose object or property is missing is warned about once and skipped.

#include "AnimatedProperty.h"
#include "AnimationBindings.h"
#include "AnimationClip.h"
#include "GameObject.h"
#include "Math.h"
#include "Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ec {

class PoseMixer {
public:
    struct Channel {
        int16_t binding = -1; // -1: the curve's target is missing
        uint8_t slot = 0;
        bool discrete = false; // active flags, bool and int fields: held from key to key
    };
    // A clip's curves, in order, as bound to properties.
    struct ClipBinding {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<Channel> channels;
    };
    struct Sample {
        const ClipBinding* clip = nullptr;
        float time = 0; // seconds into the clip (already wrapped)
    };

    // Binds the curves of a clip to the objects under the owner's object; later calls return the same
    // binding. Valid until Clear.
    const ClipBinding& Bind(const Component& owner, const std::shared_ptr<AnimationClip>& clip);
    // Remembers the current value of every bound property, for the start of a cross-fade.
    void Snapshot(const Component& owner);
    // Writes `to` alone when weight >= 1; otherwise blends from `from` (the snapshot when null) to `to`.
    void Apply(const Component& owner, const Sample* from, const Sample& to, float weight);
    // For a copy of the animated tree: the same bindings and rest angles, found again under the copy.
    void CopyFrom(const PoseMixer& other);
    void Clear();

    size_t BindingCount() const { return bindings.size(); }

private:
    struct Binding {
        std::string path;
        AnimatedProperty property; // slot unused
        bool resolved = false;
        bool missing = false;
        Ref<Transform> transform;
        Ref<Component> component;
        const AnimatedFloat* accessor = nullptr;
        size_t offset = 0; // of a reflected field in its component
        FieldType fieldType = FieldType::Float;
        Vector3 baseEuler{0};
        float snap[4] = {0, 0, 0, 0};
        Quaternion snapRotation{1, 0, 0, 0};
        float a[4] = {0, 0, 0, 0};
        float b[4] = {0, 0, 0, 0};
        uint8_t maskA = 0, maskB = 0;
    };

    std::vector<Binding> bindings;
    std::vector<std::unique_ptr<ClipBinding>> clips;
    bool needsResolve = false;

    int FindOrAdd(const ClipCurve& curve);
    void Resolve(const Component& owner, Binding& b, const AnimationClip* clip);
    void ResolveAll(const Component& owner);
    void Gather(const Sample& s, bool intoB);
    void Read(Binding& b);
    void Write(Binding& b, bool blend, float w);
};

} // namespace ec
