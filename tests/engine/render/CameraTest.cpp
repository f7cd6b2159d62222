#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Ray.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

// Camera maths needs no GL: these run on the CPU side only.
class CameraMath : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset(1);
        Screen::SetSize(720, 1280);
        GameObject* o = GameObject::Create("Camera");
        o->GetTransform()->SetPosition({0, 1, -10});
        camera = o->AddComponent<Camera>();
        camera->m_fieldOfView = 60.0f;
    }
    void TearDown() override { Engine::Reset(1); }
    Camera* camera = nullptr;
};

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(CameraMath, ScreenCentreRayStartsOnTheNearPlaneAndLooksForward) {
    Ray ray = camera->ScreenPointToRay({360, 640, 0});
    ExpectNear(ray.origin, {0, 1, -10 + camera->m_nearClipPlane});
    ExpectNear(ray.direction, {0, 0, 1});
}

TEST_F(CameraMath, ScreenEdgesFollowTheFieldOfViewAndBottomLeftOrigin) {
    // The top edge of the screen is 30 degrees above the axis; the right edge by the aspect.
    Ray top = camera->ScreenPointToRay({360, 1280, 0});
    EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), 30.0f, 1e-3f);
    Ray right = camera->ScreenPointToRay({720, 640, 0});
    EXPECT_GT(right.direction.x, 0.0f);
    EXPECT_NEAR(right.direction.x / right.direction.z, std::tan(glm::radians(30.0f)) * 720.0f / 1280.0f,
                1e-4f);
    Ray bottomLeft = camera->ScreenPointToRay({0, 0, 0});
    EXPECT_LT(bottomLeft.direction.x, 0.0f);
    EXPECT_LT(bottomLeft.direction.y, 0.0f);
}

TEST_F(CameraMath, WorldScreenAndViewportConversionsRoundTrip) {
    camera->GetTransform()->SetEulerAngles({10, 20, 0});
    const Vec3 world(0.7f, 1.8f, 2.0f);
    Vec3 screen = camera->WorldToScreenPoint(world);
    ExpectNear(camera->ScreenToWorldPoint(screen), world);
    Vec3 viewport = camera->WorldToViewportPoint(world);
    ExpectNear(camera->ViewportToScreenPoint(viewport), screen, 1e-2f);
    // z is the distance in front of the camera.
    Vec3 local =
        glm::inverse(camera->GetTransform()->Rotation()) * (world - camera->GetTransform()->Position());
    EXPECT_NEAR(screen.z, local.z, 1e-4f);
    // A world point on the screen ray lands on that pixel.
    Ray ray = camera->ScreenPointToRay({100, 900, 0});
    Vec3 back = camera->WorldToScreenPoint(ray.GetPoint(7.0f));
    EXPECT_NEAR(back.x, 100.0f, 1e-2f);
    EXPECT_NEAR(back.y, 900.0f, 1e-2f);
}

TEST_F(CameraMath, RayMeetsADepthPlaneWhereThePointerPoints) {
    // The picking the shard drag uses: the pointer's ray onto the plane of constant depth z.
    camera->GetTransform()->SetPosition({0, 0, -10});
    Plane plane({0, 0, 1}, {0, 0, 2.5f});
    float enter = 0.0f;
    Ray centre = camera->ScreenPointToRay({360, 640, 0});
    ASSERT_TRUE(plane.Raycast(centre, enter));
    ExpectNear(centre.GetPoint(enter), {0, 0, 2.5f});
    // Parallel: no hit, distance 0. Behind: no hit, negative distance.
    Ray sideways({0, 0, 0}, {1, 0, 0});
    EXPECT_FALSE(plane.Raycast(sideways, enter));
    EXPECT_EQ(enter, 0.0f);
    Ray away({0, 0, 5}, {0, 0, 1});
    EXPECT_FALSE(plane.Raycast(away, enter));
    EXPECT_FLOAT_EQ(enter, -2.5f);
}

TEST_F(CameraMath, MainCameraIsTheMarkedOneElseTheFirstEnabled) {
    auto* second = GameObject::Create("Second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera);
    second->m_isMain = true;
    EXPECT_EQ(Camera::Main(), second);
    second->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}
