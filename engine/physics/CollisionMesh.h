#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

class Mesh;

// Collision data built from a mesh's geometry and kept with it. A copy of the geometry starts
// without it, so a copy that is then changed never finds data made from the original.
class BuiltShapeSlot {
  public:
    BuiltShapeSlot() = default;
    BuiltShapeSlot(const BuiltShapeSlot&) {}
    BuiltShapeSlot& operator=(const BuiltShapeSlot&) { return *this; }
    std::shared_ptr<void> value;
};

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

    // The exact triangle tree made from this geometry, built by the first collider that needs it and
    // shared by every other (the clones of a template share its geometry). Geometry handed to a
    // collider is const from then on, so the tree stays true to it.
    mutable BuiltShapeSlot triangleTree;
};

}  // namespace engine
