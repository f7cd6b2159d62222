// The level editor's preparation steps on a pot: indices and groups, weights from volumes,
// colliders, and the loose copy without box colliders.

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/pottery/ObjectFinal.h"
#include "game/pottery/ObjectPart.h"
#include "game/pottery/ObjectRoot.h"
#include "game/pottery/PotteryObject.h"
#include "game/pottery/PotteryObjectDrag.h"
#include "tests/engine/core/CoreFixture.h"

using namespace engine;
using namespace Potwise;

class AuthoringTest : public enginetest::CoreTest {};

// Both fields start out wrong for this pot: the group is preset to 4, so finding 0 afterwards
// proves that the pot's Validate overwrites it. Indices follow the order in which the children
// were created.
TEST_F(AuthoringTest, ValidationIndexesShardsAndWeighsThemByVolume) {
    GameObject* root = GameObject::Create("Pot");
    auto* pot = root->AddComponent<PotteryObject>();
    std::vector<ObjectPart*> parts;
    const float sizes[] = {0.2f, 0.5f, 0.3f};
    for (float size : sizes) {
        GameObject* o = root->CreateChild("Shard");
        o->AddComponent<MeshFilter>()->m_mesh = Mesh::Cube(size);
        o->AddComponent<MeshRenderer>();
        parts.push_back(o->AddComponent<ObjectPart>());
        parts.back()->m_groupID = 4;
    }
    parts[2]->GetGameObject()->SetActive(false);  // inactive shards count too
    pot->Validate();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(parts[size_t(i)]->m_index, i);
        EXPECT_EQ(parts[size_t(i)]->m_groupID, 0);
    }
    // A cube of side 0.2 has the volume 0.008 and weighs 0.8; sides 0.5 and 0.3 give 0.125 and
    // 0.027, so 12.5 and 2.7.
    const float weights[] = {0.8f, 12.5f, 2.7f};  // volume x 100, two decimals
    for (int i = 0; i < 3; ++i) {
        // Weight and renderer are read only after the shard's own Validate has run, which is a
        // separate step from the pot's.
        parts[size_t(i)]->Validate();
        EXPECT_EQ(parts[size_t(i)]->m_meshRenderer.Get(),
                  parts[size_t(i)]->GetGameObject()->GetComponent<MeshRenderer>());
        EXPECT_FLOAT_EQ(parts[size_t(i)]->m_weight, weights[i]);
    }
}

TEST_F(AuthoringTest, CollidersAreAddedConvexOrExactAndBoxesLeaveTheLooseCopy) {
    GameObject* piece = GameObject::Create("Piece");
    piece->AddComponent<MeshFilter>()->m_mesh = Mesh::Cube(1.0f);
    piece->AddComponent<ObjectPart>()->AddCollider();
    auto* collider = piece->GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->Convex());
    // Six faces of two triangles each: the collider took its mesh from the MeshFilter on the same
    // object.
    EXPECT_EQ(collider->Mesh()->TriangleCount(), 12);
    piece->AddComponent<ObjectRoot>()->AddCollider();
    EXPECT_EQ(piece->GetComponents<MeshCollider>().size(), 1u) << "an existing collider is kept";
    // The pointer fetched earlier still serves, because the existing collider is switched from
    // convex to exact instead of a second one being added.
    piece->AddComponent<ObjectFinal>()->AddCollider();
    EXPECT_FALSE(collider->Convex()) << "the finished pot's collider reports texture coordinates";

    GameObject* loose = GameObject::Create("Parts");
    loose->AddComponent<BoxCollider>();
    GameObject* shown = loose->CreateChild("Shown");
    shown->AddComponent<BoxCollider>();
    GameObject* hidden = loose->CreateChild("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<BoxCollider>();
    loose->AddComponent<PotteryObjectDrag>()->SetUp();
    // The boxes are looked for after a frame has run, so a removal that is put off until the end
    // of the frame still counts.
    Frames(1);
    EXPECT_EQ(loose->GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(shown->GetComponent<BoxCollider>(), nullptr);
    // The hidden child keeps its box although its parent was cleared, so each object's own active
    // state matters.
    EXPECT_NE(hidden->GetComponent<BoxCollider>(), nullptr) << "only active objects are cleared";
}
