// Poses of a hierarchy: setting a parent's pose moves the world poses below it, whether or not the poses
// below were read in between, and setting the pose a transform already has leaves every world pose right.

#include "SceneTest.h"

#include <gtest/gtest.h>

namespace ec::test {
namespace {

class TransformTest : public SceneTest {};

TEST_F(TransformTest, ChildrenFollowEveryChangeOfTheirParentAndNoneOfTheUnchangedSets) {
    GameObject& root = Create("Root");
    GameObject& child = Create("Child", &root);
    GameObject& grandchild = Create("Grandchild", &child);
    child.transform().SetLocalPosition({0, 1, 0});
    grandchild.transform().SetLocalPosition({0, 0, 1});
    Transform& r = root.transform();
    const Quaternion quarterTurn = glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0));

    struct Step {
        const char* what;
        std::function<void()> set;
        Vector3 expected; // the grandchild's world position afterwards
    };
    const Step steps[] = {
        {"a new position",
         [&] {
             r.SetLocalPosition({5, 0, 0});
         },
         {5, 1, 1}},
        {"the same position",
         [&] {
             r.SetLocalPosition({5, 0, 0});
         },
         {5, 1, 1}},
        {"a new rotation", [&] { r.SetLocalRotation(quarterTurn); }, {6, 1, 0}},
        {"the same rotation, not normalised", [&] { r.SetLocalRotation(quarterTurn * 2.0f); }, {6, 1, 0}},
        {"a new scale",
         [&] {
             r.SetLocalScale({2, 2, 2});
         },
         {7, 2, 0}},
        {"the same scale",
         [&] {
             r.SetLocalScale({2, 2, 2});
         },
         {7, 2, 0}},
        {"the same position and rotation",
         [&] {
             r.SetLocalPositionAndRotation({5, 0, 0}, quarterTurn);
         },
         {7, 2, 0}},
        {"a new position, the same rotation",
         [&] {
             r.SetLocalPositionAndRotation({0, 0, 0}, quarterTurn);
         },
         {2, 2, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.set();
        Vector3 p = grandchild.transform().Position();
        EXPECT_NEAR(p.x, s.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, s.expected.y, 1e-4f);
        EXPECT_NEAR(p.z, s.expected.z, 1e-4f);
    }
}

} // namespace
} // namespace ec::test
