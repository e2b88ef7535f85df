#pragma once
// The scene check of the canvas (SceneChecks.h): every persistent call of every control's events (a
// button's click, a slider's or toggle's new value, an input field's edits, an event trigger's entries)
// must reach an existing object with the named operation.

#include "SceneChecks.h"

namespace ec {

void CheckCanvasBindings(Scene& scene, const SceneChecks::Report& report);

} // namespace ec
