/*
 * Samples animation curves and writes the results to transforms, active flags, component fields
 * and registered properties, either from one clip or blended between two sides. Bind turns each
 * curve of a clip into a channel that points to a binding, and clips that animate the same target
 * share that binding. Apply clears the masks, lets Gather fill side A and side B of the bindings,
 * and has Write store the result. Snapshot records the live values, which stand in for whatever a
 * side does not animate during a blend, so it has to run before a blend that needs them.
 */
#include "PoseMixer.h"

#include "Log.h"
#include "TypeInfo.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace ec {

namespace {

// The value of the last key at or before t: no easing between keys.
float EvaluateStepped(const AnimationCurve& c, float t) {
    const auto& keys = c.Keys();
    if (keys.empty())
        return 0.0f;
    // Finds the first key later than t and steps back one, which needs the keys sorted by time.
    // With keys at 0, 1 and 2, t = 1 takes the key at 1 and t = 0.5 the key at 0; a t before the
    // first key takes the first.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    return it == keys.begin() ? keys.front().value : (it - 1)->value;
}

// On/off and whole-number targets hold each key until the next, since interpolating between keys 0
// and 1 would give values in between that no key contains.
bool IsDiscrete(PropertyKind kind, FieldType type) {
    return kind == PropertyKind::Active ||
           (kind == PropertyKind::Field && (type == FieldType::Bool || type == FieldType::Int));
}

// Quat::Euler without its general axis handling: the same rotation (Z, then X, then Y), for the hot path.
Quaternion EulerDegrees(const Vector3& e) {
    // A quaternion holds the sine and cosine of half the angle, so 90 degrees becomes pi/4 here.
    const float k = Mathf::Deg2Rad * 0.5f;
    float sx = std::sin(e.x * k), cx = std::cos(e.x * k);
    float sy = std::sin(e.y * k), cy = std::cos(e.y * k);
    float sz = std::sin(e.z * k), cz = std::cos(e.z * k);
    return Quaternion(cy, 0, sy, 0) * Quaternion(cx, sx, 0, 0) * Quaternion(cz, 0, 0, sz);
}

// The offset is in bytes from the start of the component. Callers cast the result to int* or bool*
// according to the binding's field type.
float* FieldFloats(Component& c, size_t offset) {
    return reinterpret_cast<float*>(reinterpret_cast<char*>(&c) + offset);
}

} // namespace

// Bindings are only appended until CopyFrom or Clear replaces them, so channels can keep the
// returned index.
int PoseMixer::FindOrAdd(const ClipCurve& curve) {
    for (size_t i = 0; i < bindings.size(); ++i)
        if (bindings[i].path == curve.path && bindings[i].property.SameTarget(curve.target))
            return static_cast<int>(i);
    Binding b;
    b.path = curve.path;
    b.property = curve.target;
    bindings.push_back(std::move(b));
    return static_cast<int>(bindings.size() - 1);
}

void PoseMixer::Resolve(const Component& owner, Binding& b, const AnimationClip* clip) {
    // Set before anything can fail, so a target that is not found is warned about once and not
    // searched for again at each step. `missing` is cleared only at the very end, so each early
    // return leaves it set.
    b.resolved = true;
    b.missing = true;
    auto warn = [&](const std::string& what) {
        Log::Warningf("{} on '{}': {} {} of '{}': {}", owner.GetTypeInfo().name, owner.gameObject().Path(),
                      clip ? "clip '" + clip->Name() + "' animates" : std::string("animated"),
                      b.property.Describe(), b.path, what);
    };
    Transform* t = owner.transform().Find(b.path);
    if (!t) {
        warn("no such object below the animated one");
        return;
    }
    const AnimatedProperty& p = b.property;
    switch (p.kind) {
    case PropertyKind::Position:
    case PropertyKind::Scale:
    case PropertyKind::Active:
    case PropertyKind::Orientation:
        break;
    case PropertyKind::Rotation:
        // These angles fill the axes that no curve animates: with a curve on y alone, x and z stay
        // as they are now.
        b.baseEuler = t->LocalEulerAngles();
        break;
    case PropertyKind::Field:
    case PropertyKind::Registered: {
        const TypeInfo* type = TypeRegistry::Find(p.component);
        Component* c = type ? t->gameObject().GetComponent(*type) : nullptr;
        if (!c) {
            warn("the object has no " + p.component);
            return;
        }
        if (p.kind == PropertyKind::Registered) {
            b.accessor = AnimationBindings::Find(p.component, p.field);
        } else {
            FieldSpot spot;
            std::string error;
            if (!AnimatedProperty::FindField(*c, p.field, p.slot, spot, error)) {
                warn(p.component + ": " + error);
                return;
            }
            // Kept as an offset and added to the component at each use, so the binding holds no
            // raw pointer into the component.
            b.offset = static_cast<size_t>(static_cast<char*>(spot.address) - reinterpret_cast<char*>(c));
            b.fieldType = spot.type;
        }
        b.component = c;
        break;
    }
    }
    b.transform = t;
    b.missing = false;
}

void PoseMixer::ResolveAll(const Component& owner) {
    if (!needsResolve)
        return;
    needsResolve = false;
    for (auto& b : bindings)
        if (!b.resolved) {
            Vector3 copiedBase = b.baseEuler;
            Resolve(owner, b, nullptr);
            // A copy keeps the rest angles of its original, not the pose the original was in.
            if (b.property.kind == PropertyKind::Rotation)
                b.baseEuler = copiedBase;
        }
}

// Returns the existing entry when this clip is already bound. Entries are held by pointer, so a
// returned reference survives later Bind calls, but not Clear or CopyFrom.
const PoseMixer::ClipBinding& PoseMixer::Bind(const Component& owner,
                                              const std::shared_ptr<AnimationClip>& clip) {
    for (const auto& c : clips)
        if (c->clip == clip)
            return *c;
    // Has to come before the loop: copied bindings must be resolved by ResolveAll, which keeps
    // their copied rest angles, whereas the Resolve call below would replace them with the current
    // ones.
    ResolveAll(owner);
    auto cb = std::make_unique<ClipBinding>();
    cb->clip = clip;
    for (const ClipCurve& curve : clip->Curves()) {
        int index = FindOrAdd(curve);
        // Fetched again for each curve because FindOrAdd may grow the vector and move its
        // elements.
        Binding& b = bindings[index];
        if (!b.resolved)
            Resolve(owner, b, clip.get());
        Channel ch;
        // A missing target still gets a channel, marked -1, because Gather pairs channels[i] with
        // curves[i] by position.
        ch.binding = b.missing ? int16_t(-1) : static_cast<int16_t>(index);
        // A negative slot becomes 0, since the slot indexes the value arrays and selects the mask
        // bit.
        ch.slot = static_cast<uint8_t>(std::max<int>(curve.target.slot, 0));
        ch.discrete = IsDiscrete(b.property.kind, b.fieldType);
        cb->channels.push_back(ch);
    }
    clips.push_back(std::move(cb));
    return *clips.back();
}

// Copies the live value into the binding's snapshot; if the transform or component is gone, the
// old snapshot stays.
void PoseMixer::Read(Binding& b) {
    Transform* t = b.transform.Get();
    if (!t)
        return;
    switch (b.property.kind) {
    case PropertyKind::Position: {
        Vector3 v = t->LocalPosition();
        std::copy(&v.x, &v.x + 3, b.snap);
        break;
    }
    case PropertyKind::Scale: {
        Vector3 v = t->LocalScale();
        std::copy(&v.x, &v.x + 3, b.snap);
        break;
    }
    case PropertyKind::Rotation:
    case PropertyKind::Orientation: {
        b.snapRotation = t->LocalRotation();
        const Quaternion& q = b.snapRotation;
        // Stored in the order x, y, z, w, the same slot order that Write uses for orientation
        // curves.
        b.snap[0] = q.x, b.snap[1] = q.y, b.snap[2] = q.z, b.snap[3] = q.w;
        break;
    }
    case PropertyKind::Active:
        b.snap[0] = t->gameObject().ActiveSelf() ? 1.0f : 0.0f;
        break;
    case PropertyKind::Field: {
        Component* c = b.component.Get();
        if (!c)
            return;
        // Whatever the field's type, the snapshot is held as floats, with a bool as 1 or 0, so
        // that Write can blend it by one formula.
        if (b.fieldType == FieldType::Floats)
            std::copy(FieldFloats(*c, b.offset), FieldFloats(*c, b.offset) + 4, b.snap);
        else if (b.fieldType == FieldType::Float)
            b.snap[0] = *FieldFloats(*c, b.offset);
        else if (b.fieldType == FieldType::Int)
            b.snap[0] = static_cast<float>(*reinterpret_cast<int*>(FieldFloats(*c, b.offset)));
        else
            b.snap[0] = *reinterpret_cast<bool*>(FieldFloats(*c, b.offset)) ? 1.0f : 0.0f;
        break;
    }
    case PropertyKind::Registered:
        if (Component* c = b.component.Get())
            b.snap[0] = b.accessor->get(*c);
        break;
    }
}

// Takes the values as they are at this moment; Apply does not refresh them.
void PoseMixer::Snapshot(const Component& owner) {
    ResolveAll(owner);
    for (auto& b : bindings)
        if (!b.missing)
            Read(b);
}

// Evaluates the clip at the sample's time into side B or side A, and sets one mask bit per element
// written, so slot 2 sets bit value 4. Elements without a bit may hold values from an earlier
// step.
void PoseMixer::Gather(const Sample& s, bool intoB) {
    if (!s.clip)
        return; // a state without a clip animates nothing
    const auto& curves = s.clip->clip->Curves();
    const auto& channels = s.clip->channels;
    for (size_t i = 0; i < channels.size(); ++i) {
        const Channel& ch = channels[i];
        if (ch.binding < 0)
            continue;
        Binding& b = bindings[ch.binding];
        float v = ch.discrete ? EvaluateStepped(curves[i].curve, s.time) : curves[i].curve.Evaluate(s.time);
        if (intoB) {
            b.b[ch.slot] = v;
            b.maskB |= uint8_t(1u << ch.slot);
        } else {
            b.a[ch.slot] = v;
            b.maskA |= uint8_t(1u << ch.slot);
        }
    }
}

void PoseMixer::Write(Binding& b, bool blend, float w) {
    Transform* t = b.transform.Get();
    if (!t)
        return;
    // The value of one element: B's alone, or the blend with the snapshot standing in for a missing side.
    auto value = [&](int slot) {
        uint8_t bit = uint8_t(1u << slot);
        if (!blend)
            return b.b[slot];
        // With 2 on side A, 6 on side B and w = 0.25, the result is 2 + 4 * 0.25 = 3.
        float va = (b.maskA & bit) ? b.a[slot] : b.snap[slot];
        float vb = (b.maskB & bit) ? b.b[slot] : b.snap[slot];
        return va + (vb - va) * w;
    };
    // An element animated on either side takes part in a blend. If A has only x (1) and B only y
    // (2), `used` is 3: x goes from A to the snapshot, y from the snapshot to B, and z is left
    // alone.
    const uint8_t used = blend ? uint8_t(b.maskA | b.maskB) : b.maskB;
    switch (b.property.kind) {
    case PropertyKind::Position:
    case PropertyKind::Scale: {
        bool position = b.property.kind == PropertyKind::Position;
        // Starts from the current vector so that elements without a curve keep their live value.
        Vector3 v = position ? t->LocalPosition() : t->LocalScale();
        for (int s = 0; s < 3; ++s)
            if (used & (1u << s))
                v[s] = value(s);
        if (position)
            t->SetLocalPosition(v);
        else
            t->SetLocalScale(v);
        break;
    }
    case PropertyKind::Rotation: {
        // Each side becomes a complete rotation before blending, because blending angles as
        // numbers would take 350 and 10 halfway to 180, the opposite direction.
        auto side = [&](const float* angles, uint8_t mask) {
            Vector3 e = b.baseEuler;
            for (int s = 0; s < 3; ++s)
                if (mask & (1u << s))
                    e[s] = angles[s];
            return EulerDegrees(e);
        };
        if (!blend) {
            t->SetLocalRotation(side(b.b, b.maskB));
        } else {
            // A side with no curve at all uses the snapshot rotation, not the rest angles.
            Quaternion qa = b.maskA ? side(b.a, b.maskA) : b.snapRotation;
            Quaternion qb = b.maskB ? side(b.b, b.maskB) : b.snapRotation;
            t->SetLocalRotation(Quat::Slerp(qa, qb, w));
        }
        break;
    }
    case PropertyKind::Orientation: {
        // Elements a clip leaves out keep the current rotation's; a sampled quaternion is rarely unit.
        auto side = [&](const float* q, uint8_t mask) {
            Quaternion cur = t->LocalRotation();
            // The constructor takes w first, while w is slot 3 and so mask bit 8.
            Quaternion r(mask & 8 ? q[3] : cur.w, mask & 1 ? q[0] : cur.x, mask & 2 ? q[1] : cur.y,
                         mask & 4 ? q[2] : cur.z);
            float len = glm::length(r);
            // Scales to unit length, so (0, 0, 0, 2) becomes (0, 0, 0, 1); a length near zero
            // cannot be divided by and gives the current rotation.
            return len > 1e-6f ? r / len : cur;
        };
        if (!blend) {
            t->SetLocalRotation(side(b.b, b.maskB));
        } else {
            Quaternion qa = b.maskA ? side(b.a, b.maskA) : b.snapRotation;
            Quaternion qb = b.maskB ? side(b.b, b.maskB) : b.snapRotation;
            t->SetLocalRotation(Quat::Slerp(qa, qb, w));
        }
        break;
    }
    case PropertyKind::Active: {
        // In a fade from active to inactive, the object switches off at w = 0.5, where the value
        // is exactly 0.5 and no longer above the limit.
        bool active = value(0) > 0.5f;
        // SetActive is called only on a change, not at every step.
        if (t->gameObject().ActiveSelf() != active)
            t->gameObject().SetActive(active);
        break;
    }
    case PropertyKind::Field: {
        Component* c = b.component.Get();
        if (!c)
            return;
        float* f = FieldFloats(*c, b.offset);
        switch (b.fieldType) {
        case FieldType::Floats:
            for (int s = 0; s < 4; ++s)
                if (used & (1u << s))
                    f[s] = value(s);
            break;
        case FieldType::Float:
            *f = value(0);
            break;
        // The blend runs in floats and is rounded at the end: from 3 to 6 at w = 0.25 gives 3.75,
        // stored as 4.
        case FieldType::Int:
            *reinterpret_cast<int*>(f) = Mathf::RoundToInt(value(0));
            break;
        case FieldType::Bool:
            *reinterpret_cast<bool*>(f) = value(0) > 0.5f;
            break;
        }
        break;
    }
    case PropertyKind::Registered:
        if (Component* c = b.component.Get())
            b.accessor->set(*c, value(0));
        break;
    }
}

// At a weight of 1 or more, `to` is written alone and neither `from` nor the snapshot is used.
// Below 1, including 0, the result is a blend; a null `from`, or one without a clip, leaves side A
// entirely to the snapshot.
void PoseMixer::Apply(const Component& owner, const Sample* from, const Sample& to, float weight) {
    ResolveAll(owner);
    for (auto& b : bindings)
        b.maskA = b.maskB = 0;
    const bool blend = weight < 1.0f;
    const float w = std::clamp(weight, 0.0f, 1.0f);
    if (blend && from)
        Gather(*from, false);
    Gather(to, true);
    // Bindings that neither side touched are skipped. `missing` is tested here too because copied
    // channels were built against the original's objects, and the target may be absent below this
    // owner.
    for (auto& b : bindings)
        if ((blend ? (b.maskA | b.maskB) : b.maskB) && !b.missing)
            Write(b, blend, w);
}

// Takes over bindings and clips but drops the handles to the other mixer's objects; the next
// ResolveAll finds the matching ones below the new owner. Bindings keep their order, so the
// indices in the copied channels stay valid.
void PoseMixer::CopyFrom(const PoseMixer& other) {
    bindings = other.bindings;
    for (auto& b : bindings) {
        b.resolved = false;
        b.missing = false;
        b.transform.Reset();
        b.component.Reset();
    }
    clips.clear();
    for (const auto& c : other.clips)
        clips.push_back(std::make_unique<ClipBinding>(*c));
    needsResolve = !bindings.empty();
}

// Destroys the clip entries, so references obtained from Bind must not be used afterwards.
void PoseMixer::Clear() {
    bindings.clear();
    clips.clear();
    needsResolve = false;
}

} // namespace ec
