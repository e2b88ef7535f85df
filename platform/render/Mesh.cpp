/*
 * Holds a mesh as separate arrays, each replaced whole by its setter, which raises the version so
 * that an uploaded copy can be seen to be out of date. Vertices go in before triangles, because
 * indices are checked against the vertices present at that moment. Bounds follow from each new
 * vertex list, while normals are computed only on request, from the triangles. Built-in shapes are
 * made once and shared between callers. Reading from JSON runs the same setters in that order and
 * adds the length checks that the per-vertex setters leave out.
 */
#include "Mesh.h"

#include "FieldIO.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace ec {

// Copies the geometry and the name. The base is built afresh and the description is not carried
// over, so a copy of a built-in mesh does not pass for the built-in itself.
Mesh::Mesh(const Mesh& o)
    : Asset(), name(o.name), vertices_(o.vertices_), normals_(o.normals_), uv_(o.uv_), colors_(o.colors_),
      triangles_(o.triangles_), boneWeights_(o.boneWeights_), bindposes_(o.bindposes_), bounds_(o.bounds_) {}

// Computes the bounds from the new list, so they need no separate call. Indices are checked in
// SetTriangles alone, so set the triangles after this.
void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
    ++version;
}

void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    ++version;
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    ++version;
}

void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    ++version;
}

// Both checks come before the move, so a throw leaves the old triangles and the version as they
// were. With 4 vertices, 3 is the highest index accepted; an empty list passes.
void Mesh::SetTriangles(std::vector<uint32_t> idx) {
    if (idx.size() % 3 != 0)
        throw MeshError(
            fmt::format("Mesh '{}': {} triangle indices is not a multiple of 3", name, idx.size()));
    for (uint32_t i : idx)
        if (i >= vertices_.size())
            throw MeshError(
                fmt::format("Mesh '{}': triangle index {} with only {} vertices", name, i, vertices_.size()));
    triangles_ = std::move(idx);
    ++version;
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> w) {
    boneWeights_ = std::move(w);
    ++version;
}

void Mesh::SetBindposes(std::vector<Matrix4x4> m) {
    bindposes_ = std::move(m);
    ++version;
}

// The name stays, and the version goes up instead of back to its start, so an earlier upload still
// counts as outdated.
void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    boneWeights_.clear();
    bindposes_.clear();
    bounds_ = {};
    ++version;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first vertex, not from zero, keeps the origin out of the box: x values 5
    // and 2 give 2 to 5, not 0 to 5. The empty case has to be handled before this read.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3(0));
    // Written as t + 2 < size because size() - 2 would wrap round to a huge number on an empty
    // list.
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // The cross product is twice the triangle's area long, so larger triangles weigh more in
        // the sum at a shared vertex; normalising waits until all are added. The index order picks
        // the side: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). A hard edge needs its vertices
        // doubled, one set for each face.
        Vector3 f = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        n[a] += f;
        n[b] += f;
        n[c] += f;
    }
    for (auto& v : n)
        v = Vec3::Normalized(v);
    normals_ = std::move(n);
    ++version;
}

namespace {
// By PrimitiveType.
const char* const kBuiltinNames[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
} // namespace

// The match is exact, capitals included, and the position in kBuiltinNames serves as the
// PrimitiveType, so the two must keep the same order.
std::shared_ptr<Mesh> Mesh::Builtin(std::string_view n) {
    for (int t = 0; t < 6; ++t)
        if (n == kBuiltinNames[t])
            return Builtin(static_cast<PrimitiveType>(t));
    return nullptr;
}

// Made on first request and kept by the cache from then on. Callers get the same object, so a
// change to it shows wherever the shape is used; copy the mesh before editing it.
std::shared_ptr<Mesh> Mesh::Builtin(PrimitiveType type) {
    static std::shared_ptr<Mesh> cache[6];
    auto& slot = cache[static_cast<int>(type)];
    if (!slot) {
        slot = CreatePrimitive(type);
        // Written back to scene data as the description it is read from.
        slot->description = nlohmann::json{{"builtin", kBuiltinNames[static_cast<int>(type)]}}.dump();
    }
    return slot;
}

namespace {
std::vector<Vector3> ReadVec3s(const nlohmann::json& j, const char* what) {
    std::vector<Vector3> out;
    if (!j.is_array())
        throw MeshError(std::string("mesh: \"") + what + "\" is a list of [x, y, z]");
    for (const auto& e : j) {
        if (!e.is_array() || e.size() != 3 || !e[0].is_number() || !e[1].is_number() || !e[2].is_number())
            throw MeshError(std::string("mesh: each of \"") + what + "\" is [x, y, z], got " + e.dump());
        out.emplace_back(e[0].get<float>(), e[1].get<float>(), e[2].get<float>());
    }
    return out;
}
} // namespace

std::shared_ptr<Mesh> Mesh::FromDescription(const FieldJson& desc) {
    const nlohmann::json& d = desc.value;
    if (!d.is_object())
        throw MeshError("a mesh is {\"builtin\": \"Cube\"} or {\"vertices\": [...], \"triangles\": [...]}");
    if (d.contains("builtin")) {
        // Further keys are refused because applying them would alter the shared built-in mesh.
        if (d.size() != 1 || !d["builtin"].is_string())
            throw MeshError("a built-in mesh is {\"builtin\": name} alone");
        auto m = Builtin(d["builtin"].get<std::string>());
        if (!m)
            throw MeshError("no built-in mesh " + d["builtin"].dump() +
                            " (Cube, Sphere, Cylinder, Capsule, Plane, Quad)");
        return m;
    }
    // Refusing unknown keys turns a slip such as "normal" into an error instead of silently
    // computed normals.
    for (auto it = d.begin(); it != d.end(); ++it)
        if (it.key() != "vertices" && it.key() != "triangles" && it.key() != "normals" && it.key() != "uv" &&
            it.key() != "colors" && it.key() != "name")
            throw MeshError("mesh: unknown key '" + it.key() + "'");
    auto m = std::make_shared<Mesh>();
    if (d.contains("name"))
        m->name = d["name"].get<std::string>();
    if (!d.contains("vertices") || !d.contains("triangles"))
        throw MeshError("mesh: needs \"vertices\" and \"triangles\"");
    m->SetVertices(ReadVec3s(d["vertices"], "vertices"));
    std::vector<uint32_t> tris;
    for (const auto& i : d["triangles"]) {
        // The parser stores 3 as unsigned; the second test admits a non-negative signed integer,
        // as in JSON built by code. A 3.0 is refused.
        if (!i.is_number_unsigned() && !(i.is_number_integer() && i.get<long long>() >= 0))
            throw MeshError("mesh: triangle indices are whole numbers from 0, got " + i.dump());
        tris.push_back(i.get<uint32_t>());
    }
    m->SetTriangles(std::move(tris));
    size_t n = m->vertices().size();
    if (d.contains("normals")) {
        auto normals = ReadVec3s(d["normals"], "normals");
        // SetNormals takes a list of any length, so the match of one normal for each vertex is
        // enforced here, as it is for uvs and colours below.
        if (normals.size() != n)
            throw MeshError(fmt::format("mesh: {} normals for {} vertices", normals.size(), n));
        m->SetNormals(std::move(normals));
    } else {
        // Needs both vertices and triangles in place, which is why normals are dealt with after
        // them.
        m->RecalculateNormals();
    }
    if (d.contains("uv")) {
        std::vector<Vector2> uv;
        for (const auto& e : d["uv"]) {
            if (!e.is_array() || e.size() != 2)
                throw MeshError("mesh: each uv is [u, v], got " + e.dump());
            uv.emplace_back(e[0].get<float>(), e[1].get<float>());
        }
        if (uv.size() != n)
            throw MeshError(fmt::format("mesh: {} uvs for {} vertices", uv.size(), n));
        m->SetUVs(std::move(uv));
    }
    if (d.contains("colors")) {
        std::vector<Color> colors;
        for (const auto& e : d["colors"]) {
            Color c;
            // A string that is no valid hex colour fails here, is no array either, and so ends in
            // the error below.
            if (e.is_string() && Color::FromHex(e.get<std::string>(), c))
                colors.push_back(c);
            else if (e.is_array() && (e.size() == 3 || e.size() == 4))
                colors.emplace_back(e[0].get<float>(), e[1].get<float>(), e[2].get<float>(),
                                    e.size() == 4 ? e[3].get<float>() : 1.0f);
            else
                throw MeshError("mesh: each colour is \"#RRGGBB\" or [r, g, b(, a)], got " + e.dump());
        }
        if (colors.size() != n)
            throw MeshError(fmt::format("mesh: {} colours for {} vertices", colors.size(), n));
        m->SetColors(std::move(colors));
    }
    return m;
}

} // namespace ec
