/*
 * Keeps local poses as the source of truth and derives world poses from them on demand. Setters
 * store local values and mark the subtree dirty; world getters first recompute the dirty part of
 * the ancestor chain. World setters convert into the parent's space and go through the local
 * setters. The hierarchy methods edit the owning child and root lists directly, and SetParent also
 * keeps scene pointers, cached poses and active flags in step with the move.
 */
#include "Transform.h"

#include "Engine.h"
#include "GameObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <vector>

namespace ec {

void Transform::MarkDirty() {
    // Most changes are of a leaf (an interface element, a particle): no list to make for them.
    if (!owner || owner->children.empty()) {
        dirty = true;
        return;
    }
    // Everything below a dirty transform is dirty already. A list instead of recursion: a hierarchy may
    // be deeper than the call stack allows.
    std::vector<Transform*> todo{this};
    while (!todo.empty()) {
        Transform* t = todo.back();
        todo.pop_back();
        // An already dirty node ends the walk on its branch, which is what keeps repeated changes
        // to a large subtree cheap.
        if (t->dirty)
            continue;
        t->dirty = true;
        if (GameObject* go = t->owner)
            for (const auto& child : go->children)
                todo.push_back(&child->transform());
    }
}

// Setting the value a transform already has changes nothing, so it leaves the cached world poses of the
// whole subtree alone (interface code sets unchanged poses every frame).
void Transform::SetLocalPosition(Vector3 p) {
    if (p == localPosition)
        return;
    localPosition = p;
    MarkDirtyAlways();
}
void Transform::SetLocalRotation(Quaternion q) {
    // Normalized before the comparison because the stored value is normalized too; (2, 0, 0, 0)
    // therefore counts as the identity and changes nothing.
    q = glm::normalize(q);
    if (q == localRotation)
        return;
    localRotation = q;
    MarkDirtyAlways();
}
void Transform::SetLocalScale(Vector3 s) {
    if (s == localScale)
        return;
    localScale = s;
    MarkDirtyAlways();
}
void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    q = glm::normalize(q);
    if (p == localPosition && q == localRotation)
        return;
    localPosition = p;
    localRotation = q;
    MarkDirtyAlways();
}

// Clears the flag first because MarkDirty stops at a node that is already dirty, which would leave
// any clean descendants with their old poses.
void Transform::MarkDirtyAlways() {
    dirty = false;
    MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty)
        return;
    // The dirty ancestors first, from the top down, without recursion.
    std::vector<const Transform*> chain{this};
    // The climb can stop at the first clean ancestor, since a clean transform implies clean
    // ancestors. For a dirty chain A/B/C read at C, the list is C, B, A and is run backwards, so
    // that each parent's matrix is ready before its child multiplies by it.
    for (const Transform* p = Parent(); p && p->dirty; p = p->Parent())
        chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->UpdateOwnWorld();
}

void Transform::UpdateOwnWorld() const {
    // Applied to a point from right to left: scale, then rotation, then translation.
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(Matrix4x4(1.0f), localScale);
    if (Transform* p = Parent()) {
        world = p->world * local;
        // Rotation is carried separately because the matrix also contains scale; normalizing keeps
        // rounding errors from building up down a deep hierarchy.
        worldRotation = glm::normalize(p->worldRotation * localRotation);
    } else {
        world = local;
        worldRotation = localRotation;
    }
    dirty = false;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return world;
}

Vector3 Transform::Position() const {
    UpdateWorld();
    // The fourth column of the matrix holds the translation.
    return Vector3(world[3]);
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return worldRotation;
}

// Multiplies the scales axis by axis up the chain and ignores rotations, so it is only an
// approximation when a rotated child sits under a non-uniformly scaled parent.
Vector3 Transform::LossyScale() const {
    Vector3 s = localScale;
    for (Transform* p = Parent(); p; p = p->Parent())
        s *= p->localScale;
    return s;
}

void Transform::SetPosition(Vector3 p) {
    Transform* parent = Parent();
    // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as local
    // (2, 0, 0).
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    Transform* parent = Parent();
    // World rotation is parent * local, so the local one is the parent's inverse times the world
    // rotation, in that order.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    Transform* parent = Parent();
    if (parent)
        SetLocalPositionAndRotation(parent->InverseTransformPoint(p), glm::inverse(parent->Rotation()) * q);
    else
        SetLocalPositionAndRotation(p, q);
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    return Vector3(LocalToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return Vector3(glm::inverse(LocalToWorldMatrix()) * Vector4(p, 1.0f));
}

Vector3 Transform::TransformVector(Vector3 v) const {
    // With w = 0 the translation drops out while rotation and scale still apply; TransformPoint
    // uses w = 1 to include it.
    return Vector3(LocalToWorldMatrix() * Vector4(v, 0.0f));
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    return Vector3(glm::inverse(LocalToWorldMatrix()) * Vector4(v, 0.0f));
}

void Transform::Translate(Vector3 delta, Space space) {
    // The delta is turned by the rotation but not scaled, so its length is in world units in both
    // spaces.
    if (space == Space::Self)
        SetPosition(Position() + TransformDirection(delta));
    else
        SetPosition(Position() + delta);
}

void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion r = Quat::Euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation * r);
    else
        SetRotation(r * Rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion r = Quat::AngleAxis(degrees, axis);
    // Turns the offset from the pivot: half a turn about z around the origin takes (1, 0, 0) to
    // (-1, 0, 0). The object's own rotation then turns by the same amount.
    SetPosition(point + r * (Position() - point));
    SetRotation(r * Rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - Position();
    // A target this close gives no usable direction, so the rotation is kept.
    if (glm::length(d) < 1e-6f)
        return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

Transform* Transform::Parent() const {
    return owner && owner->parent ? &owner->parent->transform() : nullptr;
}

int Transform::ChildCount() const {
    return owner ? static_cast<int>(owner->children.size()) : 0;
}

Transform& Transform::GetChild(int index) const {
    if (!owner || index < 0 || index >= ChildCount())
        throw std::out_of_range("Transform child index out of bounds");
    return owner->children[static_cast<size_t>(index)]->transform();
}

namespace {
// Finds the list that owns the object: its parent's children, else its scene's roots. A root
// outside any scene gets a shared empty list, which callers must not insert into.
std::vector<std::unique_ptr<GameObject>>& SiblingList(GameObject& go) {
    if (go.Parent())
        return const_cast<std::vector<std::unique_ptr<GameObject>>&>(go.Parent()->Children());
    static std::vector<std::unique_ptr<GameObject>> none;
    Scene* s = go.GetScene();
    return s ? const_cast<std::vector<std::unique_ptr<GameObject>>&>(s->Roots()) : none;
}
} // namespace

int Transform::GetSiblingIndex() const {
    auto& list = SiblingList(*owner);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == owner)
            return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList(*owner);
    int current = GetSiblingIndex();
    // GetSiblingIndex also returns 0 for an object that is not in the list, so the slot is checked
    // before anything is moved.
    if (list.empty() || list[static_cast<size_t>(current)].get() != owner)
        return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto node = std::move(list[static_cast<size_t>(current)]);
    list.erase(list.begin() + current);
    // The index is the final position, counted after removal: moving A to 2 in A, B, C, D leaves
    // B, C, D and then gives B, C, A, D.
    list.insert(list.begin() + index, std::move(node));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList(*owner).size()) - 1);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (Transform* p = t->Parent())
        t = p;
    return *t;
}

// Walks one path segment per pass. An empty path yields this transform. Among children of the same
// name the first wins, and the search does not go back to try the others.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* go = owner;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : go->children)
            if (c->name == part) {
                next = c.get();
                break;
            }
        if (!next)
            return nullptr;
        go = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return &go->transform();
}

// A transform counts as a child of itself, which lets SetParent reject both itself and its
// descendants with one test.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t == &ancestor)
            return true;
    return false;
}

void Transform::SetParent(Transform* newParentT, bool worldPositionStays) {
    GameObject& go = *owner;
    GameObject* newParent = newParentT ? &newParentT->gameObject() : nullptr;
    if (newParent == go.parent)
        return;
    if (newParentT && newParentT->IsChildOf(*this))
        throw std::logic_error("SetParent: '" + go.name + "' cannot become a child of its own descendant");
    // World values must be read before relinking; afterwards they would be computed through the
    // new parent.
    Vector3 wp = Position();
    Quaternion wr = Rotation();
    Vector3 ws = LossyScale();

    // Take the node out of its current list.
    auto& from = SiblingList(go);
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &go; });
    std::unique_ptr<GameObject> node;
    if (it != from.end()) {
        node = std::move(*it);
        from.erase(it);
    }
    Scene* targetScene = newParent ? newParent->scene : go.scene;
    if (!node)
        throw std::logic_error("SetParent: '" + go.name + "' is not owned by a scene or parent");
    bool wasActive = go.activeInHierarchy;
    go.parent = newParent;
    if (newParent)
        newParent->children.push_back(std::move(node));
    else if (targetScene)
        targetScene->roots.push_back(std::move(node));
    else
        throw std::logic_error("SetParent: a template root cannot be detached");

    if (targetScene != go.scene)
        go.ForEachInTree([&](GameObject& g) { g.scene = targetScene; });
    // The local values set below may equal the present ones, in which case the setters return
    // early, so the poses cached under the old parent are invalidated here.
    MarkDirtyAlways();
    if (worldPositionStays) {
        SetPositionAndRotation(wp, wr);
        Vector3 ps = newParentT ? newParentT->LossyScale() : Vector3(1);
        // Divides out the new parent's scale: world scale 6 under a parent of 2 gives local 3. An
        // axis where the parent's scale is 0 takes the world scale, avoiding a division by zero.
        SetLocalScale(
            {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
    }
    bool nowActive = go.activeSelf && (!newParent || newParent->activeInHierarchy);
    // Comes last so that activation sees the final parent, scene and pose. Without a change of
    // active state, or outside a scene, only the flags are recomputed.
    if (go.scene && wasActive != nowActive) {
        if (nowActive)
            Engine::Current().GetLifecycle().ActivateTree(go);
        else
            Engine::Current().GetLifecycle().DeactivateTree(go);
    } else {
        go.ForEachInTree([](GameObject& g) {
            g.activeInHierarchy = g.activeSelf && (!g.parent || g.parent->activeInHierarchy);
        });
    }
}

void Transform::DetachChildren() {
    // Each SetParent call removes the child from this list, so the count is read again every pass.
    // Taking the last child first appends A, B, C to the scene's roots as C, B, A.
    while (ChildCount() > 0)
        GetChild(ChildCount() - 1).SetParent(nullptr, true);
}

} // namespace ec
