#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace bake {

// A triangle mesh in engine space (left-handed, +Y up). Triangles are wound so that the right-hand
// cross product of (b - a, c - a) points out of the solid; the glTF writer turns that into glTF's
// counter-clockwise front faces when it mirrors the mesh.
struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;  // engine convention: v = 0 at the bottom of the image
    std::vector<uint32_t> indices;

    uint32_t AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    void Translate(const glm::vec3& by);
    void FlipWinding();
    // Axis-aligned bounds of the positions.
    glm::vec3 Min() const;
    glm::vec3 Max() const;
};

// The game's mesh volume: the signed tetrahedra of every triangle against the mean of the indexed
// vertices, summed in single precision, absolute value. Weights must match it exactly.
float SignedVolumeOfTriangle(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                             const glm::vec3& o);
float SignedVolumeSum(const std::vector<glm::vec3>& positions, const std::vector<uint32_t>& indices);
float VolumeOfMesh(const std::vector<glm::vec3>& positions, const std::vector<uint32_t>& indices);

// A shard's weight from its volume: nearest of volume x 100 x 100 (ties to even), over 100.
double WeightOfVolume(float volume);

}  // namespace bake

namespace bake {
// The index list as written to glTF (each triangle's last two corners swapped: the writer mirrors X,
// which would otherwise turn the faces inside out). The loader mirrors back and swaps them back.
std::vector<uint32_t> WrittenIndices(const Mesh& mesh);
}  // namespace bake
