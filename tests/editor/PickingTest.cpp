// Picking: the nearest drawn object a ray meets, by its renderer's world bounds.

#include "Picking.h"

#include "MeshRenderer.h"
#include "SceneTest.h"

#include <gtest/gtest.h>

namespace ec::test {
namespace {

// Casts a table of rays into a scene of three cubes and compares the object PickObject returns by
// address, with null for a miss.
class PickingTest : public SceneTest {};

TEST_F(PickingTest, TheNearestDrawnObjectOnTheRayIsPicked) {
    GameObject& nearCube = CreatePrimitive(PrimitiveType::Cube);
    nearCube.transform().SetPosition({0, 0, 5});
    GameObject& farCube = CreatePrimitive(PrimitiveType::Cube);
    farCube.transform().SetPosition({0.8f, 0, 10});
    GameObject& hidden = CreatePrimitive(PrimitiveType::Cube);
    hidden.transform().SetPosition({-3, 0, 5});
    // No other cube lies along x = -3, so the null expected there comes from this one being
    // inactive.
    hidden.SetActive(false);
    struct Case {
        const char* what;
        Ray ray;
        GameObject* picked;
    };
    // With cubes of side 1, the near one spans x -0.5 to 0.5 and the far one 0.3 to 1.3, so x =
    // 0.4 meets both and 1.1 only the far. The slanted ray is at y = 0 when z = 5, the near cube's
    // centre.
    const Case cases[] = {
        {"both on the ray: the nearer", Ray({0.4f, 0, 0}, {0, 0, 1}), &nearCube},
        {"only the far one", Ray({1.1f, 0, 0}, {0, 0, 1}), &farCube},
        {"looking away", Ray({0, 0, 0}, {0, 0, -1}), nullptr},
        {"an inactive object is not drawn", Ray({-3, 0, 0}, {0, 0, 1}), nullptr},
        {"from inside a box", Ray({0, 0, 5}, {0, 1, 0}), &nearCube},
        {"a slanted ray", Ray({0, 5, 0}, {0, -1, 1}), &nearCube},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PickObject(*engine, c.ray), c.picked);
    }
}

} // namespace
} // namespace ec::test
