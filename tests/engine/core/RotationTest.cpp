/*
 * Checks the rotation helpers against hand-worked angles and vectors, then checks that object
 * transforms keep to the same conventions under a parent. The plain rotation tests are pure maths,
 * while the transform test runs in the engine fixture because it creates objects. Results are
 * compared per component with a small tolerance.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/MathTypes.h"
#include "engine/object/Transform.h"
#include "tests/engine/core/CoreFixture.h"

using namespace engine;

namespace {

// The tolerance is absolute and knows nothing of wrapping: an angle read as 359.9999 where 0 is
// expected fails, though the two turns are nearly the same.
void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Rotation, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vec3 set;
        Vec3 read;
    };
    // Negative and over-full turns wrap into range: -4.5 + 360 = 355.5 and 370 - 360 = 10. No case
    // tilts about X by more than 80 degrees, because at 90 and beyond another triple can describe
    // the same rotation and the read need not match the set.
    const Case cases[] = {
        {{0, 0, -4.5f}, {0, 0, 355.5f}},    {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}}, {{0, 370, 0}, {0, 10, 0}},
        {{45, 180, 90}, {45, 180, 90}},     {{0, 0, 0}, {0, 0, 0}},
        {{80, 250, 15}, {80, 250, 15}},     {{359.5f, 0.5f, 0}, {359.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.set.x << "," << c.set.y << "," << c.set.z);
        ExpectVec(rotation::ToEuler(rotation::FromEuler(c.set)), c.read);
    }
}

TEST(Rotation, EulerOrderIsZThenXThenYAboutFixedAxes) {
    Vec3 e(30, 50, 70);
    // A quaternion product applies its right-hand factor first, so the Z turn written last is the
    // first to act.
    Quat expected = rotation::AngleAxis(e.y, {0, 1, 0}) * rotation::AngleAxis(e.x, {1, 0, 0}) *
                    rotation::AngleAxis(e.z, {0, 0, 1});
    Quat q = rotation::FromEuler(e);
    // A quaternion and its negative are the same rotation, so a dot product of 1 or -1 counts as a
    // match.
    EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-6f);
    // Left-handed: a quarter turn about +Y takes forward (+Z) to right (+X); about +X takes it down.
    ExpectVec(rotation::FromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
    ExpectVec(rotation::FromEuler({90, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0});
}

TEST(Rotation, LookRotationPointsForwardAlongTheDirection) {
    Vec3 dir = glm::normalize(Vec3(1, 2, 3));
    Quat q = rotation::LookRotation(dir, {0, 1, 0});
    ExpectVec(q * Vec3(0, 0, 1), dir);
    // The up hint only settles the roll about the direction; a positive Y here means the result is
    // not upside down.
    EXPECT_GT((q * Vec3(0, 1, 0)).y, 0.0f);
    // Straight up still gives a valid rotation.
    ExpectVec(rotation::LookRotation({0, 1, 0}, {0, 1, 0}) * Vec3(0, 0, 1), {0, 1, 0});
}

class TransformTest : public enginetest::CoreTest {};

TEST_F(TransformTest, WorldPoseFollowsParentAndReparentingKeepsWhatIsAsked) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    parent->GetTransform()->SetPosition({1, 2, 3});
    parent->GetTransform()->SetEulerAngles({0, 90, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    child->GetTransform()->SetPosition({0, 0, 1});

    // Keeping the world pose means the local one must absorb the parent's: with a parent scale of
    // 2, a lossy scale of 1 needs a local scale of 0.5.
    child->GetTransform()->SetParent(parent->GetTransform(), true);
    ExpectVec(child->GetTransform()->Position(), {0, 0, 1});
    ExpectVec(child->GetTransform()->LossyScale(), {1, 1, 1});

    // With false the local values are carried over as they are, so the child's local pose is then
    // set by hand to give the second attachment known inputs.
    child->GetTransform()->SetParent(nullptr, false);
    child->GetTransform()->SetLocalPosition({0, 0, 1});
    child->GetTransform()->SetLocalRotation(Quat(1, 0, 0, 0));
    child->GetTransform()->SetLocalScale({1, 1, 1});
    child->GetTransform()->SetParent(parent->GetTransform(), false);
    // Local (0,0,1) under a parent turned 90 about Y and scaled 2: two units to the right of it.
    ExpectVec(child->GetTransform()->Position(), {3, 2, 3});
    ExpectVec(child->GetTransform()->Forward(), {1, 0, 0});
    ExpectVec(child->GetTransform()->InverseTransformPoint({3, 2, 3}), {0, 0, 0});
    // The inverse undoes the steps backwards: (3,2,3) - (1,2,3) = (2,0,0), turned back to (0,0,2),
    // then halved to (0,0,1).
    ExpectVec(parent->GetTransform()->InverseTransformPoint({3, 2, 3}), {0, 0, 1});

    // The local rotation was identity, so the local angle is the new spin alone, -4.5 read as
    // 355.5, without the parent's 90 about Y.
    child->GetTransform()->Rotate({0, 0, 1}, -4.5f, Space::Self);
    EXPECT_NEAR(child->GetTransform()->LocalEulerAngles().z, 355.5f, 1e-3f);
    EXPECT_EQ(parent->GetTransform()->Find("child"), child->GetTransform());
}
