// Unit primitives: built as rings of vertices; every triangle's winding is then checked against
// its vertices' normals, so each shape is counter-clockwise from outside by construction.
#include "platform/render/primitives.h"

#include <cmath>
#include <glm/glm.hpp>

namespace zy {

namespace {

// Builds the six unit meshes from flat faces, discs and latitude rings, and gives the radius that
// bounds each. primitiveMesh picks a shape function, which fills a fresh Builder: vertex appends a
// position with its normal and returns its index, and quad, disc and band hand such indices to
// tri, which settles the winding. A triangle's vertices must therefore exist, with outward
// normals, before tri gets them. Nothing is kept between calls.
constexpr float kPi = 3.14159265358979f;
constexpr int kSides = 20;  // around the y axis

struct Builder {
    MeshData m;
    uint16_t vertex(glm::vec3 p, glm::vec3 n) {
        n = glm::normalize(n);
        // Six floats per vertex, the stride pos and nrm read by. Indices have 16 bits, so a mesh
        // can hold at most 65536 vertices; the fine sphere has 26 rings of 21, which is 546.
        m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        return static_cast<uint16_t>(m.vertexCount() - 1);
    }
    glm::vec3 pos(uint16_t i) const { return {m.vertices[i * 6u], m.vertices[i * 6u + 1], m.vertices[i * 6u + 2]}; }
    glm::vec3 nrm(uint16_t i) const { return {m.vertices[i * 6u + 3], m.vertices[i * 6u + 4], m.vertices[i * 6u + 5]}; }
    // Adds a triangle, turned to face the way its normals point.
    void tri(uint16_t a, uint16_t b, uint16_t c) {
        const glm::vec3 face = glm::cross(pos(b) - pos(a), pos(c) - pos(a));
        if (glm::length(face) < 1e-9f) return;  // degenerate (a pole)
        // In plane() the first triangle's cross product is (0, -1, 0) while its normals add up to
        // (0, 3, 0); the dot product is -3, so b and c change places and it faces up.
        if (glm::dot(face, nrm(a) + nrm(b) + nrm(c)) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    void quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    // A flat disc at height y facing ny (±1).
    void disc(float y, float r, float ny) {
        const uint16_t centre = vertex({0, y, 0}, {0, ny, 0});
        std::vector<uint16_t> rim;
        // Runs to kSides inclusive: the 21st rim vertex lies where the first does, so rim[i + 1]
        // below needs no wrap.
        for (int i = 0; i <= kSides; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / kSides;
            rim.push_back(vertex({r * std::cos(a), y, r * std::sin(a)}, {0, ny, 0}));
        }
        for (int i = 0; i < kSides; ++i) tri(centre, rim[static_cast<size_t>(i)], rim[static_cast<size_t>(i) + 1]);
    }
    // A band of latitude rings: ring k at height y[k] with radius r[k] and normals n(k, angle).
    template <class N>
    void band(const std::vector<float>& y, const std::vector<float>& r, N normal) {
        std::vector<std::vector<uint16_t>> rings;
        for (size_t k = 0; k < y.size(); ++k) {
            std::vector<uint16_t> ring;
            for (int i = 0; i <= kSides; ++i) {
                const float a = 2 * kPi * static_cast<float>(i) / kSides;
                ring.push_back(vertex({r[k] * std::cos(a), y[k], r[k] * std::sin(a)}, normal(k, a)));
            }
            rings.push_back(std::move(ring));
        }
        // Neighbouring quads share ring vertices, and with them the normals, which shades the band
        // smoothly. y and r need the same length.
        for (size_t k = 0; k + 1 < rings.size(); ++k)
            for (size_t i = 0; i < static_cast<size_t>(kSides); ++i)
                quad(rings[k][i], rings[k][i + 1], rings[k + 1][i + 1], rings[k + 1][i]);
    }
};

MeshData box() {
    Builder b;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes across the face.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // u must not lie along n, or this product would be zero. For n = +x, u is +y and v is +z,
        // so the corners have x = 0.5 and y, z = ±0.5.
        const glm::vec3 v = glm::cross(n, u);
        const glm::vec3 c = n * 0.5f;
        const uint16_t a = b.vertex(c - u * 0.5f - v * 0.5f, n), bb = b.vertex(c + u * 0.5f - v * 0.5f, n),
                       cc = b.vertex(c + u * 0.5f + v * 0.5f, n), d = b.vertex(c - u * 0.5f + v * 0.5f, n);
        b.quad(a, bb, cc, d);
    }
    return b.m;
}

MeshData cylinder() {
    Builder b;
    // The side and the two discs have rim vertices of their own, since one vertex cannot hold both
    // a sideways and an upright normal; the edge stays sharp.
    b.band({-0.5f, 0.5f}, {0.5f, 0.5f}, [](size_t, float a) { return glm::vec3(std::cos(a), 0, std::sin(a)); });
    b.disc(0.5f, 0.5f, 1);
    b.disc(-0.5f, 0.5f, -1);
    return b.m;
}

MeshData cone() {
    Builder b;
    // Side normals lean up by the slope (radius 0.5 over height 1).
    const float ny = 0.5f;
    std::vector<uint16_t> base, tip;
    for (int i = 0; i <= kSides; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / kSides;
        base.push_back(b.vertex({0.5f * std::cos(a), -0.5f, 0.5f * std::sin(a)}, {std::cos(a), ny, std::sin(a)}));
        // Each side gets its own tip vertex, its normal turned to the middle of that side: 9° past
        // a, as a side spans 18°.
        const float am = a + kPi / kSides;
        tip.push_back(b.vertex({0, 0.5f, 0}, {std::cos(am), ny, std::sin(am)}));
    }
    for (size_t i = 0; i < static_cast<size_t>(kSides); ++i) b.tri(base[i], base[i + 1], tip[i]);
    b.disc(-0.5f, 0.5f, -1);
    return b.m;
}

// A sphere of radius 0.5 split at the equator, the halves moved apart by `stretch` (capsule).
MeshData roundShape(float stretch, int stacks) {  // stacks per half
    Builder b;
    std::vector<float> y, r;
    std::vector<float> ny, nr;
    for (int k = 0; k <= stacks; ++k) {  // south pole to equator
        const float phi = -kPi / 2 + (kPi / 2) * static_cast<float>(k) / stacks;
        y.push_back(0.5f * std::sin(phi) - stretch * 0.5f);
        r.push_back(0.5f * std::cos(phi));
        ny.push_back(std::sin(phi));
        nr.push_back(std::cos(phi));
    }
    // The equator ring is made a second time. With stretch 1 the two lie at y = -0.5 and 0.5, and
    // the quads between them are the capsule's straight wall; with stretch 0 they coincide, and
    // tri drops those quads for having no area.
    for (int k = 0; k <= stacks; ++k) {  // equator to north pole
        const float phi = (kPi / 2) * static_cast<float>(k) / stacks;
        y.push_back(0.5f * std::sin(phi) + stretch * 0.5f);
        r.push_back(0.5f * std::cos(phi));
        ny.push_back(std::sin(phi));
        nr.push_back(std::cos(phi));
    }
    b.band(y, r, [&](size_t k, float a) { return glm::vec3(nr[k] * std::cos(a), ny[k], nr[k] * std::sin(a)); });
    return b.m;
}

MeshData plane() {
    Builder b;
    const glm::vec3 n(0, 1, 0);
    b.quad(b.vertex({-0.5f, 0, -0.5f}, n), b.vertex({0.5f, 0, -0.5f}, n), b.vertex({0.5f, 0, 0.5f}, n),
           b.vertex({-0.5f, 0, 0.5f}, n));
    return b.m;
}

}  // namespace

// Must name the same shapes that primitiveMesh passes `stacks` to.
bool hasCoarseMesh(Shape s) { return s == Shape::Sphere || s == Shape::Capsule; }

MeshData primitiveMesh(Shape s, Detail detail) {
    const int stacks = detail == Detail::Coarse ? 4 : 12;
    switch (s) {
        case Shape::Box:
            return box();
        case Shape::Cylinder:
            return cylinder();
        case Shape::Cone:
            return cone();
        case Shape::Sphere:
            return roundShape(0.0f, stacks);
        case Shape::Capsule:
            return roundShape(1.0f, stacks);
        case Shape::Plane:
            return plane();
    }
    return box();
}

// Each value is the farthest vertex's distance, rounded up so that culling does not clip a shape's
// edge: the box's corner is at √0.75 ≈ 0.8660, a cylinder's rim at √0.5 ≈ 0.7071.
float primitiveRadius(Shape s) {
    switch (s) {
        case Shape::Box:
            return 0.8661f;
        case Shape::Cylinder:
        case Shape::Cone:
        case Shape::Plane:
            return 0.7072f;
        case Shape::Sphere:
            return 0.5001f;
        case Shape::Capsule:
            return 1.0001f;
    }
    return 1.0f;
}

}  // namespace zy
