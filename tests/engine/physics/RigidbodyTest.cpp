// Rigid bodies stepped by the engine's fixed step against static colliders.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using namespace physicstest;

class Rigidbodies : public enginetest::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The floor is 1 thick and centred at -0.5, so its top is at y = 0 and a body at rest sits
        // at half its own height.
        MakeBox("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    }
};

TEST_F(Rigidbodies, FallsAndComesToRestOnTheFloor) {
    MeshCollider* crate = MakeMesh("crate", CubeMesh(), true, Vec3(0, 3, 0));
    Rigidbody* body = crate->GetGameObject()->AddComponent<Rigidbody>();
    Transform* t = crate->GetTransform();

    Frames(30);  // half a second: about 1.2 m of free fall
    EXPECT_LT(t->Position().y, 2.0f);
    EXPECT_GT(t->Position().y, 1.5f);
    EXPECT_LT(body->Velocity().y, -3.0f);

    // The drop of 2.5 takes about 0.7 seconds, so these frames leave plenty of time for the crate
    // to settle.
    Frames(150);
    EXPECT_NEAR(t->Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(t->Position().x, 0.0f, 0.01f);
    EXPECT_LT(glm::length(body->Velocity()), 0.05f);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_GT(std::abs(t->Rotation().w), 0.9999f);  // landed flat, not tipped
    // A ray now finds the crate on the floor (its hull carries Bullet's 0.04 margin on each side).
    RaycastHit hit = Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0));
    EXPECT_EQ(hit.collider, crate);
    // The margin below lifts the crate by 0.04 and the one above raises its top by another 0.04,
    // so the ray travels 5 - 1.08 = 3.92.
    EXPECT_NEAR(hit.distance, 5.0f - 1.0f - 2 * 0.04f, 0.02f);
}

TEST_F(Rigidbodies, FollowsOnlyWhileMovingUnderTheSimulation) {
    SphereCollider* ball = GameObject::Create("ball")->AddComponent<SphereCollider>();
    ball->GetTransform()->SetPosition(Vec3(3, 2, 0));
    Rigidbody* body = ball->GetGameObject()->AddComponent<Rigidbody>();

    // Gravity off, kinematic and disabled are tried in turn, each undone as the next takes over,
    // and each must hold the ball at 2 by itself. Once all are lifted it falls and rests at its
    // radius, 0.5.
    body->useGravity = false;
    Frames(20);
    EXPECT_FLOAT_EQ(ball->GetTransform()->Position().y, 2.0f);

    body->useGravity = true;
    body->isKinematic = true;
    Frames(20);
    EXPECT_FLOAT_EQ(ball->GetTransform()->Position().y, 2.0f);

    body->isKinematic = false;
    body->SetEnabled(false);
    Frames(20);
    EXPECT_FLOAT_EQ(ball->GetTransform()->Position().y, 2.0f);

    body->SetEnabled(true);
    Frames(120);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.05f);

    // Moving the transform from code places the body there.
    ball->GetTransform()->SetPosition(Vec3(-3, 4, 0));
    // One frame of gravity from rest moves the ball only a few millimetres, so a height above 3.9
    // shows that it started again from the new place without its old motion.
    Frames(1);
    EXPECT_NEAR(ball->GetTransform()->Position().x, -3.0f, 1e-3f);
    EXPECT_GT(ball->GetTransform()->Position().y, 3.9f);
}

TEST_F(Rigidbodies, ExactTriangleMeshStaysStillUnderARigidbody) {
    // The capture is opened before the body is added so that it catches the warning whenever it is
    // raised. A falling shell would drop about 1.2 in these 30 frames.
    LogCapture log;
    MeshCollider* shell = MakeMesh("shell", CubeMesh(), false, Vec3(0, 3, 0));
    shell->GetGameObject()->AddComponent<Rigidbody>();
    Frames(30);
    EXPECT_FLOAT_EQ(shell->GetTransform()->Position().y, 3.0f);
    EXPECT_TRUE(log.Contains("cannot move the exact triangle mesh of \"shell\""));
}
