// The spray stage: the gun follows the finger, spins the pot, paints what the ray hits on the
// sprayed object only, and everything stops on release and after the stage.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "framework/motion/Helper.h"
#include "game/level/LevelManager.h"
#include "game/stages/SprayController.h"
#include "platform/haptics/Haptics.h"
#include "tests/game/stages/StageFixture.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using Potwise::KRPaintTexOnTop;
using Potwise::SprayController;

// The scene is laid out so that results can be worked out by hand. The camera at z = -10 looks
// along +Z at a cube of side 2 around the origin, whose front face is therefore at z = -1. The gun
// starts at the origin, so the ray through it meets the middle of that face.
class SprayTest : public testsupport::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Fixes the pixel scale for the finger positions below: (360, 640) is the centre of the
        // screen.
        Screen::SetSize(720, 1280);
        GameObject* eye = GameObject::Create("Main Camera");
        eye->GetTransform()->SetPosition(Vec3(0, 0, -10));
        m_camera = eye->AddComponent<Camera>();
        m_camera->m_isMain = true;

        m_pot = GameObject::Create("Pot")->GetTransform();
        GameObject* final = m_pot->GetGameObject()->CreateChild("Pot_Final");
        auto mesh = Mesh::Cube(2.0f);
        final->AddComponent<MeshFilter>()->m_mesh = mesh;
        auto* collider = final->AddComponent<MeshCollider>();
        collider->SetMesh(std::make_shared<CollisionMesh>(*mesh));
        m_painter = final->AddComponent<KRPaintTexOnTop>();
        m_final = final;

        GameObject* gun = GameObject::Create("Gun");
        // The SprayGun sits on a child of the object the controller moves. The shake turns the
        // child and the tilt turns the parent, so the tests can read the two separately.
        m_gun = gun->CreateChild("Model")->AddComponent<SprayGun>();
        GameObject* spray = GameObject::Create("Spray");
        m_spray = spray->AddComponent<SprayController>();
        m_spray->m_paintGun = gun->GetTransform();
        m_spray->m_sprayGun = m_gun;
        m_spray->pinSpot = GameObject::Create("PinSpot")->GetTransform();
        m_spray->m_effect = stagetest::MakeEffect("SprayFx");
        m_spray->m_hitEffect = stagetest::MakeEffect("SplashFx");
        m_spray->m_splashTexture = std::make_shared<Texture2D>(8, 8, Color32{255, 255, 255, 255});
        // Lets the components start, so that the splash's size and alphas have been read from its
        // texture before a test looks at them.
        Frames(1);
    }
    // An event is only queued here; the frame that follows handles it. Every call therefore also
    // advances the clock by one frame, which matters where a test measures motion.
    static void Pointer(InputEvent::Type type, float x, float y) {
        Input::QueueEvent(InputEvent{type, 0, x, y});
        Frames(1);
    }
    Camera* m_camera = nullptr;
    Transform* m_pot = nullptr;
    GameObject* m_final = nullptr;
    KRPaintTexOnTop* m_painter = nullptr;
    SprayGun* m_gun = nullptr;
    SprayController* m_spray = nullptr;
};

TEST_F(SprayTest, TheGunFollowsTheFingerAndPaintsThePot) {
    EXPECT_EQ(m_spray->m_splashTexWidth, 8);
    ASSERT_EQ(m_spray->m_alphas.size(), 64u) << "taken from the splash's own alpha";
    EXPECT_FLOAT_EQ(m_spray->m_alphas[9], 1.0f);
    // The first argument is what spins, the second the one object that takes paint.
    m_spray->EnableSpray(m_pot, m_final);

    Pointer(InputEvent::Type::PointerDown, 360, 640);
    EXPECT_EQ(m_spray->m_paintGun->Position(), Vec3(0, 0, 0))
        << "the first held frame only records the finger";
    EXPECT_GT(m_painter->m_whiteCount, 0) << "the ray through the gun hits the pot's front";
    EXPECT_TRUE(m_spray->m_effect->IsPlaying());
    EXPECT_TRUE(m_spray->m_hitEffect->IsPlaying());
    EXPECT_NEAR(m_spray->m_hitEffect->GetTransform()->Position().z, -1.0f, 1e-3f) << "at the hit point";
    EXPECT_TRUE(m_gun->m_isSpraying);

    // The gun moves by the difference between two finger positions projected on the same plane,
    // not to the finger's own position, so the expected move is built from both points.
    const Vec3 from = Potwise::LevelManager::GetWorldPositionOnPlane(Vec3(360, 640, 0), 0.0f);
    const Vec3 to = Potwise::LevelManager::GetWorldPositionOnPlane(Vec3(432, 700, 0), 0.0f);
    const int before = m_painter->m_whiteCount;
    Pointer(InputEvent::Type::PointerMove, 432, 700);
    const Vec3 gun = m_spray->m_paintGun->Position();
    EXPECT_NEAR(gun.x, to.x - from.x, 1e-4f);
    EXPECT_NEAR(gun.y, to.y - from.y, 1e-4f);
    EXPECT_GT(m_painter->m_whiteCount, before) << "a new place on the pot";
    // Tilted: pitch from the height (at least 5.25), yaw against the sideways offset.
    const Vec3 tilt = m_spray->m_paintGun->LocalEulerAngles();
    // The height is clamped to 0.15..1 before it is multiplied by 35, so the pitch stays between
    // 5.25 and 35 degrees.
    EXPECT_NEAR(tilt.x, std::clamp(gun.y, 0.15f, 1.0f) * 35.0f, 1e-3f);
    // Euler angles read back as 0 to 360, so the negative yaw appears with 360 added: an offset of
    // 0.5 gives -15 degrees, read as 345.
    EXPECT_NEAR(tilt.y, 360.0f + std::clamp(gun.x, -1.0f, 1.0f) * -30.0f, 1e-3f);

    Pointer(InputEvent::Type::PointerUp, 432, 700);
    EXPECT_FALSE(m_spray->m_effect->IsPlaying());
    EXPECT_FALSE(m_spray->m_hitEffect->IsPlaying());
    EXPECT_FALSE(m_gun->m_isSpraying);
    Frames(1);
    EXPECT_FLOAT_EQ(m_gun->GetTransform()->LocalEulerAngles().x, 0.0f) << "no shake at rest";
    EXPECT_EQ(m_spray->m_paintGun->Position(), gun) << "the gun waits where it was";

    // A new touch elsewhere does not make the gun jump.
    Pointer(InputEvent::Type::PointerDown, 100, 100);
    // The finger came down far from where it was lifted, at (432, 700). The first held frame just
    // records the new position, so that distance never becomes a move.
    EXPECT_NEAR(glm::distance(m_spray->m_paintGun->Position(), gun), 0.0f, 1e-5f);
    // The controller has no target rule of its own to check here: its answer must agree with the
    // layer's for the same target.
    EXPECT_EQ(m_spray->IsFinished(before), m_painter->IsFinished(before));
}

TEST_F(SprayTest, TheGunsOffsetSpinsThePotUpToItsLimit) {
    m_spray->EnableSpray(m_pot, m_final);
    struct Case {
        float x;
        float degreesPerSecond;
    };
    // The pot turns 90 degrees per second for each unit of offset, up to an offset of 1.25: 0.5
    // gives 45 and 1.25 gives 112.5, while 2.0 would give 180 but stays at 112.5.
    const Case cases[] = {{0.5f, 45.0f}, {1.25f, 112.5f}, {2.0f, 112.5f}};
    for (const Case& c : cases) {
        m_pot->SetLocalEulerAngles(Vec3(0.0f));
        // The gun is placed before the press. The finger then stays still, so the offset remains
        // the same for the whole measurement.
        m_spray->m_paintGun->SetPosition(Vec3(c.x, 0, 0));
        Pointer(InputEvent::Type::PointerDown, 360, 640);
        // Read after the press, whose own frame may already have turned the pot. The 30 frames
        // that follow are half a second, so the first case turns 22.5 degrees and the others
        // 56.25, well short of wrapping at 360.
        const float start = m_pot->EulerAngles().y;
        Frames(30);
        EXPECT_NEAR(m_pot->EulerAngles().y - start, c.degreesPerSecond * 0.5f, 0.01f) << "gun at x = " << c.x;
        Pointer(InputEvent::Type::PointerUp, 360, 640);
    }
}

TEST_F(SprayTest, OnlyTheSprayedObjectTakesPaint) {
    m_spray->EnableSpray(m_pot, m_final);
    GameObject* blocker = GameObject::Create("Blocker");
    // A unit box here has its front face at z = -4.5, between the camera and the pot, so the ray
    // ends on it and the splash is expected at that depth.
    blocker->GetTransform()->SetPosition(Vec3(0, 0, -4));
    blocker->AddComponent<BoxCollider>();
    Pointer(InputEvent::Type::PointerDown, 360, 640);
    Frames(5);
    EXPECT_EQ(m_painter->m_whiteCount, 0);
    EXPECT_TRUE(m_spray->m_hitEffect->IsPlaying()) << "the splash plays on whatever the ray hits";
    EXPECT_NEAR(m_spray->m_hitEffect->GetTransform()->Position().z, -4.5f, 1e-3f);
}

TEST_F(SprayTest, AfterTheStageHeldFingersDoNothing) {
    m_spray->EnableSpray(m_pot, m_final);
    Pointer(InputEvent::Type::PointerDown, 360, 640);
    // The finger is still down at this point, so it is the end of the stage that must stop the
    // spray, not a release.
    m_spray->DisableSpray();
    EXPECT_FALSE(m_spray->m_paintGun->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(m_spray->pinSpot->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(m_spray->m_effect->IsPlaying()) << "the spray ends with the stage";
    EXPECT_FALSE(m_gun->m_isSpraying);
    const int painted = m_painter->m_whiteCount;
    // At an offset of 1 a running stage would spin the pot by 90 degrees per second and tilt the
    // gun, so the unchanged angles below show that updates really stopped. At the centre the pot
    // would stand still either way.
    m_spray->m_paintGun->SetPosition(Vec3(1, 0.5f, 0));
    const Vec3 tilt = m_spray->m_paintGun->LocalEulerAngles();
    Pointer(InputEvent::Type::PointerMove, 500, 900);
    Frames(10);
    EXPECT_EQ(m_painter->m_whiteCount, painted);
    EXPECT_FLOAT_EQ(m_pot->EulerAngles().y, 0.0f);
    EXPECT_EQ(m_spray->m_paintGun->LocalEulerAngles(), tilt);
}

TEST_F(SprayTest, TheGunShakesAndTicksWhileSpraying) {
    m_gun->EnableSpray();
    // Enabled twice on purpose: a repeated call must neither restart the ticks nor add more, and
    // the count below is that of a single spray.
    m_gun->EnableSpray();
    float widest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // A swing to the negative side reads back as about 356.5 degrees, so the angle is made
        // signed before its size is compared.
        widest = std::max(
            widest,
            std::fabs(Tesmoor::Helper::GetNormalizeAngle(m_gun->GetTransform()->LocalEulerAngles().x)));
    }
    // A tick at once, then one every 2/15 s: 8 in the first second.
    EXPECT_EQ(platform::Haptics::Count(platform::HapticPulse::Light), 8);
    // Frames only sample the swing and may miss its exact peak, hence the tolerance.
    EXPECT_NEAR(widest, 3.5f, 0.05f);
    m_gun->DisableSpray();
    Frames(1);
    EXPECT_FLOAT_EQ(m_gun->m_timer, 0.0f);
}
