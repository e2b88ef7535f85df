/*
 * Runs a small scene with the renderer that draws nothing and checks that the simulation goes on
 * without a graphics context. Frames are still counted and particles still emitted, while
 * capturing gives null and saving fails with a message.
 */
#include "Camera.h"
#include "MeshRenderer.h"
#include "NullRenderer.h"
#include "ParticleSystem.h"
#include "RenderTypes.h"
#include "SceneTest.h"

#include <gtest/gtest.h>

namespace ec::test {
namespace {

class HeadlessTest : public SceneTest {
protected:
    HeadlessTest() { RegisterRenderTypes(); }
};

TEST_F(HeadlessTest, TheNullRendererDrawsNothingAndHasNoFrameToSave) {
    auto r = std::make_unique<NullRenderer>();
    // The engine takes over the renderer below, so this plain pointer is for reading only and must
    // not outlive the engine's hold on it.
    NullRenderer* null = r.get();
    engine->SetRenderer(std::move(r));
    LoadScene(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"component": "Camera"}]},
        {"name": "Box", "position": [0, 0, 5], "components": [{"component": "MeshFilter", "mesh": {"builtin": "Cube"}},
                                                             {"component": "MeshRenderer", "material": "materials/Track.json"}]},
        {"name": "Dust", "components": [{"component": "ParticleSystem", "emission": {"rateOverTime": 60}}]}]})");
    RunFrames(30);
    EXPECT_EQ(null->FramesRendered(), 30);
    EXPECT_EQ(null->CaptureLastFrame(), nullptr);
    std::string error;
    EXPECT_FALSE(null->SaveLastFrame("shot.png", &error));
    EXPECT_NE(error.find("no frame"), std::string::npos) << error;
    // At 60 particles a second, half a second gives about 30, so 20 leaves some room.
    EXPECT_GT(GameObject::Find("Dust")->GetComponent<ParticleSystem>()->particleCount(), 20)
        << "particles simulate without a renderer";
    EXPECT_EQ(GameObject::Find("Box")->GetComponent<MeshRenderer>()->DrawnMesh(),
              Mesh::Builtin(PrimitiveType::Cube));
}

} // namespace
} // namespace ec::test
