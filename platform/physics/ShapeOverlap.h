#pragma once
// ShapeOverlap: whether two convex collision shapes overlap where they stand, as the trigger pass asks for
// every pair whose bounds meet. Boxes, spheres and capsules (the shapes of colliders) are answered exactly
// and quickly: two boxes by the separating-axis test, the others through the distance between their cores
// (a sphere is a point, a capsule a segment, each with a radius around it). Any other convex pair goes to
// Bullet's GJK, without the costly penetration-depth step a yes-or-no answer does not need. Internal to the
// physics module.

class btConvexShape;
class btTransform;

namespace ec::detail {

bool ShapesOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                   const btTransform& tb);

} // namespace ec::detail
