#pragma once
// GltfImporter: reads a glTF 2.0 file (.gltf with its buffers and images, or a binary .glb) into a template
// for the asset store:
//   - the root object is named after the file ("Runner.glb" -> "Runner"); below it stand the nodes of the
//     file's default scene (all root nodes when it names none), each an object with the node's name
//     ("Node<i>" when unnamed) and its translation, rotation and scale (a matrix is decomposed);
//   - a node with a mesh gets a MeshFilter and MeshRenderer, or with a skin a SkinnedMeshRenderer whose
//     bones are the skin's joints, its bind poses the inverse bind matrices and its root bone the skin's
//     skeleton (else its first joint); up to four weights per vertex. A mesh of several primitives puts
//     each primitive on a child object "<node> <k>";
//   - materials are Edgecart/Lit with the base colour factor as _Color and the base colour texture as
//     _MainTex;
//   - each animation becomes a looping AnimationClip named after it ("Animation<i>" when unnamed), whose
//     curves drive the nodes by their path below the root: translation as position, rotation as
//     localRotation (quaternion), scale as scale; linear, step and cubic-spline keys.
// The assets are named "<mesh name>" (with " <k>" for later primitives), "<material name>" and
// "<animation name>" and reached as "file.glb#Name". Axes are changed as GltfAccess.h explains.
//
// Files are read through the asset store, so a buffer or image uri must stay inside the data folder
// (absolute uris and ".." are refused). Anything wrong throws SceneLoadError naming the file and the fault.

#include "AssetStore.h"

#include <string>

namespace ec {

// Registers the importer for ".glb" and ".gltf" with the asset store.
void RegisterGltfImporter();

ImportedFile ImportGltf(AssetStore& store, const std::string& relativePath);

} // namespace ec
