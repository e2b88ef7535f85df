/*
 * Computes layout rectangles from anchors and keeps them in step with the local x and y of the
 * transforms. The pair last put into a transform is remembered; a different one there is an
 * outside move, which AdoptMove turns into an anchored position before WriteTransform overwrites
 * it, so that order must hold. Sizes flow from parent to child, while the setters run through
 * Change, which settles pending moves against the old rectangles before altering a field.
 */
#include "RectTransform.h"

#include "CanvasNode.h"
#include "GameObject.h"

#include <vector>

namespace ec {

Rect RectTransform::GetRect() const {
    Vector2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    // With a parent 200 wide, anchors 0.25 and 0.75 and a size delta of 20, the width is 120;
    // pivot 0.5 then puts the left edge at -60.
    Vector2 size = Vector2(parentRect.width, parentRect.height) * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::Size() const {
    Vector2 span = anchorMax - anchorMin;
    if (span == Vector2(0))
        return sizeDelta; // the parent's size does not matter: skip walking up
    // Recurses through the parent's own Size until an element has coinciding anchors or no parent
    // rectangle.
    Rect p = ParentRect();
    return Vector2(p.width, p.height) * span + sizeDelta;
}

RectTransform* RectTransform::ParentRectTransform() const {
    GameObject* parent = gameObject().Parent();
    return parent ? CanvasNode::Find<RectTransform>(*parent) : nullptr;
}

Rect RectTransform::ParentRect() const {
    RectTransform* p = ParentRectTransform();
    // With the empty rectangle the anchors add nothing, so the anchored position equals the local
    // position.
    return p ? p->GetRect() : Rect{};
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    Vector2 size(parentRect.width, parentRect.height);
    Vector2 lo = parentRect.Min() + anchorMin * size;
    Vector2 hi = parentRect.Min() + anchorMax * size;
    return lo + (hi - lo) * pivot;
}

bool RectTransform::TransformMoved() const {
    // Before the first write there is nothing to compare with, so the layout fields win over
    // whatever the transform holds.
    if (!hasWritten)
        return false;
    Vector3 lp = transform().LocalPosition();
    return lp.x != written.x || lp.y != written.y;
}

Vector2 RectTransform::AnchoredPosition() const {
    if (!TransformMoved())
        return anchoredPosition;
    Vector3 lp = transform().LocalPosition();
    return Vector2(lp.x, lp.y) - AnchorReference(ParentRect());
}

void RectTransform::AdoptMove(const Rect& parentRect) {
    if (!TransformMoved())
        return;
    Vector3 lp = transform().LocalPosition();
    anchoredPosition = Vector2(lp.x, lp.y) - AnchorReference(parentRect);
}

void RectTransform::WriteTransform(const Rect& parentRect) {
    Vector2 want = AnchorReference(parentRect) + anchoredPosition;
    Vector3 lp = transform().LocalPosition();
    // An unchanged position is not set again, but it is still recorded below as the base for
    // spotting later moves.
    if (lp.x != want.x || lp.y != want.y)
        transform().SetLocalPosition({want.x, want.y, lp.z});
    written = want;
    hasWritten = true;
}

void RectTransform::ApplyLayout(const Rect& parentRect) {
    AdoptMove(parentRect);
    WriteTransform(parentRect);
}

void RectTransform::ApplyLayoutUpward() {
    std::vector<RectTransform*> chain;
    // The chain ends at the first object without a RectTransform, even if one exists further up.
    for (RectTransform* rt = this; rt; rt = rt->ParentRectTransform())
        chain.push_back(rt);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->ApplyLayout();
}

void RectTransform::SetDrivenLayout(Vector2 size) {
    // The anchors and pivot must be set before AnchorReference reads them below. The anchored
    // position is then derived from the present place, so the next layout step leaves the
    // transform where it is.
    anchorMin = anchorMax = Vector2(0);
    pivot = Vector2(0.5f);
    sizeDelta = size;
    Vector3 lp = transform().LocalPosition();
    anchoredPosition = Vector2(lp.x, lp.y) - AnchorReference(ParentRect());
    written = {lp.x, lp.y};
    hasWritten = true;
}

void RectTransform::CommitChildMoves(GameObject& go, const Rect& rect) {
    for (const auto& child : go.Children()) {
        Rect r{};
        if (auto* rt = CanvasNode::Find<RectTransform>(*child)) {
            rt->ApplyLayout(rect);
            r = rt->RectIn(rect);
        }
        // A child without a RectTransform passes on an empty rectangle, matching what ParentRect
        // gives its children.
        CommitChildMoves(*child, r);
    }
}

namespace {
// Runs a change of the layout fields: pending moves of this transform and of those below it are taken in
// first (they happened inside the rectangles before the change), then the transform gets the new layout.
template <class Fn>
void Change(RectTransform& rt, Fn&& fn) {
    Rect pr = rt.ParentRect();
    rt.ApplyLayout(pr);
    // Must run before fn. If this rectangle grows from 100 to 200 wide around a centred pivot, a
    // left-anchored child's reference goes from -50 to -100; a child moved to -40 has to be taken
    // in as 10, not 60.
    RectTransform::CommitChildMoves(rt.gameObject(), rt.RectIn(pr));
    fn();
    // Writes this transform only; those below keep their old places until their own next layout
    // step.
    rt.ApplyLayout(pr);
}
} // namespace

void RectTransform::SetAnchorMin(Vector2 v) {
    Change(*this, [&] { anchorMin = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    Change(*this, [&] { anchorMax = v; });
}
void RectTransform::SetPivot(Vector2 v) {
    Change(*this, [&] { pivot = v; });
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    Change(*this, [&] { anchoredPosition = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    Change(*this, [&] { sizeDelta = v; });
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Change(*this, [&] {
        // Moves the lower-left corner and keeps the upper-right one. With size 100, pivot 0.5 and
        // position 0, the offset is -50; setting -30 gives d = 20, size 80 and position 10, so the
        // far edge stays at 50.
        Vector2 d = v - (anchoredPosition - sizeDelta * pivot);
        sizeDelta -= d;
        anchoredPosition += d * (Vector2(1) - pivot);
    });
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Change(*this, [&] {
        // The mirror case: shifting the pivot by its own fraction of the growth keeps the
        // lower-left corner in place.
        Vector2 d = v - (anchoredPosition + sizeDelta * (Vector2(1) - pivot));
        sizeDelta += d;
        anchoredPosition += d * pivot;
    });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Rect p = ParentRect();
    float parentSize = i == 0 ? p.width : p.height;
    // Takes off the part the anchors already span: 150 wanted in a parent of 200 with anchors 0
    // and 1 gives a size delta of -50.
    Change(*this, [&] { sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]); });
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = GetRect();
    return {Vector3(r.x, r.y, 0), Vector3(r.x, r.y + r.height, 0), Vector3(r.x + r.width, r.y + r.height, 0),
            Vector3(r.x + r.width, r.y, 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
    // Must come before the matrix is read, since pending layout changes reach the transforms only
    // here.
    ApplyLayoutUpward();
    auto corners = GetLocalCorners();
    const Matrix4x4& m = transform().LocalToWorldMatrix();
    for (auto& c : corners)
        c = Vector3(m * Vector4(c, 1.0f));
    return corners;
}

void RectTransform::OnCloned(const Component& original) {
    // The copy's transform holds the original's laid-out position; only a move after this is a move.
    (void)original;
    Vector3 lp = transform().LocalPosition();
    written = {lp.x, lp.y};
    hasWritten = true;
}

} // namespace ec
