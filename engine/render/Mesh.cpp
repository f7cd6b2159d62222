/*
 * Keeps a triangle mesh on the CPU, mirrors it into a vertex and an index buffer for drawing, and
 * builds a few basic shapes. Setters replace the CPU arrays and mark the GPU copy stale; those
 * touching positions, normals or triangles also drop the cached outline edges. Bounds are
 * refreshed at once with new vertices, while the upload waits for BindForDraw and the edges for
 * the next Edges call. Vertices have to be set before triangles, because indices are checked
 * against the current vertex count. The shape builders fill local arrays, let AddTriangle settle
 * the winding, then hand them over in that order.
 */
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/MeshEdges.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Interleaved GPU vertex.
struct GpuVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// Adds a triangle wound so that its front faces along outward.
void AddTriangle(std::vector<uint32_t>& t, const std::vector<Vec3>& v, uint32_t a, uint32_t b, uint32_t c,
                 const Vec3& outward) {
    // Swapping two corners flips the sign of the cross product, so callers may list corners in
    // either order. Only the sign of the dot product counts, so outward needs no unit length.
    if (glm::dot(glm::cross(v[b] - v[a], v[c] - v[a]), outward) < 0.0f)
        std::swap(b, c);
    t.insert(t.end(), {a, b, c});
}

}  // namespace

Mesh::~Mesh() {
    ReleaseGpu();
}

// The buffer handles are left at their defaults of 0, so the copy makes its own buffers on first
// draw and two meshes never delete the same ones. The edges can be shared because they are
// immutable.
Mesh::Mesh(const Mesh& other)
    : m_name(other.m_name),
      m_vertices(other.m_vertices),
      m_normals(other.m_normals),
      m_uvs(other.m_uvs),
      m_triangles(other.m_triangles),
      m_bounds(other.m_bounds),
      m_edges(other.m_edges) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other)
        return *this;
    m_name = other.m_name;
    m_vertices = other.m_vertices;
    m_normals = other.m_normals;
    m_uvs = other.m_uvs;
    m_triangles = other.m_triangles;
    m_bounds = other.m_bounds;
    // Marks this mesh's own buffers, which it keeps, for a new upload. It also resets m_edges, so
    // the source's edges must be taken after this call or they would be lost.
    Changed();
    m_edges = other.m_edges;
    return *this;
}

void Mesh::ReleaseGpu() {
    // Buffer names mean something only in the device generation that made them. After a change of
    // generation the same numbers could belong to other buffers, so they are just forgotten.
    if (m_vbo && m_generation == GraphicsDevice::Generation() && GraphicsDevice::IsReady()) {
        glDeleteBuffers(1, &m_vbo);
        glDeleteBuffers(1, &m_ibo);
    }
    m_vbo = m_ibo = 0;
}

void Mesh::Changed() {
    m_gpuDirty = true;
    m_edges.reset();
    ++m_changes;
}

const std::shared_ptr<const MeshEdges>& Mesh::Edges() const {
    // Built lazily, which the mutable member allows in a const method. The returned reference is
    // to that member, so a caller who needs the edges beyond the next change should copy the
    // pointer.
    if (!m_edges)
        m_edges = std::make_shared<const MeshEdges>(MeshEdges::Build(*this));
    return m_edges;
}

void Mesh::SetVertices(std::vector<Vec3> vertices) {
    m_vertices = std::move(vertices);
    RecalculateBounds();
    Changed();
}

void Mesh::SetNormals(std::vector<Vec3> normals) {
    m_normals = std::move(normals);
    Changed();  // hard shading edges are read from the normals
}

void Mesh::SetUVs(std::vector<Vec2> uvs) {
    m_uvs = std::move(uvs);
    // Does not go through Changed: MeshEdges::Build reads positions, triangles and normals but no
    // texture coordinates, so the cached edges stay valid.
    m_gpuDirty = true;
    ++m_changes;
}

bool Mesh::SetTriangles(std::vector<uint32_t> triangles) {
    if (triangles.size() % 3 != 0) {
        Log::System(LogLevel::Error,
                    fmt::format("Mesh {}: {} indices is not whole triangles", m_name, triangles.size()));
        return false;
    }
    // The whole list is checked before anything is stored, so a refusal leaves the old triangles
    // intact. With 4 vertices, index 3 passes and index 4 is refused; an empty list is accepted.
    for (uint32_t i : triangles) {
        if (i >= m_vertices.size()) {
            Log::System(LogLevel::Error, fmt::format("Mesh {}: index {} names no vertex (of {})", m_name, i,
                                                     m_vertices.size()));
            return false;
        }
    }
    m_triangles = std::move(triangles);
    Changed();
    return true;
}

void Mesh::Clear() {
    m_vertices.clear();
    m_normals.clear();
    m_uvs.clear();
    m_triangles.clear();
    m_bounds = Bounds();
    Changed();
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> normals(m_vertices.size(), Vec3(0.0f));
    for (size_t i = 0; i + 2 < m_triangles.size(); i += 3) {
        uint32_t a = m_triangles[i], b = m_triangles[i + 1], c = m_triangles[i + 2];
        // Left unnormalised on purpose: its length is twice the triangle's area, which gives the
        // weighting. Right triangles with legs of 1 and 2 add vectors of length 1 and 4.
        Vec3 n = glm::cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        float len = glm::length(n);
        // A vertex in no triangle, or whose face normals cancel out, has a zero sum; it gets
        // straight up instead of a division by zero.
        n = len > 0.0f ? n / len : Vec3(0, 1, 0);
    }
    SetNormals(std::move(normals));
}

void Mesh::RecalculateBounds() {
    if (m_vertices.empty()) {
        m_bounds = Bounds();
        return;
    }
    // Starts from a real vertex, not from zero, so a mesh lying away from the origin doesn't get
    // the origin drawn into its box.
    Vec3 lo = m_vertices[0], hi = m_vertices[0];
    for (const Vec3& v : m_vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    m_bounds = Bounds::FromMinMax(lo, hi);
}

int Mesh::BindForDraw() {
    if (!GraphicsDevice::IsReady() || m_triangles.empty())
        return 0;
    // Handles from an earlier generation are overwritten without being deleted, and the new, empty
    // buffers force an upload.
    if (!m_vbo || m_generation != GraphicsDevice::Generation()) {
        glGenBuffers(1, &m_vbo);
        glGenBuffers(1, &m_ibo);
        m_generation = GraphicsDevice::Generation();
        m_gpuDirty = true;
    }
    // Bound even when nothing changed, since the uploads, the attribute pointers below and the
    // caller's indexed draw all work on the bound buffers.
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    if (m_gpuDirty) {
        std::vector<GpuVertex> vertices(m_vertices.size());
        for (size_t i = 0; i < vertices.size(); ++i) {
            vertices[i].position = m_vertices[i];
            vertices[i].normal = i < m_normals.size() ? m_normals[i] : Vec3(0.0f);
            vertices[i].uv = i < m_uvs.size() ? m_uvs[i] : Vec2(0.0f);
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_triangles.size() * sizeof(uint32_t)),
                     m_triangles.data(), GL_STATIC_DRAW);
        m_gpuDirty = false;
    }
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(kAttribNormal);
    glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(kAttribUv);
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    // Meshes carry no vertex colours. With the array off, every vertex reads the constant white
    // set next, whatever array an earlier draw left enabled.
    glDisableVertexAttribArray(kAttribColor);
    glVertexAttrib4f(kAttribColor, 1.0f, 1.0f, 1.0f, 1.0f);
    return static_cast<int>(m_triangles.size());
}

std::shared_ptr<Mesh> Mesh::Cube(float size) {
    auto mesh = std::make_shared<Mesh>("Cube");
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<uint32_t> t;
    const float h = size * 0.5f;
    const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& normal : axes) {
        // Two axes across the face.
        Vec3 u = std::fabs(normal.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        // u is never parallel to the normal, so the cross product is a unit vector. For normal
        // (1,0,0), u is (0,1,0) and w (0,0,1); at size 1 the first corner lands at
        // (0.5,-0.5,-0.5).
        Vec3 w = glm::cross(normal, u);
        uint32_t base = static_cast<uint32_t>(v.size());
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2& c : corners) {
            v.push_back((normal + u * c.x + w * c.y) * h);
            n.push_back(normal);
            uv.push_back((c + Vec2(1.0f)) * 0.5f);
        }
        AddTriangle(t, v, base, base + 1, base + 2, normal);
        AddTriangle(t, v, base, base + 2, base + 3, normal);
    }
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(t));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    auto mesh = std::make_shared<Mesh>("Sphere");
    segments = std::max(segments, 3);
    // With a single ring, the two pole tests below would skip every triangle.
    rings = std::max(rings, 2);
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<uint32_t> t;
    for (int r = 0; r <= rings; ++r) {
        float polar = kPi * static_cast<float>(r) / rings;
        // The last column repeats the first position with u = 1, so the texture doesn't run
        // backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float azimuth = 2.0f * kPi * static_cast<float>(s) / segments;
            Vec3 dir(std::sin(polar) * std::sin(azimuth), -std::cos(polar),
                     -std::sin(polar) * std::cos(azimuth));
            v.push_back(dir * radius);
            n.push_back(dir);
            uv.push_back({static_cast<float>(s) / segments, static_cast<float>(r) / rings});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            Vec3 outward = v[a] + v[b] + v[c] + v[d];
            // In the bottom ring a and b meet at the pole, and in the top ring c and d do, so one
            // triangle of each quad would have no area. The defaults, 24 by 16, give 720
            // triangles.
            if (r != 0)
                AddTriangle(t, v, a, b, d, outward);
            if (r != rings - 1)
                AddTriangle(t, v, a, d, c, outward);
        }
    }
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(t));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>("Cylinder");
    // Two segments would put neighbouring side normals opposite each other, and their sum, used as
    // outward below, would vanish.
    segments = std::max(segments, 3);
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<uint32_t> t;
    const float h = height * 0.5f;
    // The side: u = 0 faces a camera at rest (-Z) and grows to the right (+X).
    for (int s = 0; s <= segments; ++s) {
        float u = static_cast<float>(s) / segments;
        float angle = 2.0f * kPi * u;
        Vec3 dir(std::sin(angle), 0.0f, -std::cos(angle));
        v.push_back(dir * radius + Vec3(0, -h, 0));
        v.push_back(dir * radius + Vec3(0, h, 0));
        n.push_back(dir);
        n.push_back(dir);
        uv.push_back({u, 0.0f});
        uv.push_back({u, 1.0f});
    }
    for (int s = 0; s < segments; ++s) {
        // Side vertices come in bottom and top pairs: a and b are at this step, c and d at the
        // next.
        uint32_t a = 2 * s, b = a + 1, c = a + 2, d = a + 3;
        Vec3 outward = n[a] + n[c];
        AddTriangle(t, v, a, b, d, outward);
        AddTriangle(t, v, a, d, c, outward);
    }
    // The caps.
    for (float side : {-1.0f, 1.0f}) {
        // The caps get their own vertices, because a rim vertex shared with the side could not
        // hold both normals.
        uint32_t centre = static_cast<uint32_t>(v.size());
        v.push_back({0, side * h, 0});
        n.push_back({0, side, 0});
        uv.push_back({0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            float angle = 2.0f * kPi * static_cast<float>(s) / segments;
            v.push_back({std::sin(angle) * radius, side * h, -std::cos(angle) * radius});
            n.push_back({0, side, 0});
            uv.push_back({0.5f + 0.5f * std::sin(angle), 0.5f - 0.5f * std::cos(angle)});
        }
        for (int s = 0; s < segments; ++s) {
            AddTriangle(t, v, centre, centre + 1 + s, centre + 2 + s, Vec3(0, side, 0));
        }
    }
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(t));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Quad(float size) {
    auto mesh = std::make_shared<Mesh>("Quad");
    const float h = size * 0.5f;
    std::vector<Vec3> v = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    std::vector<uint32_t> t;
    // Both triangles are listed facing +Z, so AddTriangle swaps them: 0,1,2 is stored as 0,2,1.
    AddTriangle(t, v, 0, 1, 2, Vec3(0, 0, -1));
    AddTriangle(t, v, 0, 2, 3, Vec3(0, 0, -1));
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::vector<Vec3>(4, Vec3(0, 0, -1)));
    mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles(std::move(t));
    return mesh;
}

}  // namespace engine
