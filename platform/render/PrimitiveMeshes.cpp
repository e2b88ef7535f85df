// The built-in primitives. Triangles wind clockwise seen from outside (the front-face convention of the
// renderer); a generated triangle facing inwards is turned round, so each builder only places vertices.
#include "Mesh.h"

#include <cmath>

namespace ec {

namespace {
// Collects vertices in three parallel arrays and triangle indices in t. Add appends to all three
// at once, which keeps them the same length.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> t;

    uint32_t Add(Vector3 p, Vector3 normal, Vector2 texcoord) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(texcoord);
        return static_cast<uint32_t>(v.size() - 1);
    }
    // Compares the face's cross product with the sum of its corner normals and swaps b and c when
    // they point opposite ways, so the normals must already face outwards. For Quad's bl, tl, tr
    // the cross product is (0, 0, -1), equal to the normal, and the order stays.
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        Vector3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0)
            std::swap(b, c);
        t.insert(t.end(), {a, b, c});
    }
    // A grid of (cols + 1) x (rows + 1) vertices from a function of (s, r) in 0..1.
    template <class Fn>
    void Grid(int cols, int rows, Fn&& at) {
        // Taken before the first Add, so a grid can follow other vertices in the same builder.
        auto base = static_cast<uint32_t>(v.size());
        // Both loops include the end value, so a closed shape has two vertices at its seam, with s
        // = 0 and s = 1. Sharing them would squeeze the whole texture backwards into the last
        // column.
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= cols; ++c) {
                float s = static_cast<float>(c) / cols, q = static_cast<float>(r) / rows;
                auto [p, normal] = at(s, q);
                Add(p, normal, {s, q});
            }
        auto idx = [&](int c, int r) {
            return base + static_cast<uint32_t>(r * (cols + 1) + c);
        };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // The cell is split along a to e. At a sphere's lower pole a and b coincide and
                // only a, e, d remains; at the upper pole d and e coincide and only a, b, e
                // remains.
                uint32_t a = idx(c, r), b = idx(c + 1, r), d = idx(c, r + 1), e = idx(c + 1, r + 1);
                // Degenerate triangles at the poles are skipped.
                if (glm::length(glm::cross(v[b] - v[a], v[e] - v[a])) > 1e-9f)
                    Tri(a, b, e);
                if (glm::length(glm::cross(v[e] - v[a], v[d] - v[a])) > 1e-9f)
                    Tri(a, e, d);
            }
    }
    // Every rim point after the first closes a triangle with its predecessor: 24 segments give 25
    // rim vertices and 24 triangles.
    void Disc(float y, float radius, int segments, Vector3 normal) {
        uint32_t centre = Add({0, y, 0}, normal, {0.5f, 0.5f});
        uint32_t first = 0;
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * Mathf::PI * i / segments;
            Vector3 p{std::cos(a) * radius, y, std::sin(a) * radius};
            uint32_t k = Add(p, normal, {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
            if (i == 0)
                first = k;
            else
                Tri(centre, k - 1, k);
        }
        (void)first;
    }
    // Moves the arrays out, so a builder makes one mesh.
    std::shared_ptr<Mesh> Build(const char* meshName) {
        auto m = std::make_shared<Mesh>();
        m->name = meshName;
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(t));
        return m;
    }
};

std::shared_ptr<Mesh> Cube() {
    Builder b;
    const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (Vector3 nrm : normals) {
        // The y axis is parallel to the top and bottom normals and would make the cross product
        // below zero, so those faces use z.
        Vector3 up = std::abs(nrm.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        Vector3 right = glm::cross(up, -nrm);
        Vector3 c = nrm * 0.5f;
        uint32_t bl = b.Add(c - right * 0.5f - up * 0.5f, nrm, {0, 0});
        uint32_t tl = b.Add(c - right * 0.5f + up * 0.5f, nrm, {0, 1});
        uint32_t tr = b.Add(c + right * 0.5f + up * 0.5f, nrm, {1, 1});
        uint32_t br = b.Add(c + right * 0.5f - up * 0.5f, nrm, {1, 0});
        b.Tri(bl, tl, tr);
        b.Tri(bl, tr, br);
    }
    return b.Build("Cube");
}

std::shared_ptr<Mesh> Sphere() {
    Builder b;
    b.Grid(24, 16, [](float s, float q) {
        // theta goes once round the y axis and phi climbs from -90 to 90 degrees; s = 0, q = 0.5
        // gives (0.5, 0, 0).
        float theta = s * 2 * Mathf::PI, phi = (q - 0.5f) * Mathf::PI;
        Vector3 n{std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta)};
        return std::pair{n * 0.5f, n};
    });
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> Cylinder() {
    Builder b;
    b.Grid(24, 1, [](float s, float q) {
        float theta = s * 2 * Mathf::PI;
        Vector3 n{std::cos(theta), 0, std::sin(theta)};
        return std::pair{Vector3(n.x * 0.5f, q * 2 - 1, n.z * 0.5f), n};
    });
    // The ends get their own vertices because their normals differ from the side's.
    b.Disc(1, 0.5f, 24, {0, 1, 0});
    b.Disc(-1, 0.5f, 24, {0, -1, 0});
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> Capsule() {
    Builder b;
    // Rows 0..8 the lower cap, 8..9 the straight part, 9..17 the upper cap, as one grid.
    constexpr int caps = 8;
    b.Grid(24, 2 * caps + 1, [](float s, float q) {
        float theta = s * 2 * Mathf::PI;
        // q is row / 17 in floating point, so it is rounded back to the row. Rows 8 and 9 both
        // have phi = 0 but sit at y = -0.5 and 0.5, which makes the straight side; the tips reach
        // -1 and 1.
        int row = static_cast<int>(std::lround(q * (2 * caps + 1)));
        float phi, yOffset;
        if (row <= caps) {
            phi = -Mathf::PI / 2 + (Mathf::PI / 2) * row / caps;
            yOffset = -0.5f;
        } else {
            phi = (Mathf::PI / 2) * (row - caps - 1) / caps;
            yOffset = 0.5f;
        }
        Vector3 n{std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta)};
        return std::pair{n * 0.5f + Vector3(0, yOffset, 0), n};
    });
    return b.Build("Capsule");
}

std::shared_ptr<Mesh> Plane() {
    Builder b;
    b.Grid(10, 10, [](float s, float q) {
        // x and z both run from 5 down to -5, in one-unit cells.
        return std::pair{Vector3(5 - s * 10, 0, 5 - q * 10), Vector3(0, 1, 0)};
    });
    return b.Build("Plane");
}

std::shared_ptr<Mesh> Quad() {
    Builder b;
    Vector3 n{0, 0, -1};
    uint32_t bl = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    uint32_t tl = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    uint32_t tr = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    uint32_t br = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    b.Tri(bl, tl, tr);
    b.Tri(bl, tr, br);
    return b.Build("Quad");
}
} // namespace

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Sphere:
        return Sphere();
    case PrimitiveType::Capsule:
        return Capsule();
    case PrimitiveType::Cylinder:
        return Cylinder();
    case PrimitiveType::Cube:
        return Cube();
    case PrimitiveType::Plane:
        return Plane();
    case PrimitiveType::Quad:
        return Quad();
    }
    return Cube();
}

} // namespace ec
