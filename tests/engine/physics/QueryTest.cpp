// Ray casts, sphere casts, penetration and bounds against colliders in a real Bullet world.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using namespace physicstest;

class Queries : public enginetest::CoreTest {};

// The ray runs along the middle of facet 5, so it meets that flat facet head on and each field of
// the hit can be worked out by hand. The cylinder is moved, scaled and turned first, and the aim
// is built in local space, so the hit only comes out right if the query applies the whole
// transform.
TEST_F(Queries, RayOntoCylinderSideReportsTriangleAndTextureCoordinate) {
    const int segments = 16;
    MeshCollider* cylinder = MakeMesh("cylinder", CylinderSide(segments), false, Vec3(3, 1, 2));
    Transform* t = cylinder->GetTransform();
    t->SetLocalScale(Vec3(2.0f));
    t->SetEulerAngles(Vec3(0, 30, 0));
    // Aim at the middle of facet 5, a quarter of the way up, from outside, toward the axis.
    float a = 2.0f * float(M_PI) * 5.5f / segments;
    Vec3 localOrigin(5.0f * std::cos(a), -0.5f, 5.0f * std::sin(a));
    Vec3 origin = t->TransformPoint(localOrigin);
    Vec3 direction = t->TransformDirection(Vec3(-std::cos(a), 0, -std::sin(a)));

    RaycastHit hit = Physics::Raycast(origin, direction);
    ASSERT_TRUE(hit.Hit());
    EXPECT_EQ(hit.collider, cylinder);
    // CylinderSide adds two triangles per facet in order, so facet 5 owns triangles 10 and 11, and
    // halving either gives 5.
    EXPECT_EQ(hit.triangleIndex / 2, 5);
    EXPECT_NEAR(hit.textureCoord.x, 5.5f / segments, 1e-4f);
    // The local height -0.5 gives v = (-0.5 + 1) / 2 = 0.25.
    EXPECT_NEAR(hit.textureCoord.y, 0.25f, 1e-4f);
    // A facet's middle lies nearer the axis than its corners, at cos(π/16) = 0.981 rather than 1.
    // The local gap is 5 - 0.981 = 4.019, and the scale of 2 makes it 8.038 in world units.
    EXPECT_NEAR(hit.distance, 2.0f * (5.0f - std::cos(float(M_PI) / segments)), 1e-3f);
    EXPECT_NEAR(glm::dot(hit.normal, -direction), 1.0f, 1e-3f);
}

// The render mesh is converted to a CollisionMesh, and the hit must read back the texture
// coordinates the renderer would use. At height 0.3 on a wall from -0.5 to 0.5, v is 0.3 + 0.5 =
// 0.8.
TEST_F(Queries, RenderMeshBecomesAnExactCollider) {
    // The render cylinder's u starts facing -Z and grows toward +X; v runs from bottom to top.
    auto cylinder = Mesh::Cylinder(0.5f, 1.0f, 32);
    MeshCollider* c = MakeMesh("cylinder", std::make_shared<CollisionMesh>(*cylinder), false, Vec3(0.0f));
    float a = 2.0f * float(M_PI) * 5.5f / 32.0f;
    Vec3 out(std::sin(a), 0.0f, -std::cos(a));
    RaycastHit hit = Physics::Raycast(out * 3.0f + Vec3(0, 0.3f, 0), -out);
    ASSERT_EQ(hit.collider, c);
    EXPECT_NEAR(hit.textureCoord.x, 5.5f / 32.0f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 0.8f, 1e-4f);
    // The caps are triangles too: straight down onto the top.
    EXPECT_NEAR(Physics::Raycast(Vec3(0.1f, 2, 0), Vec3(0, -1, 0)).distance, 1.5f, 1e-4f);
}

TEST_F(Queries, MissesReportInfiniteDistanceAndNoCollider) {
    MakeBox("box", Vec3(0, 0, 5));
    struct Case {
        const char* what;
        Vec3 direction;
        float maxDistance;
    };
    // The box's front face is at z = 4.5, so a reach of 4 stops short of it. A zero direction has
    // no length to normalise and must come back as an ordinary miss.
    for (const Case& c :
         {Case{"away from the box", Vec3(0, 0, -1), Physics::kInfinity},
          Case{"too short", Vec3(0, 0, 1), 4.0f}, Case{"zero direction", Vec3(0.0f), 10.0f}}) {
        RaycastHit hit = Physics::Raycast(Vec3(0.0f), c.direction, c.maxDistance);
        EXPECT_FALSE(hit.Hit()) << c.what;
        // An infinite distance lets a caller compare distances without checking for a hit first,
        // since a miss is then further than a real hit. The index is -1 because 0 is a valid
        // triangle.
        EXPECT_TRUE(std::isinf(hit.distance)) << c.what;
        EXPECT_EQ(hit.triangleIndex, -1) << c.what;
    }
}

// The far box is made first, so creation order cannot pass for nearness.
class TwoBoxes : public Queries {
  protected:
    // The near box spans x from -0.3 to 0.7 with its front at z = 2.5, and the far one spans x
    // from -0.5 to 0.5 with its front at z = 5.5. A ray along +Z from the origin crosses both.
    // Only the near box is put on layer 3, which the mask cases rely on.
    void SetUp() override {
        Queries::SetUp();
        far = MakeBox("far", Vec3(0, 0, 6));
        near = MakeBox("near", Vec3(0.2f, 0, 3));
        near->GetGameObject()->SetLayer(3);
    }
    BoxCollider* far = nullptr;
    BoxCollider* near = nullptr;
};

TEST_F(TwoBoxes, SphereCastReturnsTheNearerObject) {
    RaycastHit hit = Physics::SphereCast(Vec3(0.0f), 0.25f, Vec3(0, 0, 1));
    ASSERT_EQ(hit.collider, near);
    // The distance is how far the sphere's centre travels, not where the surfaces touch: the face
    // at 2.5 less the radius 0.25 gives 2.25. The hit point below is on the box itself, at z =
    // 2.5.
    EXPECT_NEAR(hit.distance, 3.0f - 0.5f - 0.25f, 0.01f);
    EXPECT_NEAR(hit.point.z, 2.5f, 0.01f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // A sphere too thin to reach past the near box's edge still finds it, a ray beside it does not.
    EXPECT_EQ(Physics::SphereCast(Vec3(-0.45f, 0, 0), 0.2f, Vec3(0, 0, 1)).collider, near);
    // The near box begins at x = -0.3. A sphere of radius 0.2 at x = -0.45 reaches to -0.25 and
    // overlaps it by 0.05, while the bare ray passes 0.15 beside it and goes on to the far box,
    // which begins at -0.5.
    EXPECT_EQ(Physics::Raycast(Vec3(-0.45f, 0, 0), Vec3(0, 0, 1)).collider, far);
}

TEST_F(TwoBoxes, LayersDisabledAndInactiveCollidersAreIgnored) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool nearExpected;
        // Bit n admits layer n, so 1u << 3 lets in only the near box and its complement only the
        // far one.
        uint32_t mask;
    };
    // The cases run in order on the same two boxes and their changes pile up: the collider is
    // still disabled when its object is made inactive, so the last case has to undo both.
    // Reordering them or adding one in between changes what the later ones start from.
    const Case cases[] = {
        {"everything", [] {}, true, Physics::kAllLayers},
        {"mask without layer 3", [] {}, false, ~(1u << 3)},
        {"mask of layer 3 only", [] {}, true, 1u << 3},
        {"near collider disabled", [this] { near->SetEnabled(false); }, false, Physics::kAllLayers},
        {"near object inactive", [this] { near->GetGameObject()->SetActive(false); }, false,
         Physics::kAllLayers},
        {"near enabled again",
         [this] {
             near->GetGameObject()->SetActive(true);
             near->SetEnabled(true);
         },
         true, Physics::kAllLayers},
    };
    for (const Case& c : cases) {
        c.change();
        BoxCollider* expected = c.nearExpected ? near : far;
        // The ray and the thin sphere must agree in each case, as both kinds of query have to
        // apply the same filtering.
        EXPECT_EQ(Physics::Raycast(Vec3(0.0f), Vec3(0, 0, 1), Physics::kInfinity, c.mask).collider, expected)
            << c.what;
        EXPECT_EQ(Physics::SphereCast(Vec3(0.0f), 0.1f, Vec3(0, 0, 1), Physics::kInfinity, c.mask).collider,
                  expected)
            << c.what;
    }
}

// No frame is stepped between the moves and the queries, so a query has to pick up changed
// transforms by itself. The first move puts the front face at 1.5 - 0.5 = 1.0, and doubling the
// depth puts it at 1.5 - 1.0 = 0.5.
TEST_F(TwoBoxes, QueriesSeeTransformsMovedEarlierInTheFrame) {
    near->GetTransform()->SetPosition(Vec3(0, 0, 1.5f));
    EXPECT_NEAR(Physics::Raycast(Vec3(0.0f), Vec3(0, 0, 1)).distance, 1.0f, 1e-3f);
    // Scale counts too: a box twice as deep reaches 0.5 nearer.
    near->GetTransform()->SetLocalScale(Vec3(1, 1, 2));
    EXPECT_NEAR(Physics::Raycast(Vec3(0.0f), Vec3(0, 0, 1)).distance, 0.5f, 1e-3f);
    // Moving a parent moves the collider with it.
    GameObject* parent = GameObject::Create("parent");
    // The box is attached before the parent moves, so the parent's shift of 10 carries it from x =
    // 0 to x = 10 and leaves the first ray a free path to the far box.
    near->GetTransform()->SetParent(parent->GetTransform());
    parent->GetTransform()->SetPosition(Vec3(10, 0, 0));
    EXPECT_EQ(Physics::Raycast(Vec3(0.0f), Vec3(0, 0, 1)).collider, far);
    EXPECT_EQ(Physics::Raycast(Vec3(10, 0, 0), Vec3(0, 0, 1)).collider, near);
}

// The two objects are parked 100 apart, so an overlap can only come from the poses passed in, not
// from their transforms.
TEST_F(Queries, PenetrationOfHullsAtGivenPoses) {
    MeshCollider* a = MakeMesh("a", CubeMesh(), true, Vec3(0, 50, 0));
    MeshCollider* b = MakeMesh("b", CubeMesh(), true, Vec3(0, -50, 0));
    const Quat identity(1, 0, 0, 0);

    // With half sizes of 0.5, a ends at x = 0.5 and b begins at 0.8 - 0.5 = 0.3, which makes the
    // true overlap 0.2. The hull margins can only add to it.
    Penetration overlap =
        Physics::ComputePenetration(*a, Vec3(0.0f), identity, *b, Vec3(0.8f, 0, 0), identity);
    ASSERT_TRUE(overlap.overlapping);
    EXPECT_LT(overlap.direction.x, -0.99f);  // a moves away from b
    EXPECT_GT(overlap.distance, 0.2f);
    EXPECT_LT(overlap.distance, 0.2f + 0.1f);  // both margins at most

    // The direction is the way the first argument has to move to get free, so swapping the
    // arguments flips its sign.
    Penetration reversed =
        Physics::ComputePenetration(*b, Vec3(0.8f, 0, 0), identity, *a, Vec3(0.0f), identity);
    ASSERT_TRUE(reversed.overlapping);
    EXPECT_GT(reversed.direction.x, 0.99f);

    // At 1.1 the faces are 0.1 apart, more than the two hull margins of 0.04 together, so the
    // margins alone do not count as contact.
    EXPECT_FALSE(Physics::ComputePenetration(*a, Vec3(0.0f), identity, *b, Vec3(1.1f, 0, 0), identity));
    // Turned 45° about Y, a's corner reaches 0.707 out: it touches b at 1.1 but not at 1.3.
    Quat turned = rotation::FromEuler(Vec3(0, 45, 0));
    // The face of b is at 1.1 - 0.5 = 0.6, inside the corner's reach of 0.707. At 1.3 it is at
    // 0.8, which leaves a gap of 0.093, again wider than both margins.
    EXPECT_TRUE(Physics::ComputePenetration(*a, Vec3(0.0f), turned, *b, Vec3(1.1f, 0, 0), identity));
    EXPECT_FALSE(Physics::ComputePenetration(*a, Vec3(0.0f), turned, *b, Vec3(1.3f, 0, 0), identity));
    // The colliders themselves stayed where their transforms are.
    EXPECT_EQ(Physics::Raycast(Vec3(0, 60, 0), Vec3(0, -1, 0)).collider, a);

    // A hull against exact triangles works either way round; two triangle meshes cannot be tested.
    MeshCollider* shell = MakeMesh("shell", CubeMesh(), false, Vec3(0, 0, 50));
    EXPECT_TRUE(Physics::ComputePenetration(*a, Vec3(0.0f), identity, *shell, Vec3(0.9f, 0, 0), identity));
    EXPECT_TRUE(Physics::ComputePenetration(*shell, Vec3(0.9f, 0, 0), identity, *a, Vec3(0.0f), identity));
    EXPECT_FALSE(Physics::ComputePenetration(*a, Vec3(0.0f), identity, *shell, Vec3(1.1f, 0, 0), identity));
    // The two poses do overlap, by half a cube, yet the answer is false because both sides are
    // exact triangle meshes. False here means no result rather than proof of a gap.
    EXPECT_FALSE(
        Physics::ComputePenetration(*shell, Vec3(0.0f), identity, *shell, Vec3(0.5f, 0, 0), identity));
}

TEST_F(Queries, BoundsFollowScaleAndFindOverlaps) {
    BoxCollider* box = MakeBox("box", Vec3(1, 2, 3), Vec3(2, 2, 2));
    box->GetTransform()->SetLocalScale(Vec3(1, 3, 1));
    SphereCollider* ball = GameObject::Create("ball")->AddComponent<SphereCollider>();
    ball->GetTransform()->SetPosition(Vec3(-5, 0, 0));
    ball->GetTransform()->SetLocalScale(Vec3(1, 4, 2));  // radius 0.5 scales by the largest axis

    Bounds b = box->GetBounds();
    // The height 2 times the scale 3 is 6, so the box reaches 3 either way from its centre at y =
    // 2, from -1 to 5.
    EXPECT_NEAR(b.Min().y, -1.0f, 1e-4f);
    EXPECT_NEAR(b.Max().y, 5.0f, 1e-4f);
    EXPECT_NEAR(b.Size().x, 2.0f, 1e-4f);
    EXPECT_NEAR(ball->GetBounds().Size().x, 4.0f, 1e-3f);
    MeshCollider* hull = MakeMesh("hull", CubeMesh(), true, Vec3(0, -10, 0));
    EXPECT_NEAR(hull->GetBounds().Size().y, 1.0f, 1e-4f);  // the margin is not part of the bounds

    // The probe at y = 4.9 lies just under the scaled top of 5. Without the scale the box would
    // end at 3 and nothing would be found.
    EXPECT_EQ(Physics::OverlapBounds(Bounds(Vec3(1, 4.9f, 3), Vec3(0.1f))), std::vector<Collider*>{box});
    // The ball's radius is 0.5 * 4 = 2, so it reaches up to y = 2 and covers the probe at 1.9.
    // Scaling by the x or z axis would give only 0.5 or 1. Masking out the ball's own layer leaves
    // the same probe empty.
    EXPECT_TRUE(Physics::CheckBounds(Bounds(Vec3(-5, 1.9f, 0), Vec3(0.1f))));
    EXPECT_FALSE(Physics::CheckBounds(Bounds(Vec3(-5, 1.9f, 0), Vec3(0.1f)), ~ball->LayerBit()));
    EXPECT_FALSE(Physics::CheckBounds(Bounds(Vec3(20, 0, 0), Vec3(1.0f))));
}

TEST_F(Queries, MeshColliderWithoutUsableDataIsRefusedAndIgnored) {
    LogCapture log;
    auto broken = std::make_shared<CollisionMesh>(*CubeMesh());
    // The cube has 8 vertices, so index 99 points past the end. One bad index refuses the whole
    // mesh, not just its triangle: the ray goes through where the cube would stand and reaches the
    // box behind.
    broken->indices.back() = 99;
    MakeMesh("broken", broken, false, Vec3(0, 0, 3));
    MakeMesh("empty", std::make_shared<CollisionMesh>(), true, Vec3(0, 0, 4));
    BoxCollider* box = MakeBox("box", Vec3(0, 0, 6));
    EXPECT_EQ(Physics::Raycast(Vec3(0.0f), Vec3(0, 0, 1)).collider, box);
    EXPECT_TRUE(log.Contains("\"broken\" has no usable mesh data"));
    EXPECT_TRUE(log.Contains("\"empty\" has no usable mesh data"));
}

TEST_F(Queries, ClonedCollidersAreIndependent) {
    BoxCollider* box = MakeBox("box", Vec3(0, 0, 3));
    GameObject* copy = GameObject::Instantiate(box->GetGameObject());
    // The copy is moved aside so that each ray can meet only one of the two boxes.
    copy->GetTransform()->SetPosition(Vec3(5, 0, 3));
    auto* copied = copy->GetComponent<BoxCollider>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(Physics::Raycast(Vec3(5, 0, 0), Vec3(0, 0, 1)).collider, copied);
    EXPECT_EQ(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1)).collider, box);
    GameObject::Destroy(box->GetGameObject());
    // A frame is run after Destroy before the box is expected to be gone. The copy must still be
    // hit then, so it cannot lean on anything the original took with it.
    Frames(1);
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1)).Hit());
    EXPECT_EQ(Physics::Raycast(Vec3(5, 0, 0), Vec3(0, 0, 1)).collider, copied);
}

TEST_F(Queries, ClonesOfAnExactMeshShareOneTreeAndStayIndependent) {
    const int segments = 16;
    MeshCollider* pot = MakeMesh("pot", CylinderSide(segments), false, Vec3(0, 0, 0));
    GameObject* copy = GameObject::Instantiate(pot->GetGameObject());
    auto* copied = copy->GetComponent<MeshCollider>();
    copy->GetTransform()->SetPosition(Vec3(10, 0, 0));
    copy->GetTransform()->SetLocalScale(Vec3(2.0f));
    // The data behind the shape is the costly tree over the triangles and is shared by the clones.
    // The shape around it is separate for each collider, which lets each have its own scale.
    EXPECT_EQ(pot->BuildShape().data, copied->BuildShape().data);
    EXPECT_NE(pot->BuildShape().shape, copied->BuildShape().shape);

    // Each clone's own scale and place: the scaled copy's wall is one unit further out.
    RaycastHit near = Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1));
    RaycastHit far = Physics::Raycast(Vec3(10, 0, -5), Vec3(0, 0, 1));
    ASSERT_EQ(near.collider, pot);
    ASSERT_EQ(far.collider, copied);
    // The pot's wall is met at z = -1 after 4 units and the doubled one at z = -2 after 3. The
    // texture coordinate stays the same, as scaling moves the vertices but not their uvs.
    EXPECT_NEAR(far.distance, near.distance - 1.0f, 1e-3f);
    EXPECT_NEAR(far.textureCoord.x, near.textureCoord.x, 1e-4f);

    // The original gone, the clone still stands on the shared tree.
    GameObject::Destroy(pot->GetGameObject());
    Frames(1);
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1)).Hit());
    EXPECT_EQ(Physics::Raycast(Vec3(10, 0, -5), Vec3(0, 0, 1)).collider, copied);

    // Changed geometry is a copy of its own and gets a tree of its own.
    auto taller = std::make_shared<CollisionMesh>(*copied->Mesh());
    for (Vec3& p : taller->positions)
        p.y *= 3.0f;
    MeshCollider* tall = MakeMesh("tall", taller, false, Vec3(-10, 0, 0));
    EXPECT_NE(tall->BuildShape().data, copied->BuildShape().data);
    EXPECT_EQ(Physics::Raycast(Vec3(-10, 2.5f, -5), Vec3(0, 0, 1)).collider, tall);
}
