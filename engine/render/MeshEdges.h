#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

class Mesh;

// The edges of a mesh that can show as an outline on screen: where the surface ends, folds sharply,
// or turns away from the viewer. The edge filter smooths the frame along these lines alone, so the
// lines a texture draws inside a surface (which its own filtering already softens) are left as they
// are. Vertices at the same position count as one: a texture seam is no edge, a seam where the
// shading normals part is.
class MeshEdges {
  public:
    // Faces meeting at a smaller angle than this (degrees) show their edge as a crease.
    static constexpr float kCreaseDegrees = 30.0f;

    static MeshEdges Build(const Mesh& mesh);

    // Appends the ends of every edge that shows from the eye, in the mesh's own space: the eye's
    // position with w 1, or for a camera without perspective the direction towards the viewer with
    // w 0. Outlines and creases always show; an edge between two faces shows where one faces the
    // eye and the other does not.
    void AppendVisible(const Vec4& eye, std::vector<Vec3>& ends) const;

    int AlwaysShownCount() const { return static_cast<int>(m_always.size() / 2); }
    int FoldCount() const { return static_cast<int>(m_folds.size()); }

  private:
    struct Plane {
        Vec3 normal;
        float offset;  // dot(normal, p) for the plane's points
    };
    struct Fold {
        uint32_t a, b;          // welded points
        uint32_t faceA, faceB;  // planes
    };
    std::vector<Vec3> m_points;
    std::vector<Plane> m_planes;
    std::vector<uint32_t> m_always;  // pairs of points
    std::vector<Fold> m_folds;
};

}  // namespace engine
