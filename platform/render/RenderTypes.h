#pragma once
// Registers the component types of the render module (cameras, lights, render settings, mesh filters and
// renderers, skinned mesh, sprite, particle and trail renderers) and the loaders of its assets (materials,
// meshes, textures, render textures, shaders). Call once per process before loading scene data.

namespace ec {

void RegisterRenderTypes();

} // namespace ec
