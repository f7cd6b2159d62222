#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

class Mesh;

// The geometry a mesh collider is built from: vertex positions, a triangle list (three indices per
// triangle) and, optionally, one texture coordinate per vertex.
struct CollisionMesh {
    CollisionMesh() = default;
    // The positions, triangles and texture coordinates of a render mesh.
    explicit CollisionMesh(const Mesh& mesh);

    std::vector<Vec3> positions;
    std::vector<uint32_t> indices;
    std::vector<Vec2> uvs;

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    bool HasUVs() const { return !uvs.empty() && uvs.size() == positions.size(); }
    // Whole triangles whose indices all name a vertex; anything else cannot become a collider.
    bool IsValid() const;
};

}  // namespace engine
