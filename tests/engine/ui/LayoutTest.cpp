// Rectangles: anchors, pivot, anchored position and size inside the canvas, and the scaler.

#include <glm/geometric.hpp>

#include "engine/object/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Checks where rectangles land on the screen and how the canvas scales them. The placement tests
// build elements under a canvas, run UpdateLayout and compare world corners or centres with
// hand-computed pixels; layout has to run again after a change before world positions are read.
// Unless a test resizes the screen, the expected numbers assume 720 x 1280 with the origin at the
// bottom left.
class LayoutTest : public uitest::UiTest {};

// Compares two opposite corners, index 0 as the minimum and index 2 as the maximum. That describes
// the whole rectangle only while it is unrotated, so rotated elements need another check, such as
// their centre.
void ExpectCorners(RectTransform* rt, Vec2 min, Vec2 max) {
    Vec3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, min.x, 1e-3f);
    EXPECT_NEAR(c[0].y, min.y, 1e-3f);
    EXPECT_NEAR(c[2].x, max.x, 1e-3f);
    EXPECT_NEAR(c[2].y, max.y, 1e-3f);
}

TEST_F(LayoutTest, AnchorsAndPivotPlaceTheRectangleOnTheScreen) {
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    GameObject* root = canvas->GetGameObject();
    // Top-right corner, pivot at its own top-right, 10 in from the right and 20 down.
    RectTransform* corner =
        UIFactory::CreateElement(root, "Corner", Vec2(1.0f), Vec2(-10, -20), Vec2(100, 50));
    // The position is set again after the pivot, so that (-10, -20) is measured from the
    // rectangle's own top-right corner whatever the pivot change did to it.
    corner->SetPivot(Vec2(1.0f));
    corner->SetAnchoredPosition(Vec2(-10, -20));
    // Bottom-left anchor, centre pivot.
    RectTransform* low = UIFactory::CreateElement(root, "Low", Vec2(0.0f), Vec2(60, 40), Vec2(100, 50));
    // Stretched over the canvas, inset 10 left, 20 bottom, 30 right, 40 top.
    RectTransform* panel = UIFactory::CreateElement(root, "Panel", Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    panel->Stretch(Vec4(10, 20, 30, 40));
    canvas->UpdateLayout();

    // The right edge is 720 - 10 = 710 and the top 1280 - 20 = 1260; the size of 100 x 50 then
    // gives the minimum.
    ExpectCorners(corner, Vec2(610, 1210), Vec2(710, 1260));
    ExpectCorners(low, Vec2(10, 15), Vec2(110, 65));
    ExpectCorners(panel, Vec2(10, 20), Vec2(690, 1240));
    EXPECT_FLOAT_EQ(panel->Rect().Width(), 680.0f);
}

TEST_F(LayoutTest, ChildLayoutFollowsTheParentAndTheLocalPose) {
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    RectTransform* box =
        UIFactory::CreateElement(canvas->GetGameObject(), "Box", Vec2(0.5f), Vec2(0, 100), Vec2(200, 100));
    RectTransform* child =
        UIFactory::CreateElement(box->GetGameObject(), "Child", Vec2(1.0f, 0.0f), Vec2(0.0f), Vec2(20, 20));
    canvas->UpdateLayout();
    // The child's centre sits on the box's bottom-right corner: (360 + 100, 640 + 100 - 50).
    ExpectCorners(child, Vec2(450, 680), Vec2(470, 700));

    // Moving the object moves its anchored position; scale and rotation of the parent carry over.
    box->GetTransform()->SetLocalPosition(box->GetTransform()->LocalPosition() + Vec3(30, 0, 0));
    // Read before any new layout pass: the move must show in the anchored position at once.
    EXPECT_FLOAT_EQ(box->AnchoredPosition().x, 30.0f);
    box->GetTransform()->SetLocalScale(Vec3(2.0f, 2.0f, 1.0f));
    box->GetTransform()->SetLocalEulerAngles(Vec3(0, 0, 90));
    canvas->UpdateLayout();
    // Box centre (390, 740); the child's local offset (100, -50) doubled and turned by 90° becomes (100,
    // 200).
    Vec3 centre = child->GetTransform()->Position();
    // The scale is the same in x and y, so scaling before or after the turn gives the same centre.
    EXPECT_NEAR(centre.x, 490.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 940.0f, 1e-3f);
}

TEST_F(LayoutTest, ResizingTheScreenKeepsAnchoredPositions) {
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    // With constant pixel size one unit stays one pixel, so the larger screen below moves the
    // anchor without also scaling the offset and size.
    canvas->GetGameObject()->GetComponent<CanvasScaler>()->SetMode(
        CanvasScaler::ScaleMode::ConstantPixelSize);
    RectTransform* top = UIFactory::CreateElement(canvas->GetGameObject(), "Top", Vec2(0.5f, 1.0f),
                                                  Vec2(0, -50), Vec2(100, 40));
    canvas->UpdateLayout();
    ExpectCorners(top, Vec2(310, 1210), Vec2(410, 1250));
    Screen::SetSize(1000, 1500);
    canvas->UpdateLayout();
    EXPECT_EQ(top->AnchoredPosition(), Vec2(0, -50));
    // The anchor moves from (360, 1280) to (500, 1500), so the centre is at (500, 1450) and the
    // 100 x 40 box reaches 50 and 20 to each side.
    ExpectCorners(top, Vec2(450, 1430), Vec2(550, 1470));
}

TEST_F(LayoutTest, ScalerMatchesTheReferenceResolution) {
    struct Case {
        Vec2 screen;
        float match;
        float factor;
    };
    // Match 0 follows the width ratio and 1 the height ratio, against 720 x 1280. In between the
    // blend is geometric: ratios 2 and 1 at 0.5 give the square root of 2, where a plain average
    // would give 1.5. At 360 x 640 both ratios are 0.5, so match has no effect.
    const Case cases[] = {
        {{720, 1280}, 0.0f, 1.0f},  {{1080, 1920}, 0.0f, 1.5f},        {{720, 1600}, 0.0f, 1.0f},
        {{720, 1600}, 1.0f, 1.25f}, {{1440, 1280}, 0.5f, 1.41421356f}, {{360, 640}, 0.3f, 0.5f},
    };
    CanvasScaler scaler;
    for (const Case& c : cases) {
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.factor, 1e-4f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(LayoutTest, ScaledCanvasKeepsReferenceUnits) {
    // Both dimensions double, so the factor is 2 whatever the scaler's match setting.
    Screen::SetSize(1440, 2560);
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    RectTransform* corner = UIFactory::CreateElement(canvas->GetGameObject(), "Corner", Vec2(1.0f),
                                                     Vec2(-60, -35), Vec2(100, 50));
    canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    EXPECT_FLOAT_EQ(canvas->GetRectTransform()->Rect().Width(), 720.0f);
    // Units 610..710 x 1220..1270; in pixels everything doubles.
    ExpectCorners(corner, Vec2(1220, 2440), Vec2(1420, 2540));
}

}  // namespace
