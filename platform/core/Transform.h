#pragma once
// Transform: position, rotation and scale of a GameObject relative to its parent. Every GameObject has
// exactly one, created with it. The hierarchy itself (parent, ordered children) belongs to the GameObject;
// Transform offers it in transform terms. World values are derived and cached until the local values of
// the transform or of an ancestor change.

#include "Component.h"
#include "Math.h"
#include "TypeInfo.h"

#include <string_view>

namespace ec {

enum class Space { World, Self };

class Transform final : public Component {
    EC_COMPONENT(Transform, Component)

    Vector3 LocalPosition() const { return localPosition; }
    Quaternion LocalRotation() const { return localRotation; }
    Vector3 LocalScale() const { return localScale; }
    Vector3 LocalEulerAngles() const { return Quat::ToEuler(localRotation); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quat::Euler(e)); }
    void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return Quat::ToEuler(Rotation()); }
    Vector3 LossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 Forward() const { return Rotation() * Vec3::forward; }
    Vector3 Right() const { return Rotation() * Vec3::right; }
    Vector3 Up() const { return Rotation() * Vec3::up; }

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return glm::inverse(Rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vec3::up);
    void LookAt(const Transform& target, Vector3 worldUp = Vec3::up) { LookAt(target.Position(), worldUp); }

    // Hierarchy, in transform terms.
    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform& Root();
    // A direct child by name, or a descendant by a "A/B/C" path; null when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    void DetachChildren();

    template <class V>
    void Reflect(V& v) {
        v.Field("position", localPosition);
        v.Field("rotation", localRotation);
        v.Field("scale", localScale);
    }

    // Marks this transform and everything under it as needing new world values.
    void MarkDirty();

private:
    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1, 1, 1};
    mutable Matrix4x4 world{1.0f};
    mutable Quaternion worldRotation{1, 0, 0, 0};
    mutable bool dirty = true;

    void UpdateWorld() const;
    void UpdateOwnWorld() const; // with the parent up to date
    void MarkDirtyAlways();
};

} // namespace ec
