#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/MathTypes.h"

namespace engine {

class MeshEdges;

// Triangle geometry: positions, normals, texture coordinates and a triangle index list (three per
// triangle). The CPU copy is always kept (collider building, volume, picking); the GPU copy is made
// on first draw and refreshed after a change.
class Mesh {
  public:
    Mesh() = default;
    explicit Mesh(std::string name) : m_name(std::move(name)) {}
    ~Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    const std::vector<Vec3>& Vertices() const { return m_vertices; }
    const std::vector<Vec3>& Normals() const { return m_normals; }
    const std::vector<Vec2>& UVs() const { return m_uvs; }
    const std::vector<uint32_t>& Triangles() const { return m_triangles; }
    void SetVertices(std::vector<Vec3> vertices);
    // Normals and texture coordinates go with the vertices (one each); other counts are ignored
    // at draw time, where missing ones read as zero.
    void SetNormals(std::vector<Vec3> normals);
    void SetUVs(std::vector<Vec2> uvs);
    // Refused (logged, kept as it was) when an index names no vertex or the count is not a multiple
    // of three.
    bool SetTriangles(std::vector<uint32_t> triangles);
    void Clear();

    int VertexCount() const { return static_cast<int>(m_vertices.size()); }
    int TriangleCount() const { return static_cast<int>(m_triangles.size() / 3); }

    // Area-weighted smooth normals from the triangles.
    void RecalculateNormals();
    void RecalculateBounds();
    // Local bounds of the vertices (kept up to date by the setters).
    const Bounds& LocalBounds() const { return m_bounds; }

    // How many times the vertices, normals, texture coordinates or triangles have been set.
    int Changes() const { return m_changes; }

    // The edges that can show as outlines (worked out on first use, again after a change).
    const std::shared_ptr<const MeshEdges>& Edges() const;

    // Binds the GPU copy (made or refreshed on demand) and returns the index count; 0 without
    // graphics or without triangles.
    int BindForDraw();

    // Shapes for scenes and tests, centred on the origin, outward normals, clockwise-from-outside
    // winding as seen in our left-handed space.
    static std::shared_ptr<Mesh> Cube(float size = 1.0f);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // A closed cylinder along Y; the side's u runs once around, v from bottom to top.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 32);
    // A square in the XY plane facing -Z (towards a camera at rest).
    static std::shared_ptr<Mesh> Quad(float size = 1.0f);

  private:
    void ReleaseGpu();
    void Changed();
    std::string m_name;
    std::vector<Vec3> m_vertices;
    std::vector<Vec3> m_normals;
    std::vector<Vec2> m_uvs;
    std::vector<uint32_t> m_triangles;
    Bounds m_bounds;
    mutable std::shared_ptr<const MeshEdges> m_edges;
    bool m_gpuDirty = true;
    unsigned m_vbo = 0;
    unsigned m_ibo = 0;
    int m_generation = 0;
    int m_changes = 0;
};

}  // namespace engine
