/*
 * Forwards each scene-loading call to the DebugTool that Instance() returns at that moment.
 */
#include "toolkit/DebugToolAdapter.h"

#include "toolkit/DebugTool.h"

namespace ec {

void DebugToolAdapter::LoadScene0() {
    DebugTool::Instance()->LoadScene0();
}

void DebugToolAdapter::LoadScene1() {
    DebugTool::Instance()->LoadScene1();
}

} // namespace ec
