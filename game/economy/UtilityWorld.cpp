// Utility's developer aid that needs the camera and the pointer.

#include "Camera.h"
#include "Input.h"
#include "Log.h"
#include "economy/Utility.h"

namespace ec {

Vector3 Utility::MousePointInWorld() {
    Camera* camera = Camera::main();
    if (!camera) {
        Log::Error(
            "Utility.MousePointInWorld: there is no main camera (an enabled camera tagged MainCamera)");
        return {0, 0, 0};
    }
    Vector3 point = camera->ScreenPointToRay(Input::mousePosition()).origin;
    point.z = 0;
    return point;
}

} // namespace ec
