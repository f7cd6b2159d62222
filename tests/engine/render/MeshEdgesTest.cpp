#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/MeshEdges.h"

using namespace engine;

namespace {

int Visible(const Mesh& mesh, const Vec4& eye) {
    std::vector<Vec3> ends;
    MeshEdges::Build(mesh).AppendVisible(eye, ends);
    return static_cast<int>(ends.size() / 2);
}

// Two triangles from a list of corners.
std::shared_ptr<Mesh> Triangles(std::vector<Vec3> corners, std::vector<uint32_t> indices) {
    auto mesh = std::make_shared<Mesh>("Triangles");
    mesh->SetVertices(std::move(corners));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

}  // namespace

// What always shows: a surface's open border, a sharp crease, a hard shading edge; what never does:
// the seam between texture islands and a diagonal between faces in one plane.
TEST(MeshEdgesTest, OutlinesCreasesAndHardEdgesAlwaysShowSeamsAndFlatDiagonalsNever) {
    const Vec4 front(0, 0, -5, 1);
    // A square: four open sides, its diagonal lies flat.
    const MeshEdges square = MeshEdges::Build(*Mesh::Quad());
    EXPECT_EQ(square.AlwaysShownCount(), 4);
    EXPECT_EQ(square.FoldCount(), 1);
    EXPECT_EQ(Visible(*Mesh::Quad(), front), 4);

    // A cube (every face its own vertices, its own normals): the twelve edges are creases, the six
    // face diagonals never show, from wherever it is seen.
    const MeshEdges cube = MeshEdges::Build(*Mesh::Cube());
    EXPECT_EQ(cube.AlwaysShownCount(), 12);
    EXPECT_EQ(cube.FoldCount(), 6);
    EXPECT_EQ(Visible(*Mesh::Cube(), front), 12);
    EXPECT_EQ(Visible(*Mesh::Cube(), Vec4(3, 4, -5, 1)), 12);

    // A sphere: its seam is welded shut, its poles' slivers have no area, nothing is sharp.
    EXPECT_EQ(MeshEdges::Build(*Mesh::Sphere(0.5f, 24, 16)).AlwaysShownCount(), 0);

    // Two faces folded by 10 degrees: a fold; by 60: a crease. Sharing normals that differ by 40
    // degrees on the two sides (a hard shading edge): always shown whatever the angle.
    auto hinge = [](float degrees) {
        const float a = glm::radians(degrees);
        return Triangles({{0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {std::cos(a), 0, std::sin(a)}},
                         {0, 1, 2, 1, 0, 3});
    };
    EXPECT_EQ(MeshEdges::Build(*hinge(10)).AlwaysShownCount(), 4) << "the open border alone";
    EXPECT_EQ(MeshEdges::Build(*hinge(60)).AlwaysShownCount(), 5);
    auto hard =
        Triangles({{0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0.1f}}, {0, 1, 2, 4, 3, 5});
    hard->SetNormals(
        {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0.64f, 0, -0.77f}, {0.64f, 0, -0.77f}, {0, 0, -1}});
    EXPECT_EQ(MeshEdges::Build(*hard).AlwaysShownCount(), 5);
    hard->SetNormals(std::vector<Vec3>(6, Vec3(0, 0, -1)));
    EXPECT_EQ(MeshEdges::Build(*hard).AlwaysShownCount(), 4) << "normals shared: no hard edge";
}

// A sphere's edges that show are those on its outline as seen from the eye: where the line of sight
// grazes the surface, and nowhere on the side facing the eye or away from it.
TEST(MeshEdgesTest, SilhouetteEdgesAreWhereTheLineOfSightGrazesTheSurface) {
    const auto sphere = Mesh::Sphere(0.5f, 48, 32);
    const MeshEdges edges = MeshEdges::Build(*sphere);
    for (const Vec3& eye : {Vec3(0, 0, -3), Vec3(2, 1.5f, 1), Vec3(0, 4, 0)}) {
        SCOPED_TRACE(eye.x + eye.y * 10 + eye.z * 100);
        std::vector<Vec3> ends;
        edges.AppendVisible(Vec4(eye, 1.0f), ends);
        ASSERT_GT(ends.size(), 2u * 40) << "a ring of edges all round";
        for (const Vec3& p : ends) {
            const float grazing = glm::dot(glm::normalize(p), glm::normalize(eye - p));
            EXPECT_LT(std::abs(grazing), 0.15f) << p.x << " " << p.y << " " << p.z;
        }
    }
}
