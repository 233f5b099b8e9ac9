// Unit primitives: closed, sized as documented, and every face wound counter-clockwise from
// outside (the renderer's face culling depends on it).
#include "platform/render/primitives.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace zy {
namespace {

// Builds every shape at both levels of detail and checks the mesh's size, centring, unit normals,
// culling radius and winding. Vertices grow a box that starts inside out, low corner at 1e9 and
// high corner at -1e9, so the first vertex replaces both. Triangles are then taken from the index
// list three at a time, and each face normal is compared with an outward direction.
struct Bounds {
    glm::vec3 lo{1e9f}, hi{-1e9f};
};

TEST(Primitives, every_shape_fine_or_coarse_has_its_documented_size_and_outward_counter_clockwise_faces) {
    // The capsule is twice as tall as it is wide, and the plane has no height.
    struct Case {
        Shape shape;
        const char* name;
        glm::vec3 size;
    } cases[] = {
        {Shape::Box, "box", {1, 1, 1}},         {Shape::Cylinder, "cylinder", {1, 1, 1}},
        {Shape::Cone, "cone", {1, 1, 1}},       {Shape::Sphere, "sphere", {1, 1, 1}},
        {Shape::Capsule, "capsule", {1, 2, 1}}, {Shape::Plane, "plane", {1, 0, 1}},
    };
    for (const Case& c : cases)
        for (Detail detail : {Detail::Fine, Detail::Coarse}) {
            const MeshData m = primitiveMesh(c.shape, detail);
            if (detail == Detail::Coarse) {
                // Three indices make a triangle, so comparing index counts compares triangle
                // counts: a fine mesh of 600 indices needs a coarse one below 300.
                const size_t fine = primitiveMesh(c.shape).indices.size();
                if (hasCoarseMesh(c.shape))
                    EXPECT_LT(m.indices.size() * 2, fine) << c.name << ": the coarse mesh has under half the triangles";
                else
                    EXPECT_EQ(m.indices.size(), fine) << c.name;
            }
            // An empty mesh would leave the bounds inside out and let the triangle loop pass
            // without checking anything.
            ASSERT_FALSE(m.indices.empty()) << c.name;
            ASSERT_EQ(m.indices.size() % 3, 0u);
            Bounds b;
            // A vertex is six floats, position then normal, so vertex 2 has its position at 12 to
            // 14 and its normal at 15 to 17.
            auto pos = [&](uint16_t i) {
                return glm::vec3(m.vertices[i * 6u], m.vertices[i * 6u + 1], m.vertices[i * 6u + 2]);
            };
            auto nrm = [&](uint16_t i) {
                return glm::vec3(m.vertices[i * 6u + 3], m.vertices[i * 6u + 4], m.vertices[i * 6u + 5]);
            };
            for (size_t i = 0; i < m.vertexCount(); ++i) {
                b.lo = glm::min(b.lo, pos(static_cast<uint16_t>(i)));
                b.hi = glm::max(b.hi, pos(static_cast<uint16_t>(i)));
                EXPECT_NEAR(glm::length(nrm(static_cast<uint16_t>(i))), 1.0f, 1e-4f) << c.name;
                // The sphere is centred on the origin, so for the unit box it must reach the
                // corners, about 0.866 away.
                EXPECT_LE(glm::length(pos(static_cast<uint16_t>(i))), primitiveRadius(c.shape))
                    << c.name << ": outside its culling sphere";
            }
            for (int a = 0; a < 3; ++a) {
                EXPECT_NEAR(b.hi[a] - b.lo[a], c.size[a], 0.02f) << c.name << " axis " << a;
                EXPECT_NEAR(b.hi[a] + b.lo[a], 0.0f, 0.02f) << c.name << " is centred";
            }
            for (size_t t = 0; t < m.indices.size(); t += 3) {
                const uint16_t i0 = m.indices[t], i1 = m.indices[t + 1], i2 = m.indices[t + 2];
                // Counter-clockwise corners give a cross product pointing at the viewer; swapping
                // two of them reverses it.
                const glm::vec3 face = glm::cross(pos(i1) - pos(i0), pos(i2) - pos(i0));
                // The centroid serves as an outward direction because these shapes are convex and
                // centred on the origin. The plane's centroids lie in the plane itself, where the
                // dot product would be zero.
                const glm::vec3 centre = (pos(i0) + pos(i1) + pos(i2)) / 3.0f;
                // Outward: the face normal points away from the shape's middle (the plane: up).
                const glm::vec3 out = c.shape == Shape::Plane ? glm::vec3(0, 1, 0) : centre;
                // The strict comparison also rejects a triangle without area, whose cross product
                // is zero.
                EXPECT_GT(glm::dot(face, out), 0.0f) << c.name << " triangle " << t / 3;
            }
        }
}

}  // namespace
}  // namespace zy
