// The trigger pass's exact overlap test against Bullet's own closest-point query (GJK with EPA) for every
// pairing of the collider primitives, at seeded random poses.

#include "ShapeOverlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace ec::detail {
namespace {

// Bullet's signed distance between two convex shapes (negative when they overlap).
btScalar BulletDistance(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                        const btTransform& tb) {
    btVoronoiSimplexSolver simplex;
    // GJK by itself measures only a gap; this solver supplies the depth once the shapes overlap,
    // which is what makes the returned distance negative.
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector gjk(&a, &b, &simplex, &depth);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    // No result counts as an overlap one unit deep. That lies far outside the 2e-3 band skipped
    // below, so such a pose is still compared instead of being dropped.
    return result.m_hasResult ? result.m_distance : btScalar(-1);
}

TEST(ShapeOverlapTest, AgreesWithBulletForEveryPairOfPrimitives) {
    // The fixed seed repeats the same shapes and poses on each run with the same standard library,
    // so a mismatch can be reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1, 1), size(0.1f, 1.0f);
    auto make = [&](int kind) -> std::unique_ptr<btConvexShape> {
        if (kind == 0) {
            // btBoxShape takes half extents, so the edges are 0.2 to 2 units long.
            auto box = std::make_unique<btBoxShape>(btVector3(size(rng), size(rng), size(rng)));
            box->setMargin(btScalar(1e-4)); // a sharp box, as the overlap test treats it
            return box;
        }
        if (kind == 1)
            return std::make_unique<btSphereShape>(size(rng));
        // The second length runs between the centres of the two caps, so a capsule with r 0.25 and
        // cylinder 0.5 is 1.0 long in all.
        float r = size(rng) * 0.5f, cylinder = size(rng);
        int axis = static_cast<int>(rng() % 3);
        if (axis == 0)
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        if (axis == 1)
            return std::make_unique<btCapsuleShape>(r, cylinder);
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    };
    auto pose = [&] {
        btVector3 axis(unit(rng), unit(rng), unit(rng));
        // A vector of almost no length cannot be normalized into a rotation axis, so the y axis
        // stands in for it.
        if (axis.fuzzyZero())
            axis.setValue(0, 1, 0);
        // The centres stay within 1.5 of the origin on each axis, close enough for shapes of this
        // size to give both overlaps and gaps.
        return btTransform(btQuaternion(axis.normalized(), unit(rng) * SIMD_PI),
                           btVector3(unit(rng), unit(rng), unit(rng)) * 1.5f);
    };
    const char* names[] = {"box", "sphere", "capsule"};
    // The pairs are ordered, so box against sphere and sphere against box both run and a mistake
    // tied to the argument order shows up.
    for (int ka = 0; ka < 3; ++ka)
        for (int kb = 0; kb < 3; ++kb) {
            SCOPED_TRACE(testing::Message() << names[ka] << " against " << names[kb]);
            int overlapping = 0, separate = 0, wrong = 0;
            for (int i = 0; i < 3000; ++i) {
                auto a = make(ka), b = make(kb);
                btTransform ta = pose(), tb = pose();
                btScalar d = BulletDistance(*a, ta, *b, tb);
                if (btFabs(d) < btScalar(2e-3))
                    continue; // touching within rounding: either answer is right
                bool expected = d < 0;
                (expected ? overlapping : separate)++;
                wrong += ShapesOverlap(*a, ta, *b, tb) != expected;
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_GT(overlapping, 100) << "both answers are well represented";
            EXPECT_GT(separate, 100);
        }
}

} // namespace
} // namespace ec::detail
