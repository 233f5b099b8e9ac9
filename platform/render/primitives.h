// Unit primitives for mesh parts: triangle meshes of the six shapes with outward normals and
// counter-clockwise winding seen from outside (world coordinates, right-handed). Pure data: the
// renderer uploads them once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/shape.h"

namespace zy {

// Sizes as scene/README.md documents them: a box 1 × 1 × 1; a cylinder and a cone of diameter
// 1 and height 1 along y (the cone's tip at +y); a sphere of diameter 1; a capsule of diameter 1
// and height 2 along y; a plane 1 × 1 in x-z facing +y. All centred on the origin.
struct MeshData {
    std::vector<float> vertices;    // x, y, z, nx, ny, nz per vertex
    std::vector<uint16_t> indices;  // triangles
    size_t vertexCount() const { return vertices.size() / 6; }
};

constexpr int kShapeCount = 6;
inline int shapeIndex(Shape s) { return static_cast<int>(s); }

// Coarse: round shapes with a third of the rings (a third of the triangles), for shapes drawn
// small and for the shadow map; the other shapes are the same in both.
enum class Detail { Fine, Coarse };
MeshData primitiveMesh(Shape s, Detail detail = Detail::Fine);
bool hasCoarseMesh(Shape s);  // the coarse mesh differs from the fine one
// Radius of the sphere about the origin that holds the unit shape (for culling).
float primitiveRadius(Shape s);

}  // namespace zy
