// A canvas drawn with a camera: it fills the camera's view at its plane distance, touches reach it
// through the camera's rays, and physics objects in front can block them.

#include <vector>

#include <glm/geometric.hpp>

#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIFactory.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using namespace engine;
using namespace engine::ui;
using engine::ui::Image;

class CameraCanvasTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* eye = GameObject::Create("Camera");
        eye->GetTransform()->SetPosition(Vec3(1, 2, -5));
        camera = eye->AddComponent<Camera>();
        canvas = UIFactory::CreateCanvas("Canvas");
        canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(camera);
        canvas->SetPlaneDistance(10.0f);
        raycaster = canvas->GetGameObject()->GetComponent<GraphicRaycaster>();
        // Lower-left quarter of the screen.
        image = UIFactory::CreateImage(canvas->GetGameObject(), "Quarter", Vec2(0.0f), Vec2(180, 320),
                                       Vec2(360, 640));
    }
    static GameObject* Best(Vec2 p) {
        PointerEventData event;
        event.position = p;
        std::vector<RaycastResult> hits;
        EventSystem::RaycastAll(event, hits);
        return hits.empty() ? nullptr : hits.front().gameObject.Get();
    }
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    Image* image = nullptr;
};

TEST_F(CameraCanvasTest, CanvasFillsTheViewAtItsPlaneDistance) {
    canvas->UpdateLayout();
    Vec3 corners[4];
    canvas->GetRectTransform()->GetWorldCorners(corners);
    // Every corner of the canvas projects onto the matching corner of the screen, 10 in front.
    const Vec2 screen[4] = {{0, 0}, {0, 1280}, {720, 1280}, {720, 0}};
    for (int i = 0; i < 4; ++i) {
        Vec3 p = camera->WorldToScreenPoint(corners[i]);
        EXPECT_NEAR(p.x, screen[i].x, 0.05f);
        EXPECT_NEAR(p.y, screen[i].y, 0.05f);
        EXPECT_NEAR(p.z, 10.0f, 1e-3f);
    }
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(image->GetRectTransform(),
                                                                         Vec2(90, 160), camera, local));
    EXPECT_NEAR(local.x, -90.0f, 0.05f);
    EXPECT_NEAR(local.y, -160.0f, 0.05f);
}

TEST_F(CameraCanvasTest, TouchesGoThroughTheCameraAndCanBeBlocked) {
    EXPECT_EQ(Best(Vec2(100, 100)), image->GetGameObject());
    EXPECT_EQ(Best(Vec2(500, 900)), nullptr);
    // A box between the camera and the canvas, on the ray through (100, 100).
    Ray ray = camera->ScreenPointToRay(Vec3(100, 100, 0));
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform()->SetPosition(ray.GetPoint(4.0f));
    wall->AddComponent<BoxCollider>()->SetSize(Vec3(1.0f));
    EXPECT_EQ(Best(Vec2(100, 100)), image->GetGameObject());  // not blocking by default
    raycaster->SetBlockingObjects(BlockingObjects::ThreeD);
    EXPECT_EQ(Best(Vec2(100, 100)), nullptr);
    raycaster->SetBlockingMask(0);
    EXPECT_EQ(Best(Vec2(100, 100)), image->GetGameObject());
    // Behind the canvas a box blocks nothing.
    raycaster->SetBlockingMask(0xFFFFFFFFu);
    wall->GetTransform()->SetPosition(ray.GetPoint(30.0f));
    EXPECT_EQ(Best(Vec2(100, 100)), image->GetGameObject());
}

TEST_F(CameraCanvasTest, ControlsFacingAwayAreIgnored) {
    image->GetTransform()->SetLocalEulerAngles(Vec3(0, 180, 0));
    EXPECT_EQ(Best(Vec2(180, 320)), nullptr);
    raycaster->SetIgnoreReversedGraphics(false);
    EXPECT_EQ(Best(Vec2(180, 320)), image->GetGameObject());
}

}  // namespace
