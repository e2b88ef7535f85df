/*
 * Turns glTF accessors into flat arrays of floats or unsigned integers. The readers first call
 * Locate, which does the bounds checks and returns a Span; Component then reads single values from
 * that Span without checking again, so a change to Locate must keep the Span inside its buffer. An
 * accessor without a buffer view gives a Span with null data, and the readers must return their
 * zero-filled array before they reach Component.
 */
#include "GltfAccess.h"

#include <cstring>
#include <fmt/format.h>
#include <tiny_gltf.h>

namespace ec::gltf {

namespace {

// Where the elements of one accessor lie, all checked against the buffer.
struct Span {
    const uint8_t* data = nullptr; // null: an accessor without a buffer view reads as zeros
    size_t count = 0;
    size_t stride = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;
};

Span Locate(const tinygltf::Model& model, int index, int components, const std::string& what) {
    if (index < 0 || index >= static_cast<int>(model.accessors.size()))
        throw GltfError(fmt::format("{}: accessor index {} out of range ({} accessors)", what, index,
                                    model.accessors.size()));
    const tinygltf::Accessor& a = model.accessors[index];
    if (a.sparse.isSparse)
        throw GltfError(fmt::format("{}: accessor {} is sparse, which is not supported", what, index));
    Span s;
    s.count = a.count;
    s.componentType = a.componentType;
    s.normalized = a.normalized;
    s.components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (s.components <= 0 || size <= 0)
        throw GltfError(fmt::format("{}: accessor {} has an unknown element type", what, index));
    if (s.components != components)
        throw GltfError(fmt::format("{}: accessor {} has {} components per element, expected {}", what, index,
                                    s.components, components));
    // Bounds every allocation: a real file has far fewer elements than this.
    if (s.count > (size_t(1) << 24))
        throw GltfError(fmt::format("{}: accessor {} claims {} elements", what, index, s.count));
    if (a.bufferView < 0)
        return s;
    if (a.bufferView >= static_cast<int>(model.bufferViews.size()))
        throw GltfError(fmt::format("{}: accessor {} names buffer view {}, which does not exist", what, index,
                                    a.bufferView));
    const tinygltf::BufferView& v = model.bufferViews[a.bufferView];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(model.buffers.size()))
        throw GltfError(fmt::format("{}: buffer view {} names buffer {}, which does not exist", what,
                                    a.bufferView, v.buffer));
    const auto& bytes = model.buffers[v.buffer].data;
    size_t element = static_cast<size_t>(size) * s.components;
    // A stride of 0 in the view means the elements are packed: three floats make an element of 12
    // bytes, so the stride is then 12.
    s.stride = v.byteStride ? v.byteStride : element;
    if (s.stride < element || s.stride > 252) // the format's own limit, which also keeps the sums below small
        throw GltfError(
            fmt::format("{}: buffer view {} has a stride of {} bytes", what, a.bufferView, s.stride));
    // The last element needs just its own size, not a full stride: 3 elements of 12 bytes at
    // stride 16 need 2 * 16 + 12 = 44 bytes. Zero elements need none, and the test keeps count - 1
    // from wrapping.
    size_t need = s.count ? (s.count - 1) * s.stride + element : 0;
    size_t start = v.byteOffset + a.byteOffset;
    // Each subtraction is guarded by a test before it, so the unsigned values cannot wrap; the
    // order of the conditions matters. `start` is used only once they have all passed.
    if (v.byteOffset > bytes.size() || v.byteLength > bytes.size() - v.byteOffset ||
        a.byteOffset > v.byteLength || need > v.byteLength - a.byteOffset)
        throw GltfError(fmt::format("{}: accessor {} reaches past the end of its buffer view", what, index));
    s.data = bytes.data() + start;
    return s;
}

// Reads component `c` of element `i`, both already in range. A double holds the types read here
// exactly, 32-bit integers included. Normalised unsigned values map to 0..1 (51 / 255 = 0.2) and
// signed ones to -1..1; the lowest signed byte gives -128 / 127, just under -1, so it is clamped.
double Component(const Span& s, size_t i, int c) {
    const uint8_t* p = s.data + i * s.stride;
    // The argument only picks the type. memcpy is used because the file's offsets need not be
    // aligned for it.
    auto read = [&](auto v) {
        std::memcpy(&v, p + c * sizeof(v), sizeof(v));
        return v;
    };
    switch (s.componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return read(float{});
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return s.normalized ? read(uint8_t{}) / 255.0 : read(uint8_t{});
    case TINYGLTF_COMPONENT_TYPE_BYTE:
        return s.normalized ? std::max(read(int8_t{}) / 127.0, -1.0) : read(int8_t{});
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return s.normalized ? read(uint16_t{}) / 65535.0 : read(uint16_t{});
    case TINYGLTF_COMPONENT_TYPE_SHORT:
        return s.normalized ? std::max(read(int16_t{}) / 32767.0, -1.0) : read(int16_t{});
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        return read(uint32_t{});
    default:
        return 0;
    }
}

} // namespace

std::vector<float> ReadFloats(const tinygltf::Model& model, int index, int components,
                              const std::string& what) {
    Span s = Locate(model, index, components, what);
    std::vector<float> out(s.count * components, 0.0f);
    if (!s.data)
        return out;
    for (size_t i = 0; i < s.count; ++i)
        for (int c = 0; c < components; ++c)
            out[i * components + c] = static_cast<float>(Component(s, i, c));
    return out;
}

std::vector<uint32_t> ReadInts(const tinygltf::Model& model, int index, int components,
                               const std::string& what) {
    Span s = Locate(model, index, components, what);
    if (s.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT)
        throw GltfError(fmt::format("{}: accessor {} holds floats where integers are expected", what, index));
    std::vector<uint32_t> out(s.count * components, 0);
    if (!s.data)
        return out;
    for (size_t i = 0; i < s.count; ++i)
        for (int c = 0; c < components; ++c) {
            double v = Component(s, i, c);
            // Tested before the cast, because converting a double such as -1 to an unsigned type
            // is undefined.
            if (v < 0)
                throw GltfError(fmt::format("{}: accessor {} holds a negative index", what, index));
            out[i * components + c] = static_cast<uint32_t>(v);
        }
    return out;
}

// Checks just the index, not the rest of the accessor. tinygltf gives -1 for a type it does not
// know, so the caller must compare the result with the counts it accepts.
int ComponentsOf(const tinygltf::Model& model, int index, const std::string& what) {
    if (index < 0 || index >= static_cast<int>(model.accessors.size()))
        throw GltfError(fmt::format("{}: accessor index {} out of range ({} accessors)", what, index,
                                    model.accessors.size()));
    return tinygltf::GetNumComponentsInType(static_cast<uint32_t>(model.accessors[index].type));
}

Matrix4x4 ToEngine(const Matrix4x4& m) {
    Matrix4x4 r = m;
    // S M S with S = diag(-1, 1, 1, 1): the entries with exactly one index 0 change sign.
    for (int i = 1; i < 4; ++i) {
        // r[0][0] would change sign twice and so stays as it is. r[3][0], the x translation, turns
        // from 5 to -5.
        r[0][i] = -r[0][i];
        r[i][0] = -r[i][0];
    }
    return r;
}

} // namespace ec::gltf
