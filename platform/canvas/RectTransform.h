#pragma once
// RectTransform: the layout rectangle of an interface element, placed relative to the rectangle of its
// parent element by anchors (fractions of the parent's rectangle), a pivot (fraction of its own), an
// anchored position (pivot offset from the anchor reference point) and a size delta (size beyond the
// anchor span). Offsets min and max are the same layout seen as edge distances from the anchors.
//
// Relation to Transform: every object keeps its one Transform; a RectTransform beside it owns the x and y
// of the transform's local position, which it writes as "pivot position in the parent's rectangle space"
// whenever the layout is applied (its setters, the canvas's layout pass, GetWorldCorners). Rotation,
// scale (scale 0 hides an element) and the local z stay the Transform's own. Code that moves the
// Transform directly (SetLocalPosition, SetPosition, Instantiate at a position) is respected: the next
// layout step turns the move into a new anchored position, so both views stay consistent.

#include "Component.h"
#include "Math.h"
#include "TypeInfo.h"

#include <array>

namespace ec {

class RectTransform final : public Component {
    EC_COMPONENT(RectTransform, Component)

    enum class Axis { Horizontal, Vertical };

    Vector2 AnchorMin() const { return anchorMin; }
    Vector2 AnchorMax() const { return anchorMax; }
    Vector2 Pivot() const { return pivot; }
    // Includes a move of the transform not yet taken into the layout.
    Vector2 AnchoredPosition() const;
    Vector2 SizeDelta() const { return sizeDelta; }
    // Lower-left corner relative to the lower-left anchor; upper-right corner relative to the upper-right.
    Vector2 OffsetMin() const { return AnchoredPosition() - sizeDelta * pivot; }
    Vector2 OffsetMax() const { return AnchoredPosition() + sizeDelta * (Vector2(1) - pivot); }

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in its own local space: the pivot sits at the origin.
    Rect GetRect() const;
    // The same for a known parent rectangle (layout passes walk down without asking each parent again).
    Rect RectIn(const Rect& parentRect) const;
    Vector2 Size() const;
    // Corners in the order bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    // In world space, after bringing the layout of this element and its ancestors up to date. For a canvas
    // in overlay mode, world units are screen pixels from the bottom-left corner.
    std::array<Vector3, 4> GetWorldCorners();

    // The rectangle of the parent element in the parent's local space; empty when the parent has none.
    Rect ParentRect() const;
    RectTransform* ParentRectTransform() const;
    // Writes the transform's local x and y from the layout inside the given parent rectangle (the canvas's
    // layout pass passes it down the tree, so each element is placed once per pass).
    void ApplyLayout(const Rect& parentRect);
    void ApplyLayout() { ApplyLayout(ParentRect()); }
    // Brings every ancestor's layout up to date, then this one's.
    void ApplyLayoutUpward();
    // For the rectangle of a root canvas, which the canvas itself places: takes the size, anchors at the
    // parent's lower-left corner, centres the pivot, and accepts the transform's position as it is.
    void SetDrivenLayout(Vector2 size);
    // Applies the layout below an object whose rectangle is rect, taking in moves of those transforms.
    static void CommitChildMoves(GameObject& go, const Rect& rect);

    template <class V>
    void Reflect(V& v) {
        v.Field("anchorMin", anchorMin);
        v.Field("anchorMax", anchorMax);
        v.Field("pivot", pivot);
        v.Field("anchoredPosition", anchoredPosition);
        v.Field("sizeDelta", sizeDelta);
    }

protected:
    void OnCloned(const Component& original) override;

private:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    // The local x, y last written to the transform; a difference means someone moved the transform.
    Vector2 written{0, 0};
    bool hasWritten = false;

    Vector2 AnchorReference(const Rect& parentRect) const;
    bool TransformMoved() const;
    // Takes a move of the transform into the anchored position.
    void AdoptMove(const Rect& parentRect);
    void WriteTransform(const Rect& parentRect);
};

} // namespace ec
