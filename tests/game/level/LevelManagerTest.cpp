// The level manager's shared statics: pointer onto a depth plane, pointer over UI, mesh volume.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "game/level/LevelManager.h"
#include "tests/engine/core/CoreFixture.h"

using namespace engine;
using Potwise::LevelManager;

namespace {

// Takes the list by value, so the caller's vertices stay as they are and can be used for the other
// cases.
std::vector<Vec3> Moved(std::vector<Vec3> v, const Vec3& by) {
    for (Vec3& p : v)
        p += by;
    return v;
}

// Swapping the last two corners turns (a, b, c) into (a, c, b), which faces the other way. The
// bound i + 2 < size also holds for an empty list, where size - 2 would wrap round.
std::vector<uint32_t> Reversed(std::vector<uint32_t> t) {
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        std::swap(t[i + 1], t[i + 2]);
    return t;
}

}  // namespace

class LevelManagerStatics : public enginetest::CoreTest {
  protected:
    // The statics under test take no camera argument, so the one made here must be marked as main
    // for them to find it.
    Camera* MakeCamera(const Vec3& position, const Vec3& euler) {
        GameObject* o = GameObject::Create("Main Camera");
        o->GetTransform()->SetPosition(position);
        o->GetTransform()->SetEulerAngles(euler);
        Camera* c = o->AddComponent<Camera>();
        c->m_isMain = true;
        return c;
    }
    // The move is queued first and then a frame runs, so the position is in force when the test
    // asks about it.
    static void PointerAt(float x, float y) {
        Input::QueueEvent(InputEvent{InputEvent::Type::PointerMove, 0, x, y});
        Frames(1);
    }
};

// Compares computed volumes with known solids. Moving a closed mesh or reversing its windings must
// not change the result, so the total cannot depend on the origin or on the sign.
TEST_F(LevelManagerStatics, VolumeOfMesh) {
    auto cube = Mesh::Cube(1.0f);
    const auto& v = cube->Vertices();
    const auto& t = cube->Triangles();
    ASSERT_EQ(cube->TriangleCount(), 12);
    struct Case {
        const char* what;
        std::vector<Vec3> positions;
        std::vector<uint32_t> indices;
        float volume;
        float tolerance;
    };
    auto sphere = Mesh::Sphere(0.5f, 64, 48);
    // 4/3 x pi x 0.5 cubed is about 0.524. The mesh is made of flat faces inside the true sphere
    // and falls a little short, so 1% is allowed.
    const float sphereVolume = 4.0f / 3.0f * float(M_PI) * 0.125f;
    auto cylinder = Mesh::Cylinder(0.5f, 2.0f, 64);
    const Case cases[] = {
        {"unit cube", v, t, 1.0f, 1e-5f},
        {"unit cube far from the origin", Moved(v, Vec3(120, -35, 7)), t, 1.0f, 1e-3f},
        {"unit cube, windings reversed", v, Reversed(t), 1.0f, 1e-5f},
        {"cube of side 2", Mesh::Cube(2.0f)->Vertices(), Mesh::Cube(2.0f)->Triangles(), 8.0f, 1e-4f},
        {"sphere-ish", sphere->Vertices(), sphere->Triangles(), sphereVolume, sphereVolume * 0.01f},
        {"closed cylinder", cylinder->Vertices(), cylinder->Triangles(), float(M_PI) * 0.25f * 2.0f, 0.01f},
        {"empty", {}, {}, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LevelManager::VolumeOfMesh(c.positions, c.indices), c.volume, c.tolerance) << c.what;
    EXPECT_NEAR(LevelManager::VolumeOfMesh(*cube), 1.0f, 1e-5f);
    EXPECT_EQ(LevelManager::VolumeOfMesh(Mesh()), 0.0f);

    LogCapture log;
    // Index 99 lies past the cube's vertices. The whole result is then 0 with a log message, not a
    // partial sum.
    EXPECT_EQ(LevelManager::VolumeOfMesh(v, {0, 1, 99}), 0.0f);
    EXPECT_TRUE(log.Contains("names a vertex the mesh does not have"));
}

TEST_F(LevelManagerStatics, SignedVolumeOfTriangleFollowsWinding) {
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1), o(0.0f);
    // The tetrahedron between the origin and the three unit points holds 1/6. Swapping two corners
    // flips the sign, which lets the parts outside a mesh cancel in the sum.
    EXPECT_FLOAT_EQ(LevelManager::SignedVolumeOfTriangle(x, y, z, o), 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(LevelManager::SignedVolumeOfTriangle(x, z, y, o), -1.0f / 6.0f);
    // Edges of 2, 3 and 1 give 2 x 3 x 1 / 6 = 1.
    EXPECT_FLOAT_EQ(LevelManager::SignedVolumeOfTriangle(x * 2.0f + o, y * 3.0f, z, Vec3(0.0f)), 1.0f);
}

TEST_F(LevelManagerStatics, PointerOntoTheDepthPlane) {
    Camera* camera = MakeCamera(Vec3(0, 0, -10), Vec3(0.0f));
    const float cx = camera->TargetWidth() * 0.5f, cy = camera->TargetHeight() * 0.5f;

    // The pointer's own z, 123 here, has no effect; the depth comes from the second argument.
    Vec3 centre = LevelManager::GetWorldPositionOnPlane(Vec3(cx, cy, 123.0f), 5.0f);
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.z, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(LevelManager::_plane.normal.z, 1.0f);

    // Off centre: on the plane, and seen by the camera at the pixel it came from.
    Vec3 off = LevelManager::GetWorldPositionOnPlane(Vec3(100, 900, 0), 2.0f);
    EXPECT_NEAR(off.z, 2.0f, 1e-4f);
    // Projecting the point back must give the pixel it started from. That checks x and y, which
    // the z test alone would not.
    Vec3 back = camera->WorldToScreenPoint(off);
    EXPECT_NEAR(back.x, 100.0f, 0.05f);
    EXPECT_NEAR(back.y, 900.0f, 0.05f);

    // A plane behind the camera gives a point behind it.
    Vec3 behind = LevelManager::GetWorldPositionOnPlane(Vec3(cx, cy, 0), -20.0f);
    EXPECT_NEAR(behind.z, -20.0f, 1e-3f);

    // A ray along the plane gives the ray's own origin.
    camera->GetTransform()->SetEulerAngles(Vec3(0, 90, 0));
    Ray ray = camera->ScreenPointToRay(Vec3(cx, cy, 0));
    Vec3 parallel = LevelManager::GetWorldPositionOnPlane(Vec3(cx, cy, 0), 5.0f);
    EXPECT_NEAR(glm::length(parallel - ray.origin), 0.0f, 1e-5f);
}

TEST_F(LevelManagerStatics, WithoutAMainCameraThePlaneOriginIsReturned) {
    // Logging is switched on before the capture starts, since the test reads the message as well
    // as the result.
    Log::SetEnabled(true);
    LogCapture log;
    Vec3 p = LevelManager::GetWorldPositionOnPlane(Vec3(10, 10, 0), 3.0f);
    EXPECT_EQ(p, Vec3(0, 0, 3));
    EXPECT_TRUE(log.Contains("there is no main camera"));
}

TEST_F(LevelManagerStatics, PointerOverUIObjectOnlyOverAControl) {
    MakeCamera(Vec3(0, 0, -10), Vec3(0.0f));
    GameObject* box = GameObject::Create("box");  // 3D scenery under the pointer does not count
    box->GetTransform()->SetPosition(Vec3(0, 0, 0));
    auto* canvas = ui::UIFactory::CreateCanvas("Canvas");
    // The button is 200 wide and centred, so it reaches 100 to either side. The pointer at 150 is
    // still over the canvas but beside the button, and that must not count.
    ui::UIFactory::CreateButton(canvas->GetGameObject(), "Button", Vec2(0.5f), Vec2(0.0f), Vec2(200, 100),
                                Vec4(1.0f));
    const float cx = Screen::Width() * 0.5f, cy = Screen::Height() * 0.5f;
    PointerAt(cx, cy);
    EXPECT_TRUE(LevelManager::IsPointerOverUIObject());
    PointerAt(cx + 150.0f, cy);
    EXPECT_FALSE(LevelManager::IsPointerOverUIObject());
    PointerAt(20, 20);
    EXPECT_FALSE(LevelManager::IsPointerOverUIObject());
}
