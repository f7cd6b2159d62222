// The pot model: templates read into the game's kinds, groups, the drop judgement, picking, the
// pot's value, breaking apart and the reveal.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/AuthoredData.h"
#include "game/pottery/ObjectFinal.h"
#include "game/pottery/ObjectPart.h"
#include "game/pottery/PotteryObjectDrag.h"
#include "tests/game/pottery/PotteryFixture.h"

using namespace engine;
using Potwise::ObjectPart;
using Potwise::PotteryObject;

namespace {

// The field names that a kind declares, as a set, so that the order of declaration does not matter
// in the comparison.
template <class T>
std::set<std::string> ListedNames() {
    auto names = FieldList<T>::Of().Names();
    return {names.begin(), names.end()};
}

}  // namespace

class PotteryObjectTest : public potterytest::LevelPotTest {};

// Every template the baker writes reads into the game's own kinds, each with exactly the fields
// it authors; only the level entity (registered by the level flow) stays plain data.
TEST_F(PotteryObjectTest, EveryBakedTemplateReadsIntoTheGameKinds) {
    const std::map<std::string, std::set<std::string>> listed = {
        {"PotteryObject", ListedNames<PotteryObject>()},
        {"PotteryObjectDrag", ListedNames<Potwise::PotteryObjectDrag>()},
        {"ObjectRoot", ListedNames<Potwise::ObjectRoot>()},
        {"ObjectPart", ListedNames<ObjectPart>()},
        {"ObjectFinal", ListedNames<Potwise::ObjectFinal>()},
    };
    auto dir = AssetPaths::Find("Levels/Level1.gltf")->parent_path();
    int templates = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".gltf")
            continue;
        ++templates;
        std::ifstream in(entry.path());
        const nlohmann::json gltf = nlohmann::json::parse(in);
        // Every node is expected to carry extras.components, because indexing a const json with []
        // requires the key to exist.
        for (const auto& node : gltf["nodes"]) {
            for (const auto& c : node["extras"]["components"]) {
                // Kinds outside the table, such as the level entity, are passed over here and
                // dealt with by the AuthoredData check below.
                auto kind = listed.find(c["type"].get<std::string>());
                if (kind == listed.end())
                    continue;
                std::set<std::string> authored;
                for (const auto& [key, value] : c.items()) {
                    // The type key names the kind and is not one of its fields.
                    if (key != "type")
                        authored.insert(key);
                }
                // Set equality works both ways: a field the baker leaves out fails just as one the
                // game does not know.
                EXPECT_EQ(authored, kind->second) << entry.path().filename() << " " << node["name"];
            }
        }
        std::string error;
        // The option keeps unregistered kinds as AuthoredData instead of refusing the file, so a
        // game kind that was not registered shows up in the loop below.
        auto prefab = GltfTemplate::Load(entry.path(), error, GltfTemplate::Options{true});
        ASSERT_TRUE(prefab) << error;
        for (auto* data : prefab->Root()->GetComponentsInChildren<AuthoredData>(true))
            EXPECT_EQ(data->m_type, "LevelEntity") << entry.path().filename();
    }
    // A fixed count catches templates that are missing, which the loop alone would pass over
    // silently.
    EXPECT_EQ(templates, 46);
}

TEST_F(PotteryObjectTest, SetUpFindsThePiecesAndClonesKeepSupportsInside) {
    Load("Level1");
    ASSERT_EQ(m_pot->m_parts.size(), 6u);
    EXPECT_EQ(m_pot->m_pixelCount, 187245);
    // The weights are listed in index order and add up to 60.28; the percentage test further down
    // relies on the same figures.
    EXPECT_NEAR(m_pot->m_totalWeight, 11.07f + 10.58f + 10.2f + 8.92f + 10.44f + 9.07f, 1e-4f);
    EXPECT_TRUE(m_pot->m_rootObject->GetGameObject()->ActiveSelf()) << "the assembled pot keeps its base";
    EXPECT_FALSE(m_loose->m_rootObject->GetGameObject()->ActiveSelf()) << "the loose copy hides its base";
    EXPECT_FALSE(m_pot->m_finalObject->GetGameObject()->ActiveSelf());
    // The supports of a clone's shard are shards of the clone.
    ObjectPart* third = m_pot->GetPartByIndex(3);
    ASSERT_EQ(third->m_conntectedParts.size(), 2u);
    EXPECT_TRUE(m_pot->ContainsPart(third->m_conntectedParts[0]));
    EXPECT_FALSE(m_loose->ContainsPart(third));
    // An index that no shard has gives null rather than a failure.
    EXPECT_EQ(m_pot->GetPartByIndex(99), nullptr);
}

TEST_F(PotteryObjectTest, GroupsOfferTheirShardsOnly) {
    Load("Level1");
    EXPECT_TRUE(m_loose->SetUpGroup(0));
    for (ObjectPart* p : m_loose->m_parts)
        EXPECT_EQ(p->IsShowing(), p->m_groupID == 0) << p->m_index;
    EXPECT_FALSE(m_loose->IsGroupFinished(0));
    // Finished means only that no shard of the group is showing, so the answer says something
    // about progress only for the group that was last set up.
    EXPECT_TRUE(m_loose->IsGroupFinished(1)) << "a hidden group has nothing left";
    for (ObjectPart* p : m_loose->m_parts) {
        if (p->m_groupID == 0)
            p->Hide();
    }
    EXPECT_TRUE(m_loose->IsGroupFinished(0));

    // Even when it returns false, the call hides the shards of the earlier group, so nothing stays
    // on offer.
    EXPECT_FALSE(m_loose->SetUpGroup(2)) << "past the last group";
    for (ObjectPart* p : m_loose->m_parts)
        EXPECT_FALSE(p->IsShowing());
    EXPECT_TRUE(m_loose->IsGroupFinished(2));
}

TEST_F(PotteryObjectTest, DropTolerancesInHeightAndAngle) {
    Load("Level1");
    struct Case {
        const char* what;
        Vec3 offset;
        Vec3 turn;
        bool fits;
    };
    // The height window is lopsided: a shard may sit 0.2 too low but nearly 0.5 too high. Angles
    // are compared as they read from 0 to 360, so a roll of +4.5 fits while -4.5 reads as 355.5
    // and does not.
    const Case cases[] = {
        {"at its place", {0, 0, 0}, {0, 0, 0}, true},
        {"0.2 below", {0, -0.2f, 0}, {0, 0, 0}, true},
        {"0.25 below", {0, -0.25f, 0}, {0, 0, 0}, false},
        {"0.49 above", {0, 0.49f, 0}, {0, 0, 0}, true},
        {"0.5 above", {0, 0.5f, 0}, {0, 0, 0}, false},
        {"tilted 11 degrees", {0, 0, 0}, {11, 0, 0}, false},
        {"rolled +4.5 degrees", {0, 0, 0}, {0, 0, 4.5f}, true},
        {"rolled -4.5 degrees (reads 355.5)", {0, 0, 0}, {0, 0, -4.5f}, false},
    };
    for (const Case& c : cases) {
        // Held afresh for each case, so offsets and turns do not add up from one case to the next.
        ObjectPart* part = HoldAtPlace(0);
        ObjectPart* place = m_pot->GetPartByIndex(0);
        part->GetTransform()->Translate(c.offset, Space::World);
        // This sets the world angles outright instead of adding to them, so a turn of zero means
        // an unrotated shard.
        part->GetTransform()->SetEulerAngles(c.turn);
        EXPECT_EQ(part->CanDrop(*place), c.fits) << c.what;
    }
}

TEST_F(PotteryObjectTest, ADropNeedsItsSupportsAndContact) {
    Load("Level1");
    m_loose->SetUpGroup(0);
    ObjectPart* far = HoldAtPlace(0);
    // CanDrop looks at height and angles but not at sideways distance. Three units to the side it
    // still passes, and it is the contact check in CheckResult that refuses the shard.
    far->GetTransform()->Translate(Vec3(3, 0, 0), Space::World);
    ASSERT_TRUE(far->CanDrop(*m_pot->GetPartByIndex(0))) << "height and angles alone pass";
    EXPECT_FALSE(m_pot->CheckResult(far)) << "touching neither the base nor a placed shard";
    EXPECT_FALSE(m_pot->GetPartByIndex(0)->IsShowing());

    // Shard 3 rests on shards 1 and 2: refused at its exact place until both are in.
    ObjectPart* upper = HoldAtPlace(3);
    EXPECT_FALSE(m_pot->CheckResult(upper));
    ASSERT_TRUE(m_pot->CheckResult(HoldAtPlace(1)));
    // HoldAtPlace shows the shard, poses it and marks it as dragged again, so each try starts from
    // the same state whatever the refused one left behind.
    upper = HoldAtPlace(3);
    EXPECT_FALSE(m_pot->CheckResult(upper)) << "one support of two";
    ASSERT_TRUE(m_pot->CheckResult(HoldAtPlace(2)));
    upper = HoldAtPlace(3);
    // With shards 1 and 2 standing, the same pose that was refused twice is accepted. A success
    // swaps the two copies: the loose shard is hidden and its counterpart in the pot is shown.
    EXPECT_TRUE(m_pot->CheckResult(upper));
    EXPECT_FALSE(upper->IsShowing()) << "the loose shard leaves the loose copy";
    EXPECT_TRUE(m_pot->GetPartByIndex(3)->IsShowing());

    // Shards 1, 2 and 3 weigh 29.7 of 60.28 together, a share of about 0.49.
    const float placed = 10.58f + 10.2f + 8.92f;
    EXPECT_NEAR(m_pot->GetPercentage(), placed / m_pot->m_totalWeight, 1e-6f);
    EXPECT_FALSE(m_pot->CheckResult(nullptr));
}

TEST_F(PotteryObjectTest, OverlapNeedsInterpenetration) {
    Load("Level1");
    // Load leaves the pot's shards hidden, so this one is shown before its collider is tested.
    m_pot->GetPartByIndex(0)->ShowImmediate();
    Collider* base = m_pot->m_rootObject->GetCollider();
    Collider* shard = m_pot->GetPartByIndex(0)->GetCollier();
    // A collider does not count as overlapping itself, or each shard would pass as its own
    // contact.
    EXPECT_FALSE(PotteryObject::IsOverlap(base, base));
    EXPECT_TRUE(PotteryObject::IsOverlap(shard, base)) << "a shard at its place sits on the base";
    m_pot->GetPartByIndex(0)->GetTransform()->Translate(Vec3(0, 1.0f, 0), Space::World);
    EXPECT_FALSE(PotteryObject::IsOverlap(shard, base));
}

TEST_F(PotteryObjectTest, PercentageIsTheWeightShare) {
    Load("Level1");
    // Three shards whose weights make up half the pot's: 0.5 whatever their number.
    const float w[] = {1, 2, 3, 6};
    for (int i = 0; i < 4; ++i)
        m_pot->m_parts[size_t(i)]->m_weight = w[i];
    m_pot->m_parts[4]->m_weight = 0;
    m_pot->m_parts[5]->m_weight = 0;
    // SetUp has already summed the authored weights, so the total is set by hand to match the new
    // ones: 1 + 2 + 3 + 6 = 12.
    m_pot->m_totalWeight = 12;
    for (int i = 0; i < 3; ++i)
        m_pot->m_parts[size_t(i)]->ShowImmediate();
    EXPECT_FLOAT_EQ(m_pot->GetPercentage(), 0.5f);
    m_pot->m_parts[0]->Hide();
    m_pot->m_parts[1]->Hide();
    m_pot->m_parts[2]->Hide();
    // One shard of weight 6 now replaces three that weigh 1 + 2 + 3, and the share stays at 6 /
    // 12. A count of shards would have given different results.
    m_pot->m_parts[3]->ShowImmediate();
    EXPECT_FLOAT_EQ(m_pot->GetPercentage(), 0.5f);
}

TEST(PotteryCoins, ShardsAndWeightRoundHalfToEven) {
    struct Case {
        int shards;
        float weight;
        int coins;
    };
    // The expected coins fit 8.5 for a shard and 1.5 for a unit of weight. Three shards weighing
    // 10.2 give 25.5 + 15.3 = 40.8, so 41; seven weighing nothing give 59.5, so 60.
    const Case cases[] = {{3, 10.2f, 41}, {5, 9.0f, 56}, {7, 0.0f, 60}, {1, 1.0f, 10}, {0, 0.0f, 0}};
    for (const Case& c : cases) {
        PotteryObject pot;
        // The list holds empty entries only, so GetCoins has to work from the number of shards and
        // the stored total without touching a shard.
        pot.m_parts.resize(size_t(c.shards));
        pot.m_totalWeight = c.weight;
        EXPECT_EQ(pot.GetCoins(), c.coins) << c.shards << " shards, weight " << c.weight;
    }
}

TEST_F(PotteryObjectTest, PickingHitsLooseShardsOnly) {
    Load("Level1");
    m_loose->SetUpGroup(0);
    // The loose shards drop in from 5 units above after half a second.
    const Vec3 rest = m_loose->GetTransform()->LocalPosition() - Vec3(0, 5, 0);
    // At 60 frames a second 28 frames are about 0.47 s, just short of the half second of waiting.
    // The 90 frames after that leave ample time for the fall.
    Frames(28);
    EXPECT_FLOAT_EQ(m_loose->GetTransform()->LocalPosition().y, rest.y + 5.0f) << "still waiting";
    Frames(90);
    EXPECT_NEAR(glm::distance(m_loose->GetTransform()->LocalPosition(), rest), 0.0f, 1e-3f);
    GameObject* eye = GameObject::Create("Main Camera");
    eye->GetTransform()->SetPosition(Vec3(0, 1.4f, -9));
    auto* camera = eye->AddComponent<Camera>();
    camera->m_isMain = true;
    Screen::SetSize(720, 1280);
    // Turns a world point into a screen position and queues a pointer move there. The frame that
    // follows is needed for the input to take effect before OnMouse reads it.
    auto pointAt = [&](const Vec3& world) {
        const Vec3 s = camera->WorldToScreenPoint(world);
        Input::QueueEvent(InputEvent{InputEvent::Type::PointerMove, 0, s.x, s.y});
        Frames(1);
    };

    ObjectPart* loose = m_loose->GetPartByIndex(1);
    pointAt(loose->GetTransform()->Position());
    ASSERT_TRUE(m_loose->OnMouse(Vec3(0.0f)));
    EXPECT_EQ(m_loose->GetSelectingPart(), loose);
    m_loose->ResetSelectingParts();
    EXPECT_EQ(m_loose->GetSelectingPart(), nullptr);

    // A placed shard in front of a loose one blocks the pick.
    ObjectPart* placed = m_pot->GetPartByIndex(0);
    placed->ShowImmediate();
    // The camera stands at z = -9, so adding 2 to z puts the loose shard behind the placed one on
    // nearly the same line of sight.
    loose->GetTransform()->SetPosition(placed->GetTransform()->Position() + Vec3(0, 0, 2.0f));
    pointAt(placed->GetTransform()->Position());
    EXPECT_FALSE(m_loose->OnMouse(Vec3(0.0f)));
    EXPECT_EQ(m_loose->GetSelectingPart(), nullptr);

    pointAt(Vec3(0, 8, 0));
    EXPECT_FALSE(m_loose->OnMouse(Vec3(0.0f))) << "nothing under the pointer";
}

TEST_F(PotteryObjectTest, DeathBurstsThePotInTheFiredColour) {
    Load("Level1");
    m_pot->ShowFiringObject();
    EXPECT_TRUE(m_pot->m_finalObject->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(m_pot->m_rootObject->GetGameObject()->ActiveSelf());
    const Vec4 fired(0.8f, 0.3f, 0.2f, 1.0f);
    // The colour is changed on the finished pot only; Death has to carry it over to every shard
    // and to the base, which had materials of their own.
    m_pot->m_finalObject->GetMeshRenderer()->GetMaterial()->SetColor(fired);
    // Height before the burst, against which the fall is measured half a second later.
    const float y0 = m_pot->GetPartByIndex(4)->GetTransform()->Position().y;
    m_pot->Death();
    EXPECT_FALSE(m_pot->m_finalObject->GetGameObject()->ActiveSelf());
    for (ObjectPart* p : m_pot->m_parts) {
        EXPECT_TRUE(p->IsShowing());
        // The shard's own component would glide it back to its place each frame and work against
        // the rigidbody, so it has to be off.
        EXPECT_FALSE(p->Enabled()) << "physics moves the shard now";
        EXPECT_NE(p->GetGameObject()->GetComponent<Rigidbody>(), nullptr);
        EXPECT_EQ(p->Renderer()->GetMaterial()->Color(), fired);
    }
    EXPECT_EQ(m_pot->m_rootObject->GetGameObject()->GetComponent<MeshRenderer>()->GetMaterial()->Color(),
              fired);
    Frames(30);
    EXPECT_LT(m_pot->GetPartByIndex(4)->GetTransform()->Position().y, y0 - 0.5f) << "the pieces fall";
}

TEST_F(PotteryObjectTest, RevealSweepsALightBandUpThenShowsTheFinishedLook) {
    Load("Level1");
    ObjectPart* any = m_pot->GetPartByIndex(2);
    any->ShowImmediate();
    m_pot->ShowFinalObject();
    EXPECT_TRUE(m_pot->m_showingFinalObj);
    EXPECT_FALSE(any->IsShowing());
    MeshRenderer* r = m_pot->m_finalObject->GetMeshRenderer();
    // The material drawn during the reveal is asked for separately from the shared one, since it
    // carries the moving band as well as the finished look's main texture.
    Material* lit = r->DrawnMaterial();
    EXPECT_EQ(lit->MainTexture(), m_pot->m_finalObject->m_finalMat->MainTexture());
    EXPECT_NE(lit->GetTexture("_Illum"), nullptr) << "the CeramicLight band";
    // Starts below the first offset expected, so the first frame is held to the rising rule too.
    float last = -1.0f;
    int frames = 0;
    // The limit of 200 frames ends the loop if the reveal never finishes; the frame count check
    // below then fails.
    while (m_pot->m_showingFinalObj && frames < 200) {
        Frames(1);
        ++frames;
        // In the frame that ends the reveal the finished material is back, so there is no band
        // offset to compare.
        if (!m_pot->m_showingFinalObj)
            break;
        const float y = r->DrawnMaterial()->GetTextureOffset("_Illum").y;
        EXPECT_GT(y, last) << "the band rises every frame";
        last = y;
    }
    // 0.9 s at 60 frames a second is 54 frames, so 51 to 57 pass.
    EXPECT_NEAR(frames, 0.9 * 60, 3) << "about 0.9 s";
    EXPECT_EQ(r->SharedMaterial(), m_pot->m_finalObject->m_finalMat) << "the finished look at the end";
}
