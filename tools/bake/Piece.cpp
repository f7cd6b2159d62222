/*
 * Builds closed wall pieces from a patch of the revolved surface. BuildPiece samples the patch
 * once, lays an outer and an inner grid over it, and joins their open edges with break strips.
 * Strip vertices start with a zero normal as a marker, which OrientOutwards replaces once the
 * winding is final, so it has to run last.
 */
#include "tools/bake/Piece.h"

#include <glm/geometric.hpp>

namespace bake {

namespace {

// Flat faces are recognised after the build by their vertex normal being zero until oriented.
const glm::vec3 kFlatPending(0.0f);

// A triangle with almost no area has no usable direction and gets straight up instead of a
// division by zero.
glm::vec3 FaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    return len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
}

}  // namespace

void AddGrid(Mesh& mesh, int na, int nb, const GridFns& fns, bool reversed, bool poleAtJ0) {
    const uint32_t first = uint32_t(mesh.positions.size());
    for (int j = 0; j <= nb; ++j)
        for (int i = 0; i <= na; ++i)
            mesh.AddVertex(fns.position(i, j), fns.normal(i, j), fns.uv(i, j));
    // Vertices lie row by row, na + 1 to a row, counted from the first one this call added, so a
    // mesh can hold several grids.
    auto at = [&](int i, int j) { return first + uint32_t(j * (na + 1) + i); };
    for (int j = 0; j < nb; ++j) {
        for (int i = 0; i < na; ++i) {
            const uint32_t v00 = at(i, j), v10 = at(i + 1, j), v11 = at(i + 1, j + 1), v01 = at(i, j + 1);
            // At the pole the whole first row is one point, so v00 and v10 coincide and the
            // triangle using both would have no area.
            const bool collapsed = poleAtJ0 && j == 0;
            if (!reversed) {
                if (!collapsed)
                    mesh.AddTriangle(v00, v10, v11);
                mesh.AddTriangle(v00, v11, v01);
            } else {
                if (!collapsed)
                    mesh.AddTriangle(v00, v11, v10);
                mesh.AddTriangle(v00, v01, v11);
            }
        }
    }
}

void AddBreakStrip(Mesh& mesh, const std::vector<glm::vec3>& outer, const std::vector<glm::vec3>& inner,
                   const std::vector<glm::vec2>& uvs) {
    for (size_t k = 0; k + 1 < outer.size(); ++k) {
        // Each quad gets four vertices of its own, shared neither with the grids nor with the next
        // quad, so its edges stay hard.
        const uint32_t op = mesh.AddVertex(outer[k], kFlatPending, uvs[k]);
        const uint32_t oq = mesh.AddVertex(outer[k + 1], kFlatPending, uvs[k + 1]);
        const uint32_t ip = mesh.AddVertex(inner[k], kFlatPending, uvs[k]);
        const uint32_t iq = mesh.AddVertex(inner[k + 1], kFlatPending, uvs[k + 1]);
        // The outer grid runs p -> q along this edge, so the break face runs q -> p.
        mesh.AddTriangle(oq, op, ip);
        mesh.AddTriangle(oq, ip, iq);
    }
}

void OrientOutwards(Mesh& mesh) {
    // Flip first: the flat normals below are computed from the final winding.
    if (SignedVolumeSum(mesh.positions, mesh.indices) < 0.0f)
        mesh.FlipWinding();
    // Remembered before any normal is filled in. The second triangle of a quad starts at a corner
    // the first one has already set, so testing the normal itself would skip it.
    std::vector<bool> flat(mesh.positions.size());
    for (size_t v = 0; v < mesh.positions.size(); ++v)
        flat[v] = mesh.normals[v] == kFlatPending;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (!flat[a])
            continue;
        const glm::vec3 n = FaceNormal(mesh.positions[a], mesh.positions[b], mesh.positions[c]);
        // Corners set by the quad's first triangle keep that normal; the second triangle fills
        // only the remaining one.
        for (uint32_t v : {a, b, c})
            if (flat[v] && mesh.normals[v] == kFlatPending)
                mesh.normals[v] = n;
    }
    // A normal that is still zero here would have no direction for lighting, so it points up.
    for (size_t v = 0; v < mesh.positions.size(); ++v)
        if (mesh.normals[v] == kFlatPending)
            mesh.normals[v] = glm::vec3(0, 1, 0);
}

Mesh BuildPiece(const Revolve& shape, const PieceSpec& cut, const UvFn& uv) {
    const int na = cut.na, nb = cut.nb;
    // Sample the parameter map once, so shared lines come out bit-identical.
    std::vector<glm::vec2> us((na + 1) * (nb + 1));
    for (int j = 0; j <= nb; ++j)
        for (int i = 0; i <= na; ++i)
            us[j * (na + 1) + i] = cut.map(float(i) / na, float(j) / nb);
    auto param = [&](int i, int j) { return us[j * (na + 1) + i]; };
    // A full ring closes on itself: its last column takes the first column's points exactly.
    auto point = [&](int i, int j, float d) {
        // Only the position wraps. The uv functions below keep the last column's own parameters,
        // so the texture runs on to the seam instead of jumping back to its start.
        const glm::vec2 p = param(cut.wrapA && i == na ? 0 : i, j);
        return shape.Point(p.x, p.y, d);
    };

    Mesh mesh;
    GridFns outer{[&](int i, int j) { return point(i, j, 0.0f); },
                  [&](int i, int j) { return shape.Normal(param(i, j).x, param(i, j).y); },
                  [&](int i, int j) { return uv(param(i, j).x, param(i, j).y, false); }};
    // Depth 1 is the inside of the wall. It faces the other way, hence the negated normal and the
    // reversed grid.
    GridFns inner{[&](int i, int j) { return point(i, j, 1.0f); },
                  [&](int i, int j) { return -shape.Normal(param(i, j).x, param(i, j).y); },
                  [&](int i, int j) { return uv(param(i, j).x, param(i, j).y, true); }};
    AddGrid(mesh, na, nb, outer, false, cut.poleAtB0);
    AddGrid(mesh, na, nb, inner, true, cut.poleAtB0);

    // The outer boundary, counter-clockwise in (i, j): bottom, right, top, left.
    auto strip = [&](std::vector<std::pair<int, int>> cells) {
        std::vector<glm::vec3> o, in;
        std::vector<glm::vec2> t;
        for (auto [i, j] : cells) {
            o.push_back(point(i, j, 0.0f));
            in.push_back(point(i, j, 1.0f));
            t.push_back(uv(param(i, j).x, param(i, j).y, false));
        }
        AddBreakStrip(mesh, o, in, t);
    };
    std::vector<std::pair<int, int>> line;
    // At a pole the bottom edge is a single point and leaves nothing to close.
    if (!cut.poleAtB0) {
        for (int i = 0; i <= na; ++i)
            line.push_back({i, 0});
        strip(line);
    }
    if (!cut.wrapA) {
        line.clear();
        for (int j = 0; j <= nb; ++j)
            line.push_back({na, j});
        strip(line);
    }
    line.clear();
    // Runs from na back to 0 to keep the boundary direction; the other way round, this strip would
    // face inwards while the rest of the piece faces out.
    for (int i = na; i >= 0; --i)
        line.push_back({i, nb});
    strip(line);
    if (!cut.wrapA) {
        line.clear();
        for (int j = nb; j >= 0; --j)
            line.push_back({0, j});
        strip(line);
    }
    OrientOutwards(mesh);
    return mesh;
}

}  // namespace bake
