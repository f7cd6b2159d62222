// The kiln and the finished pot's firing: heat, speed, colour, finishing and over-firing.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "game/pottery/ObjectFinal.h"
#include "game/stages/FiringController.h"
#include "tests/game/pottery/PotteryFixture.h"
#include "tests/game/stages/StageFixture.h"

using namespace engine;
using Potwise::FiringController;
using Potwise::ObjectFinal;

// Sets up a kiln with its effect, light and firing colour, but no pot: a test that needs one calls
// Load and then sets m_final, which Hold dereferences.
class FiringTest : public potterytest::LevelPotTest {
  protected:
    void SetUp() override {
        LevelPotTest::SetUp();
        GameObject* kiln = GameObject::Create("Kiln");
        m_kiln = kiln->AddComponent<FiringController>();
        m_kiln->m_fireEffect = stagetest::MakeEffect("Fire");
        m_kiln->m_light = kiln->AddComponent<Light>();
        m_kiln->m_firingColor = Vec4(0.85f, 0.35f, 0.2f, 1.0f);
    }
    // One frame of the finger held in the kiln, as the level runs it.
    void Hold() {
        // The kiln comes first so that the pot is fired at the kiln's current speed factor; the
        // frame that follows lets the heat climb, so the next Hold fires a little faster.
        m_kiln->OnFiring();
        m_final->OnFiring(m_kiln->m_firingColor, m_kiln->GetSpeedFactor());
        Frames(1);
    }
    FiringController* m_kiln = nullptr;
    ObjectFinal* m_final = nullptr;
};

TEST_F(FiringTest, HoldingFiresThePotFromClayToTheFiredColour) {
    Load("Level1");
    m_final = m_pot->m_finalObject;
    m_pot->ShowFiringObject();
    const Vec4 clay = m_pot->m_parts[0]->m_mainColor;
    // One update brings the kiln to its resting heat, where the speed factor is 1, so the first
    // firing step below is 1.15 / 60, about 0.019.
    Frames(1);
    EXPECT_FLOAT_EQ(m_kiln->GetSpeedFactor(), 1.0f) << "a cold kiln";
    m_kiln->OnFiring();
    m_final->OnFiring(m_kiln->m_firingColor, m_kiln->GetSpeedFactor());
    const Vec4 first = m_final->GetMeshRenderer()->GetMaterial()->Color();
    EXPECT_NEAR(first.r, clay.r, 0.02f) << "firing starts from the clay the player sees";
    EXPECT_NEAR(m_final->m_firingFactor, 1.15f / 60.0f, 1e-5f);
    // The fired object draws with the material instance of the pot's first part, so its colour
    // carries on from that part's clay.
    EXPECT_EQ(m_final->GetMeshRenderer()->SharedMaterial(), m_pot->m_parts[0]->Renderer()->GetMaterial());

    // The count starts at 1 for the firing step made by hand above, and the limit of 600 ends the
    // loop if the pot never finishes.
    int frames = 1;
    while (!m_final->IsFiringFinished() && frames < 600) {
        Hold();
        ++frames;
    }
    // 1.15 per second cold, up to 1.725 hot: between 0.58 and 0.87 s.
    EXPECT_GT(frames, 35);
    // At 60 frames a second, 1 / 1.725 s is 34.8 frames and 1 / 1.15 s is 52.2, which gives the
    // limits of 35 and 53.
    EXPECT_LT(frames, 53);
    // The last step can carry the firing factor past 1 by up to 1.725 / 60, about 0.029, yet the
    // score and the colour must stop exactly at their end values.
    EXPECT_FLOAT_EQ(m_final->GetPerfectage(), 1.0f);
    const Vec4 done = m_final->GetMeshRenderer()->GetMaterial()->Color();
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(done[c], m_kiln->m_firingColor[c], 1e-6f) << "channel " << c;
    EXPECT_FLOAT_EQ(m_final->GetVibrateFactor(), 0.0f);
    EXPECT_FALSE(m_final->ShouldDeath());

    // Held on: the shake starts past 1.2 and the pot breaks at 2.25, at 0.6 of the full shake.
    while (!m_final->ShouldDeath() && frames < 600) {
        // The factor is read before each Hold, so every step up to and including 1.2 is checked
        // for stillness.
        if (m_final->m_firingFactor <= 1.2f) {
            EXPECT_FLOAT_EQ(m_final->GetVibrateFactor(), 0.0f);
        }
        Hold();
        ++frames;
    }
    EXPECT_TRUE(m_final->ShouldDeath());
    // The breaking step may also land up to about 0.029 past 2.25, so the shake is compared with a
    // margin.
    EXPECT_NEAR(m_final->GetVibrateFactor(), 0.6f, 0.02f);
}

TEST_F(FiringTest, HeatClimbsWhileBurningAndTheLightStaysInItsBand) {
    Frames(1);
    EXPECT_FLOAT_EQ(m_kiln->m_lightIntensity, 2.0f) << "kept at 2 or more once updated";
    // One call is enough to keep the kiln burning: the loop below only steps frames, and the heat
    // climbs until StopFiring.
    m_kiln->OnFiring();
    EXPECT_TRUE(m_kiln->m_fireEffect->IsPlaying());
    float lowest = 100.0f, highest = 0.0f;
    int frames = 0;
    while (m_kiln->m_lightIntensity < 15.0f && frames < 200) {
        Frames(1);
        ++frames;
        // m_lightIntensity is the heat and m_light->m_intensity is what the lamp shows. The
        // extremes of the lamp are gathered over both the heating and the cooling loop.
        lowest = std::min(lowest, m_kiln->m_light->m_intensity);
        highest = std::max(highest, m_kiln->m_light->m_intensity);
    }
    // Heating gains 15 a second, or 0.25 a frame, so 13 units take 52 frames; cooling loses 10 a
    // second and takes 78.
    EXPECT_NEAR(frames, 13.0f / 15.0f * 60.0f, 1.5f) << "2 to 15 in 13/15 s";
    EXPECT_FLOAT_EQ(m_kiln->GetSpeedFactor(), 1.5f);
    m_kiln->StopFiring();
    EXPECT_FALSE(m_kiln->m_fireEffect->IsPlaying());
    frames = 0;
    while (m_kiln->m_lightIntensity > 2.0f && frames < 200) {
        Frames(1);
        ++frames;
        lowest = std::min(lowest, m_kiln->m_light->m_intensity);
        highest = std::max(highest, m_kiln->m_light->m_intensity);
    }
    EXPECT_NEAR(frames, 1.3f * 60.0f, 1.5f) << "back to 2 in 1.3 s";
    // The lamp may stray a little outside the heat's own 2 to 15, but only within 1.3 to 17.
    EXPECT_GE(lowest, 1.3f);
    EXPECT_LE(highest, 17.0f);
    EXPECT_GT(highest - lowest, 10.0f) << "the light follows the heat";
}

TEST_F(FiringTest, SprayingTakesOverTheFiredColourAndTheFinishedTexture) {
    Load("Level1");
    m_final = m_pot->m_finalObject;
    ASSERT_NE(m_final->m_sprayMat, nullptr);
    EXPECT_EQ(m_final->m_sprayMat->GetShader()->Name(), "Potwise/Spray");
    EXPECT_EQ(m_final->m_sprayMat->GetTexture("_UnderTex"), m_final->GetTex());
    ASSERT_NE(m_final->GetTex(), nullptr);
    m_pot->ShowFiringObject();
    const Vec4 fired(0.7f, 0.3f, 0.25f, 1.0f);
    // Colours the pot directly instead of running the kiln, so the check after ShowSprayObject
    // shows that the spray material takes over whatever colour the pot had.
    m_final->GetMeshRenderer()->GetMaterial()->SetColor(fired);
    m_pot->ShowSprayObject();
    Material* drawn = m_final->GetMeshRenderer()->DrawnMaterial();
    EXPECT_EQ(drawn->GetShader()->Name(), "Potwise/Spray");
    EXPECT_EQ(drawn->Color(), fired);
    EXPECT_EQ(drawn->GetTexture("_UnderTex"), m_final->GetTex());
    m_final->EnableFinal();
    EXPECT_EQ(m_final->GetMeshRenderer()->SharedMaterial(), m_final->m_finalMat);
}
