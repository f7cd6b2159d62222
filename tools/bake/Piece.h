#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "tools/bake/Mesh.h"
#include "tools/bake/Revolve.h"

namespace bake {

// A closed piece of the pot's wall: a patch of the surface, (a, b) in [0, 1]^2 mapped to (u, s),
// taken through the whole wall thickness and closed along its four edges by break faces.
struct PieceSpec {
    int na = 8;                                      // quads across (a)
    int nb = 8;                                      // quads along (b)
    std::function<glm::vec2(float a, float b)> map;  // (a, b) -> (u, s)
    bool poleAtB0 = false;  // the b = 0 edge collapses to the axis (the centre of the bottom)
    bool wrapA = false;     // a = 0 and a = 1 are the same line: a full ring without side faces there
};

using UvFn = std::function<glm::vec2(float u, float s, bool inner)>;

// Builds a watertight piece, wound outwards. Outer and inner faces are smooth; break faces are flat.
Mesh BuildPiece(const Revolve& shape, const PieceSpec& cut, const UvFn& uv);

// A grid of (na + 1) x (nb + 1) vertices appended to the mesh: quads (i, j)-(i + 1, j + 1), wound
// counter-clockwise in (i, j) unless reversed. With a pole at j = 0, the collapsed triangles are left
// out.
struct GridFns {
    std::function<glm::vec3(int i, int j)> position;
    std::function<glm::vec3(int i, int j)> normal;
    std::function<glm::vec2(int i, int j)> uv;
};
void AddGrid(Mesh& mesh, int na, int nb, const GridFns& fns, bool reversed, bool poleAtJ0);

// Break faces between two matching boundary lines (outer and inner), each quad with its own flat
// normal. The line runs in the counter-clockwise direction of the outer grid's boundary.
void AddBreakStrip(Mesh& mesh, const std::vector<glm::vec3>& outer, const std::vector<glm::vec3>& inner,
                   const std::vector<glm::vec2>& uvs);

// Turns the winding outwards (positive volume) and points the flat break-face normals accordingly.
void OrientOutwards(Mesh& mesh);

}  // namespace bake
