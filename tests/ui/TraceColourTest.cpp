// The trace colour of the managers: black unless a class says otherwise.

#include "SceneTest.h"
#include "camera/CameraMover.h"
#include "camera/EffectsManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "toolkit/CollectorScript.h"
#include "toolkit/DLog.h"
#include "toolkit/SwipeSystem.h"
#include "ui/BannerManager.h"
#include "ui/GeneratedUI.h"
#include "ui/TargetPanelUI.h"
#include "ui/UIManager.h"

namespace ec::test {
namespace {

// Uses the plain scene fixture, since these traces need no canvas, store or input state.
class TraceColourTest : public SceneTest {};

// DLog::D receives the manager only as a template argument, so no manager object is created; the
// type alone decides the name and the colour of the line.
TEST_F(TraceColourTest, ManagerTracesAreBlackByDefault) {
    DLog::D<GameManager>("x");
    DLog::D<LevelManager>("x");
    DLog::D<UIManager>("x");
    DLog::D<GeneratedUI>("x");
    DLog::D<TargetPanelUI>("x");
    DLog::D<BannerManager>("x");
    DLog::D<CollectorScript>("x");
    DLog::D<SwipeSystem>("x");
    DLog::D<EffectsManager>("x");
    DLog::D<CameraMover>("x");
    // Comparing the complete list checks wording, order and count together, so one extra or
    // missing line fails the test. Black applies to these plain traces only: the event message of
    // BannerManager expected in LayoutTest is #0000FF.
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "<color=#000000>GameManager: x</color>",
                           "<color=#000000>LevelManager: x</color>",
                           "<color=#000000>UIManager: x</color>",
                           "<color=#000000>GeneratedUI: x</color>",
                           "<color=#000000>TargetPanelUI: x</color>",
                           "<color=#000000>BannerManager: x</color>",
                           "<color=#000000>CollectorScript: x</color>",
                           "<color=#000000>SwipeSystem: x</color>",
                           "<color=#000000>EffectsManager: x</color>",
                           "<color=#000000>CameraMover: x</color>",
                       }));
}

} // namespace
} // namespace ec::test
