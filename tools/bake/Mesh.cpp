/*
 * Holds the basic edits on a triangle mesh and the volume sum from which shard weights are
 * derived. The sign of that sum also tells whether a closed mesh is wound outwards, which
 * OrientOutwards uses before the absolute value is taken for weights.
 */
#include "tools/bake/Mesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <glm/geometric.hpp>

namespace bake {

uint32_t Mesh::AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return uint32_t(positions.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
}

void Mesh::Translate(const glm::vec3& by) {
    for (auto& p : positions)
        p += by;
}

// Normals are left as they are; a caller that needs them to follow the faces must set them
// afterwards.
void Mesh::FlipWinding() {
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        std::swap(indices[i + 1], indices[i + 2]);
}

// Without vertices this returns FLT_MAX and Max returns -FLT_MAX, so the bounds come out inverted.
glm::vec3 Mesh::Min() const {
    glm::vec3 m(FLT_MAX);
    for (const auto& p : positions)
        m = glm::min(m, p);
    return m;
}

glm::vec3 Mesh::Max() const {
    glm::vec3 m(-FLT_MAX);
    for (const auto& p : positions)
        m = glm::max(m, p);
    return m;
}

float SignedVolumeOfTriangle(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                             const glm::vec3& o) {
    return glm::dot(glm::cross(p1 - o, p2 - o), p3 - o) / 6.0f;
}

float SignedVolumeSum(const std::vector<glm::vec3>& positions, const std::vector<uint32_t>& indices) {
    if (indices.empty())
        return 0.0f;
    glm::vec3 o(0.0f);
    // A vertex counts once for each index that uses it, so shared corners pull the mean towards
    // them.
    for (uint32_t i : indices)
        o += positions[i];
    o /= float(indices.size());
    float sum = 0.0f;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        sum += SignedVolumeOfTriangle(positions[indices[i]], positions[indices[i + 1]],
                                      positions[indices[i + 2]], o);
    return sum;
}

float VolumeOfMesh(const std::vector<glm::vec3>& positions, const std::vector<uint32_t>& indices) {
    return std::fabs(SignedVolumeSum(positions, indices));
}

double WeightOfVolume(float volume) {
    // A volume of 0.01234 scales to 123.4, rounds to 123 and gives a weight of 1.23.
    const float scaled = volume * 100.0f * 100.0f;
    return double(std::nearbyint(scaled)) / 100.0;
}

}  // namespace bake

namespace bake {
std::vector<uint32_t> WrittenIndices(const Mesh& mesh) {
    std::vector<uint32_t> out = mesh.indices;
    for (size_t i = 0; i + 2 < out.size(); i += 3)
        std::swap(out[i + 1], out[i + 2]);
    return out;
}
}  // namespace bake
