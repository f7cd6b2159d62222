#include "engine/render/MeshEdges.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Points closer than this fraction of the mesh's size are one: a seam's vertices, worked out by
// sines and cosines on both sides, can differ in the last bits.
constexpr float kWeldFraction = 1e-5f;

// A grid of cells over the points welded so far, each cell a chain of its points.
class WeldGrid {
  public:
    WeldGrid(size_t expected, float cell) : m_cell(cell), m_heads(Size(expected), kNone) {}

    // The point within tolerance of p (looked for in p's cell and in the neighbours it lies near),
    // or kNone.
    uint32_t Find(const Vec3& p, float tolerance, const std::vector<Vec3>& points,
                  const std::vector<uint32_t>& next) const {
        const glm::ivec3 home = CellOf(p);
        glm::ivec3 lo = home, hi = home;
        for (int d = 0; d < 3; ++d) {
            const float within = p[d] / m_cell - static_cast<float>(home[d]);
            lo[d] -= within * m_cell < tolerance ? 1 : 0;
            hi[d] += (1.0f - within) * m_cell < tolerance ? 1 : 0;
        }
        for (int x = lo.x; x <= hi.x; ++x)
            for (int y = lo.y; y <= hi.y; ++y)
                for (int z = lo.z; z <= hi.z; ++z)
                    for (uint32_t i = m_heads[Slot({x, y, z})]; i != kNone; i = next[i]) {
                        if (CellOf(points[i]) == glm::ivec3(x, y, z) &&
                            glm::all(glm::lessThan(glm::abs(points[i] - p), Vec3(tolerance))))
                            return i;
                    }
        return kNone;
    }
    void Add(uint32_t point, const Vec3& p, std::vector<uint32_t>& next) {
        uint32_t& head = m_heads[Slot(CellOf(p))];
        next[point] = head;
        head = point;
    }
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

  private:
    static size_t Size(size_t expected) {
        size_t size = 16;
        while (size < expected * 2)
            size *= 2;
        return size;
    }
    glm::ivec3 CellOf(const Vec3& p) const { return glm::ivec3(glm::floor(p / m_cell)); }
    size_t Slot(const glm::ivec3& c) const {
        const auto h = static_cast<uint32_t>(c.x) * 73856093u ^ static_cast<uint32_t>(c.y) * 19349663u ^
                       static_cast<uint32_t>(c.z) * 83492791u;
        return h & (m_heads.size() - 1);
    }
    float m_cell;
    std::vector<uint32_t> m_heads;
};

// One welded point per position (within the tolerance); returns the point of every vertex.
std::vector<uint32_t> Weld(const Mesh& mesh, std::vector<Vec3>& points) {
    const std::vector<Vec3>& vertices = mesh.Vertices();
    const Vec3 size = mesh.LocalBounds().Size();
    const float extent = std::max(std::max(size.x, size.y), std::max(size.z, 1e-6f));
    const float tolerance = extent * kWeldFraction;
    WeldGrid grid(vertices.size(), tolerance * 100.0f);
    std::vector<uint32_t> next(vertices.size(), WeldGrid::kNone);
    std::vector<uint32_t> pointOf(vertices.size());
    for (size_t v = 0; v < vertices.size(); ++v) {
        uint32_t point = grid.Find(vertices[v], tolerance, points, next);
        if (point == WeldGrid::kNone) {
            point = static_cast<uint32_t>(points.size());
            points.push_back(vertices[v]);
            grid.Add(point, vertices[v], next);
        }
        pointOf[v] = point;
    }
    return pointOf;
}

// A face's side of an edge: the edge's points low-high and the face's own vertices at them.
struct HalfEdge {
    uint32_t lo, hi;
    uint32_t face;
    uint32_t lowVertex, highVertex;
};

HalfEdge Side(const std::vector<uint32_t>& pointOf, uint32_t from, uint32_t to, uint32_t face) {
    const uint32_t a = pointOf[from], b = pointOf[to];
    const bool lowToHigh = a < b;
    return {std::min(a, b), std::max(a, b), face, lowToHigh ? from : to, lowToHigh ? to : from};
}

// The sides grouped by their low point (a counting sort), each group ordered by high point and face,
// so the sides of one edge come together.
std::vector<HalfEdge> ByEdge(const std::vector<HalfEdge>& sides, size_t points) {
    std::vector<uint32_t> start(points + 1, 0);
    for (const HalfEdge& h : sides)
        ++start[h.lo + 1];
    for (size_t p = 0; p < points; ++p)
        start[p + 1] += start[p];
    std::vector<HalfEdge> sorted(sides.size());
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (const HalfEdge& h : sides)
        sorted[next[h.lo]++] = h;
    for (size_t p = 0; p < points; ++p) {
        std::sort(sorted.begin() + start[p], sorted.begin() + start[p + 1],
                  [](const HalfEdge& x, const HalfEdge& y) {
                      return x.hi != y.hi ? x.hi < y.hi : x.face < y.face;
                  });
    }
    return sorted;
}

// The two faces' normals differ at either end of their edge: the mesh is shaded with a hard edge
// there, which shows as a line whatever the angle between the faces.
bool ShadedApart(const std::vector<Vec3>& normals, const HalfEdge& x, const HalfEdge& y) {
    constexpr float kSameCos = 0.985f;  // about 10 degrees
    auto apart = [&](uint32_t i, uint32_t j) {
        return i != j && i < normals.size() && j < normals.size() &&
               glm::dot(normals[i], normals[j]) < kSameCos;
    };
    return apart(x.lowVertex, y.lowVertex) || apart(x.highVertex, y.highVertex);
}

}  // namespace

MeshEdges MeshEdges::Build(const Mesh& mesh) {
    MeshEdges edges;
    const std::vector<uint32_t> pointOf = Weld(mesh, edges.m_points);
    const std::vector<uint32_t>& triangles = mesh.Triangles();
    std::vector<HalfEdge> sides;
    sides.reserve(triangles.size());
    // 1. A plane for every face with an area; faces without one have no side to show.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const uint32_t a = pointOf[triangles[i]], b = pointOf[triangles[i + 1]],
                       c = pointOf[triangles[i + 2]];
        const Vec3 &pa = edges.m_points[a], &pb = edges.m_points[b], &pc = edges.m_points[c];
        const Vec3 n = glm::cross(pb - pa, pc - pa);
        const float length = glm::length(n);
        if (a == b || b == c || c == a || !(length > 0.0f))
            continue;
        const auto face = static_cast<uint32_t>(edges.m_planes.size());
        edges.m_planes.push_back({n / length, glm::dot(n / length, pa)});
        sides.push_back(Side(pointOf, triangles[i], triangles[i + 1], face));
        sides.push_back(Side(pointOf, triangles[i + 1], triangles[i + 2], face));
        sides.push_back(Side(pointOf, triangles[i + 2], triangles[i], face));
    }
    // 2. The faces along each edge: one is an outline, two a fold (or a crease when they meet at a
    // sharp angle or are shaded apart), more always show.
    sides = ByEdge(sides, edges.m_points.size());
    const float creaseCos = std::cos(kCreaseDegrees * 3.14159265f / 180.0f);
    for (size_t i = 0; i < sides.size();) {
        size_t j = i + 1;
        while (j < sides.size() && sides[j].lo == sides[i].lo && sides[j].hi == sides[i].hi)
            ++j;
        const uint32_t lo = sides[i].lo, hi = sides[i].hi;
        const bool pair = j - i == 2;
        if (pair &&
            glm::dot(edges.m_planes[sides[i].face].normal, edges.m_planes[sides[i + 1].face].normal) >=
                creaseCos &&
            !ShadedApart(mesh.Normals(), sides[i], sides[i + 1])) {
            edges.m_folds.push_back({lo, hi, sides[i].face, sides[i + 1].face});
        } else {
            edges.m_always.insert(edges.m_always.end(), {lo, hi});
        }
        i = j;
    }
    return edges;
}

void MeshEdges::AppendVisible(const Vec4& eye, std::vector<Vec3>& ends) const {
    const Vec3 at(eye);
    auto facesEye = [&](uint32_t face) {
        const Plane& p = m_planes[face];
        return glm::dot(p.normal, at) - eye.w * p.offset > 0.0f;
    };
    for (uint32_t point : m_always)
        ends.push_back(m_points[point]);
    for (const Fold& f : m_folds) {
        if (facesEye(f.faceA) != facesEye(f.faceB)) {
            ends.push_back(m_points[f.a]);
            ends.push_back(m_points[f.b]);
        }
    }
}

}  // namespace engine
