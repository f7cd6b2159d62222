/*
 * Exercises MovOnEnable, which slides an object from a hidden offset to its rest position when
 * enabled and can slide it out again. A factor from 0 (hidden) to 1 (at rest) is smoothed toward a
 * desired value each frame, and the position follows from it. The tests build the panel inactive,
 * set its fields, activate it and then step frames. For a RectTransform the motion works on the
 * anchored position, so the panel keeps to its edge.
 */
#include <gtest/gtest.h>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/FrameworkKinds.h"
#include "framework/motion/MovOnEnable.h"
#include "framework/motion/Smoothing.h"
#include "tests/engine/core/CoreFixture.h"

using engine::GameObject;
using engine::Vec3;
using Tesmoor::MovOnEnable;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A panel resting at (0, 10, 0) that hides 100 units to the right.
MovOnEnable* MakePanel(float delay, float speed = 0.2f) {
    GameObject* panel = GameObject::Create("Panel");
    // Enabling records the rest position and starts the motion, so the object stays inactive until
    // its position and fields are set.
    panel->SetActive(false);
    panel->GetTransform()->SetLocalPosition({0, 10, 0});
    auto* mov = panel->AddComponent<MovOnEnable>();
    mov->m_delayTimer = delay;
    mov->m_speedFactor = speed;
    mov->m_offsetOut = {100, 0, 0};
    return mov;
}

// The rest position has x = 0, so this reads the offset still to go: 100 * (1 - factor).
float X(const MovOnEnable* m) {
    return m->GetTransform()->LocalPosition().x;
}

}  // namespace

class MovOnEnableTest : public enginetest::CoreTest {};

TEST_F(MovOnEnableTest, WaitsAtTheHiddenOffsetForTheDelayThenSmoothsIn) {
    MovOnEnable* mov = MakePanel(0.5f);
    mov->GetGameObject()->SetActive(true);
    // Both effects belong to activation itself: the rest position is stored first and the panel is
    // then at the offset, before a frame has run.
    EXPECT_EQ(mov->m_orgPos, Vec3(0, 10, 0));
    EXPECT_EQ(X(mov), 100.0f);
    // 0.5 s of delay at 1/60 s a frame: the slide starts on the frame whose timer reaches 0.
    Frames(30);
    EXPECT_FLOAT_EQ(X(mov), 100.0f);
    EXPECT_FLOAT_EQ(mov->m_factor, 0.0f);

    // From then on each frame is one shared smoothing step of the factor.
    float factor = 0.0f, vel = 0.0f;
    // Runs the same smoothing beside the component. The velocity has to carry over from frame to
    // frame, and 0.2 must match the default speed that MakePanel sets.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        factor = Tesmoor::SmoothDamp(factor, 1.0f, vel, 0.2f, kDt);
        ASSERT_FLOAT_EQ(mov->m_factor, factor) << "frame " << i;
        ASSERT_NEAR(X(mov), 100.0f * (1.0f - factor), 1e-4f);
    }
    Frames(120);
    EXPECT_NEAR(X(mov), 0.0f, 1e-3f);
    EXPECT_EQ(mov->GetTransform()->LocalPosition().y, 10.0f);
    EXPECT_TRUE(mov->GetGameObject()->ActiveSelf());
}

TEST_F(MovOnEnableTest, SetOutReversesSmoothlyAndHidesOnceNearlyOut) {
    MovOnEnable* mov = MakePanel(0.0f);
    mov->GetGameObject()->SetActive(true);
    Frames(6);
    const float before = X(mov);
    ASSERT_LT(before, 90.0f);
    mov->SetOut();
    Frames(1);
    EXPECT_LT(std::abs(X(mov) - before), 10.0f) << "no jump: the factor turns from where it is";
    float last = X(mov);
    int frames = 0;
    // The limit of 600 frames ends the loop if the panel does not hide; the check after the loop
    // then fails instead of the test hanging.
    while (mov->GetGameObject()->ActiveSelf() && frames < 600) {
        EXPECT_GE(mov->m_factor, 0.0f);
        Frames(1);
        ++frames;
        // The velocity carries over, so it coasts on briefly before turning: smooth, never a jump.
        EXPECT_LT(std::abs(X(mov) - last), 10.0f) << "frame " << frames;
        last = X(mov);
    }
    EXPECT_FALSE(mov->GetGameObject()->ActiveSelf());
    // At a factor of 0.01 the panel stands at 100 * 0.99 = 99, so it disappears within one unit of
    // the hidden offset.
    EXPECT_LE(mov->m_factor, 0.01f);
    EXPECT_GT(X(mov), 99.0f);
}

TEST_F(MovOnEnableTest, ActivateRestartsFromTheOffsetAndTheRestPositionIsCapturedOnce) {
    MovOnEnable* mov = MakePanel(0.0f);
    mov->GetGameObject()->SetActive(true);
    Frames(200);
    ASSERT_NEAR(X(mov), 0.0f, 1e-3f);
    // The object is already active here, so the call has to restart the motion itself. Taking the
    // rest position anew at the offset would make (100, 10, 0) the place it returns to.
    mov->Activate();
    EXPECT_EQ(X(mov), 100.0f);
    EXPECT_EQ(mov->m_desiredFactor, 1.0f);
    EXPECT_EQ(mov->m_factor, 0.0f);
    EXPECT_EQ(mov->m_orgPos, Vec3(0, 10, 0)) << "re-enabling half way out keeps the first rest position";

    mov->GetGameObject()->SetActive(false);
    mov->Activate();
    EXPECT_TRUE(mov->GetGameObject()->ActiveSelf()) << "an inactive object is shown";
}

TEST_F(MovOnEnableTest, AuthoredAsAKind) {
    // The kind must be registered before it can be made by name below.
    KR::RegisterFrameworkKinds();
    GameObject* panel = GameObject::Create("Panel");
    panel->SetActive(false);
    auto* mov = static_cast<MovOnEnable*>(engine::ComponentRegistry::Make("MovOnEnable", *panel));
    nlohmann::json fields = {{"m_delayTimer", 0.25}, {"m_speedFactor", 0.3}, {"m_offsetOut", {0, -400, 0}}};
    engine::FieldReader reader(fields, nullptr);
    engine::ComponentRegistry::ApplyFields("MovOnEnable", *mov, reader);
    ASSERT_TRUE(reader.Ok()) << reader.Errors().front();
    EXPECT_EQ(mov->m_offsetOut, Vec3(0, -400, 0));
    EXPECT_FLOAT_EQ(mov->m_speedFactor, 0.3f);
    EXPECT_EQ(engine::ComponentRegistry::TypeOf(*mov), "MovOnEnable");
}

// A panel anchored to the top edge of a canvas that is fitted to the screen only after the panel was
// built, as happens when a prefab loads before the first layout pass.
TEST_F(MovOnEnableTest, AnEdgeAnchoredPanelRestsAtItsEdgeAndKeepsToItAfterAResize) {
    using engine::Vec2;
    using engine::ui::RectTransform;
    GameObject* canvas = GameObject::Create("Canvas");
    auto* canvasRect = canvas->AddComponent<RectTransform>();
    // The panel is placed while the canvas is 100 units high. A rest position taken now in local
    // coordinates would be wrong once the canvas gets its real size.
    canvasRect->SetSizeDelta({100, 100});
    GameObject* panel = GameObject::Create("Panel");
    panel->SetActive(false);
    panel->GetTransform()->SetParent(canvas->GetTransform(), false);
    auto* rect = panel->AddComponent<RectTransform>();
    rect->Place({0.5f, 1.0f}, {0, -100}, {400, 80});
    auto* mov = panel->AddComponent<MovOnEnable>();
    mov->m_speedFactor = 0.1f;
    mov->m_offsetOut = {0, 300, 0};

    canvasRect->SetSizeDelta({720, 1280});
    panel->SetActive(true);
    // Rest is -100 from the top anchor, and the offset of 300 puts the start at 200.
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(0, 200)) << "starts hidden above its edge";
    Frames(120);
    EXPECT_NEAR(rect->AnchoredPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(rect->AnchoredPosition().y, -100.0f, 1e-2f);
    EXPECT_NEAR(panel->GetTransform()->LocalPosition().y, 640.0f - 100.0f, 1e-2f) << "100 below the top";

    // Local positions count from the canvas centre, so the top edge moves from 640 to 360 and the
    // panel must move from 540 to 260 while its anchored position stays at -100.
    canvasRect->SetSizeDelta({1280, 720});
    Frames(1);
    EXPECT_NEAR(panel->GetTransform()->LocalPosition().y, 360.0f - 100.0f, 1e-2f)
        << "still 100 below the top";
}
