/*
 * Copies a render mesh's geometry and checks that it forms whole triangles over existing vertices.
 */
#include "engine/physics/CollisionMesh.h"

#include <algorithm>

#include "engine/render/Mesh.h"

namespace engine {

CollisionMesh::CollisionMesh(const Mesh& mesh)
    : positions(mesh.Vertices()), indices(mesh.Triangles()), uvs(mesh.UVs()) {}

bool CollisionMesh::IsValid() const {
    if (positions.empty() || indices.empty() || indices.size() % 3 != 0)
        return false;
    const auto count = static_cast<uint32_t>(positions.size());
    // With 4 positions the indices 0 to 3 pass and 4 fails.
    return std::all_of(indices.begin(), indices.end(), [count](uint32_t i) { return i < count; });
}

}  // namespace engine
