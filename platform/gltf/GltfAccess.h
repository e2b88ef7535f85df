#pragma once
// GltfAccess: checked reads of a glTF model's accessors, and the change of axes from glTF to the engine.
//
// glTF is right-handed, +Y up, metres, with a model's front along +Z. The engine is left-handed, +Y up,
// +Z forward, one unit a metre. Mirroring the X axis maps one onto the other and keeps a model's front on
// +Z, its up on +Y and its left on its left: positions and normals (x, y, z) -> (-x, y, z); rotations
// (x, y, z, w) -> (x, -y, -z, w); a matrix M -> S M S with S = diag(-1, 1, 1); and the winding of every
// triangle turns over (glTF's counter-clockwise fronts become the engine's clockwise ones).
//
// Every index (accessor, buffer view, buffer, node, material, texture) is checked before use, and every
// read stays inside its buffer; a fault throws GltfError with what is wrong.

#include "Math.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace tinygltf {
class Model;
}

namespace ec::gltf {

class GltfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The elements of accessor `index` as floats, `components` per element (normalised integers read as
// 0..1). `what` names the use in messages ("mesh 'Body' POSITION").
std::vector<float> ReadFloats(const tinygltf::Model& model, int index, int components,
                              const std::string& what);
// Integer elements (indices, joints), `components` per element.
std::vector<uint32_t> ReadInts(const tinygltf::Model& model, int index, int components,
                               const std::string& what);
// Components per element of accessor `index` (checked): 1 for scalars, 3 for VEC3, ...
int ComponentsOf(const tinygltf::Model& model, int index, const std::string& what);

inline Vector3 ToEngine(const Vector3& v) {
    return {-v.x, v.y, v.z};
}
// From glTF's (x, y, z, w) order.
inline Quaternion ToEngineRotation(float x, float y, float z, float w) {
    return Quaternion(w, x, -y, -z);
}
Matrix4x4 ToEngine(const Matrix4x4& m);

} // namespace ec::gltf
