// A shard's own motion and feedback: gliding back, the snap flash, the pick pulse.

#include <gtest/gtest.h>

#include <memory>

#include <glm/geometric.hpp>

#include "engine/render/Material.h"
#include "game/level/LevelManager.h"
#include "game/pottery/ObjectPart.h"
#include "platform/haptics/Haptics.h"
#include "tests/game/pottery/PotteryFixture.h"

using namespace engine;
using Potwise::ObjectPart;

class ObjectPartTest : public potterytest::LevelPotTest {};

TEST_F(ObjectPartTest, AReleasedShardGlidesBackToItsPlace) {
    Load("Level1");
    m_loose->SetUpGroup(0);
    ObjectPart* part = m_loose->GetPartByIndex(1);
    Transform* t = part->GetTransform();
    const Vec3 home = part->m_data.Pos;
    const Vec3 turn = part->m_data.Rot;
    // The shard starts about 1.44 units from home, the length of (1.2, 0.8), and 40 degrees out of
    // its turn. After one frame the distance must lie between 0.1 and that length, which rules out
    // both standing still and jumping home.
    t->SetLocalPosition(home + Vec3(1.2f, 0.8f, 0.0f));
    t->SetLocalEulerAngles(turn + Vec3(0, 0, 40.0f));
    Frames(1);
    const float firstStep = glm::distance(t->LocalPosition(), home);
    EXPECT_LT(firstStep, glm::length(Vec3(1.2f, 0.8f, 0))) << "moving toward its place";
    EXPECT_GT(firstStep, 0.1f) << "not there at once";
    Frames(20);
    EXPECT_LT(glm::distance(t->LocalPosition(), home), 1e-3f);
    const Vec3 e = t->LocalEulerAngles();
    EXPECT_NEAR(e.z, turn.z, 0.05f);
    EXPECT_NEAR(glm::distance(t->LocalScale(), part->m_data.Scale), 0.0f, 1e-5f);
}

TEST_F(ObjectPartTest, APlacedShardFlashesBrightAndFadesBackExactly) {
    Load("Level1");
    ObjectPart* place = m_pot->GetPartByIndex(0);
    const Vec4 clay(0.8f, 0.5f, 0.2f, 1.0f);
    // The colour goes on before SetUp, and both the flash and the final colour are measured
    // against it.
    place->Renderer()->GetMaterial()->SetColor(clay);
    place->SetUp(m_pot);
    place->Show(HoldAtPlace(0));
    const Vec4 flash = place->Renderer()->GetMaterial()->Color();
    // The flash is the clay colour times 1.35, cut off at 1: red 0.8 would give 1.08 and becomes
    // 1, green 0.5 gives 0.675, blue 0.2 gives 0.27.
    EXPECT_FLOAT_EQ(flash.r, 1.0f);
    EXPECT_FLOAT_EQ(flash.g, 0.675f);
    EXPECT_FLOAT_EQ(flash.b, 0.27f);
    EXPECT_FLOAT_EQ(flash.a, 1.0f);
    Frames(3);
    const Vec4 fading = place->Renderer()->GetMaterial()->Color();
    EXPECT_LT(fading.g, flash.g);
    EXPECT_GT(fading.g, clay.g);
    // The comparison that follows is exact, so the fade has to end on the original colour itself
    // and not merely come close to it.
    Frames(120);
    EXPECT_EQ(place->Renderer()->GetMaterial()->Color(), clay) << "exactly the clay colour again";
    EXPECT_EQ(place->GetTransform()->LocalPosition(), place->m_data.Pos) << "it stands at its place";
}

TEST_F(ObjectPartTest, SelectingGivesOnePulseAndDraggingNeedsAShownShard) {
    Load("Level1");
    m_loose->SetUpGroup(0);
    ObjectPart* part = m_loose->GetPartByIndex(0);
    part->SetSelecting(true);
    // Selecting a shard that is already selected must not pulse again, so the count stays at 1.
    part->SetSelecting(true);
    EXPECT_EQ(platform::Haptics::Count(platform::HapticPulse::Selection), 1);
    EXPECT_EQ(m_loose->GetSelectingPart(), part);
    part->SetDrag(true, m_pot->GetPartByIndex(0));
    EXPECT_EQ(m_loose->GetDraggingPart(), part);
    // Neither SetDrag nor SetSelecting is called with false here: hiding the object alone makes
    // both getters return null.
    part->GetGameObject()->SetActive(false);
    EXPECT_EQ(m_loose->GetDraggingPart(), nullptr) << "a hidden shard is not dragged";
    EXPECT_EQ(m_loose->GetSelectingPart(), nullptr);
}

TEST(ObjectPartScale, SetToGlobalGivesTheWorldScaleAsked) {
    // This test has no fixture, so it resets the engine itself, before and after, to leave no
    // objects to other tests.
    Engine::Reset(1);
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetLocalScale(Vec3(2.0f, 0.5f, 4.0f));
    GameObject* child = parent->CreateChild("Child");
    child->GetTransform()->SetLocalScale(Vec3(9.0f));
    // The parent's scale has to be divided out per axis: 0.8 / 2 = 0.4, 0.8 / 0.5 = 1.6 and 0.8 /
    // 4 = 0.2. The child's earlier scale of 9 must leave no trace.
    ObjectPart::SetToGlobal(*child->GetTransform(), Vec3(0.8f));
    const Vec3 s = child->GetTransform()->LossyScale();
    EXPECT_NEAR(s.x, 0.8f, 1e-6f);
    EXPECT_NEAR(s.y, 0.8f, 1e-6f);
    EXPECT_NEAR(s.z, 0.8f, 1e-6f);
    Engine::Reset(1);
}

TEST_F(ObjectPartTest, ADraggedShardHoversOverThePointerTurnedLikeItsPlace) {
    Load("Level1");
    m_loose->SetUpGroup(0);
    // The level's pointer marker, as the level state machine keeps it.
    auto level = std::make_unique<Potwise::LevelManager>();
    level->m_mouseMarker = GameObject::Create("Mouse")->GetTransform();
    Potwise::LevelManager::I = level.get();

    ObjectPart* part = m_loose->GetPartByIndex(2);
    ObjectPart* place = m_pot->GetPartByIndex(2);
    const Vec3 c = place->GetTransform()->Position();
    const Vec3 m = c + Vec3(0.4f, 1.5f, -1.0f);
    level->m_mouseMarker->SetPosition(m);
    part->SetDrag(true, place);
    Frames(30);
    // Cleared before the level object goes out of scope, so the static pointer does not outlive
    // it. No frame runs after this, so the dragged shard does not need the level again.
    Potwise::LevelManager::I = nullptr;

    const Vec3 p = part->GetTransform()->Position();
    EXPECT_NEAR(p.x, m.x, 1e-3f);
    EXPECT_NEAR(p.z, c.z, 1e-3f) << "in the depth plane of its place";
    EXPECT_NEAR(p.y, m.y + part->GetBottomOffset().y + 0.25f, 1e-3f) << "half the lift 1.5 above the place";
    const Vec3 e = part->GetTransform()->EulerAngles();
    // The marker is 0.4 to the right of the place, which gives a roll of -18 degrees. Euler angles
    // read from 0 to 360, so that shows as 342.
    EXPECT_NEAR(e.z, 360.0f - 0.4f * 45.0f, 1e-2f) << "rolled 45 degrees per unit to the side";
    // World scales are compared because the two shards hang under different parents, where equal
    // local scales need not look the same size.
    EXPECT_NEAR(glm::distance(part->GetTransform()->LossyScale(), place->GetTransform()->LossyScale()), 0.0f,
                1e-4f);
}
