// Choosing, cloning and handing over the level: the template names, the fallback cycle, special levels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GltfTemplate.h"
#include "engine/scene/SceneFile.h"
#include "game/GameKinds.h"
#include "game/level/LevelEntity.h"
#include "game/level/LevelManager.h"
#include "game/level/LoadLevel.h"
#include "game/level/LoadingGame.h"
#include "game/pottery/PotteryObject.h"
#include "game/pottery/PotteryObjectDrag.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using Potwise::LevelEntity;
using Potwise::LevelManager;
using Potwise::LoadLevel;

namespace {

// A list of code-built templates "Level1".."LevelN" and "SLevel0".."SLevelM"; each root carries a
// LevelEntity and is named as its path.
std::vector<Potwise::LevelTemplate> Templates(int normal, int special, const std::string& prefix) {
    // Registers a builder for each name and lists its path. Normal names count from 1 and special
    // ones from 0, so 3 specials are SLevel0 to SLevel2.
    std::vector<Potwise::LevelTemplate> list;
    auto add = [&](const std::string& name) {
        const std::string path = prefix + "/" + name;
        // The name is captured by value because the builder may run long after add has returned.
        Resources::RegisterPrefab(path, [name](GameObject& root) {
            root.SetName(name);
            root.AddComponent<LevelEntity>();
        });
        list.push_back({path});
    };
    for (int i = 1; i <= normal; ++i)
        add("Level" + std::to_string(i));
    for (int i = 0; i < special; ++i)
        add("SLevel" + std::to_string(i));
    return list;
}

}  // namespace

// Works on loaders with code-built templates, without opening a scene. The special id and the
// chosen level are static, so they are reset on both sides of a test.
class LoadLevelFlow : public testsupport::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        LevelManager::_specialLevelID = -1;
        LoadLevel::CurrLevel = nullptr;
    }
    void TearDown() override {
        LevelManager::_specialLevelID = -1;
        LoadLevel::CurrLevel = nullptr;
        GameTest::TearDown();
    }
    // Builds a loader outside any scene. Ownership passes from the released pointer to m_loaders,
    // which keeps the object until the fixture goes.
    LoadLevel* Loader(int normal, int special) {
        auto* loader = GameObject::CreateDetached("Loader").release()->AddComponent<LoadLevel>();
        m_loaders.emplace_back(loader->GetGameObject());
        // The loader is already in the list when the size is read, so the prefixes run Fixture1,
        // Fixture2 and so on. Without them, loaders in one test would register their templates
        // under the same paths.
        loader->m_levelTemplates = Templates(normal, special, "Fixture" + std::to_string(m_loaders.size()));
        return loader;
    }
    std::vector<std::unique_ptr<GameObject>> m_loaders;
};

TEST_F(LoadLevelFlow, NamesAreLevelAndSLevelWithPlainNumbers) {
    EXPECT_EQ(LoadLevel::GetLevelName(7, false), "Level7");
    EXPECT_EQ(LoadLevel::GetLevelName(0, true), "SLevel0");
    EXPECT_EQ(LoadLevel::GetLevelName(1234, false), "Level1234");
}

TEST_F(LoadLevelFlow, LevelsPastTheLastTemplateCycleThroughTenToThirtyFour) {
    struct Case {
        int templates;
        int stored;
        const char* loads;
    };
    // A stored level that has a template loads as it is. Otherwise the rows follow 10 + (stored -
    // 34) % 25: 35 gives 11, 58 gives 10 + 24 = 34, 59 wraps to 10 and 100 gives 10 + 66 % 25 =
    // 26. The numbers stay the same with 40 templates, where 41 gives 17.
    const Case cases[] = {
        {34, 1, "Level1"},   {34, 34, "Level34"}, {34, 35, "Level11"},
        {34, 58, "Level34"}, {34, 59, "Level10"}, {34, 100, "Level26"},
        {40, 35, "Level35"}, {40, 40, "Level40"}, {40, 41, "Level17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.templates << " templates, stored level " << c.stored);
        LoadLevel* loader = Loader(c.templates, 0);
        UserData::SetLastLevel(c.stored);
        LevelManager::_specialLevelID = -1;
        LevelEntity* chosen = loader->ChooseLevel();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->GetGameObject()->Name(), c.loads);
        EXPECT_EQ(LevelManager::_specialLevelID, -1);
    }
}

TEST_F(LoadLevelFlow, AMissingSpecialTemplateFallsBackToANormalLevel) {
    struct Case {
        int special;
        const char* loads;
        int specialAfter;
    };
    // Specials 0 and 2 exist and keep their id. The others go through the same cycle: (5 - 34) %
    // 25 is -4 in C++, so 5 gives Level6, and 40 gives 10 + 6 = 16. The id then becomes -1,
    // because a normal level is what was loaded.
    const Case cases[] = {{0, "SLevel0", 0}, {2, "SLevel2", 2}, {5, "Level6", -1}, {40, "Level16", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "special " << c.special);
        LoadLevel* loader = Loader(34, 3);
        UserData::SetLastLevel(12);  // the stored level does not matter to a special load
        LevelManager::_specialLevelID = c.special;
        LevelEntity* chosen = loader->ChooseLevel();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->GetGameObject()->Name(), c.loads);
        EXPECT_EQ(LevelManager::_specialLevelID, c.specialAfter);
    }
}

TEST_F(LoadLevelFlow, AListThatTheCycleCannotReachEndsWithTheFirstTemplate) {
    LoadLevel* loader = Loader(34, 0);
    // The list starts at Level1, so index 9 is Level10, the very level that 59 cycles to.
    loader->m_levelTemplates.erase(loader->m_levelTemplates.begin() + 9);  // no Level10
    UserData::SetLastLevel(59);  // 59 -> 10 -> -14 -> ... never a template
    LevelEntity* chosen = loader->ChooseLevel();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetGameObject()->Name(), "Level1");

    loader->m_levelTemplates.clear();
    // With no template at all there is nothing to fall back on, so callers must be ready for null.
    EXPECT_EQ(loader->ChooseLevel(), nullptr);
}

// The real loading and play scenes with the baked templates.
class LoadLevelScene : public LoadLevelFlow {
  protected:
    // The base class resets the statics first; then the kinds, loaders and scenes are registered,
    // which the tests below need before they load a scene by name.
    void SetUp() override {
        LoadLevelFlow::SetUp();
        Potwise::RegisterGameKinds();
        RenderAssets::RegisterLoaders();
        GltfTemplate::RegisterWithResources();
        SceneFile::RegisterWithResources();
        SceneFile::RegisterScenes();
    }
};

TEST_F(LoadLevelScene, TheChosenTemplateIsClonedKeptAndAdoptedByThePlayScene) {
    UserData::SetLastLevel(3);
    // The level is chosen and cloned during this call, which is why it can be inspected before a
    // single frame has run.
    ASSERT_NE(SceneManager::LoadSceneNow(LoadLevel::LOAD_SCENE_FORMAT), nullptr);
    // Handed over: a clone with the template's exact name, asleep and kept across the scene change.
    LevelEntity* level = LoadLevel::CurrLevel.Get();
    ASSERT_NE(level, nullptr);
    GameObject* clone = level->GetGameObject();
    EXPECT_EQ(clone->Name(), "Level3");
    EXPECT_TRUE(clone->IsKeptAcrossScenes());
    // Asleep, so the level does not start running before the play scene's manager takes it over.
    EXPECT_FALSE(clone->ActiveSelf());
    ASSERT_TRUE(level->m_object && level->m_objParts);
    EXPECT_TRUE(level->m_object->GetTransform()->IsChildOf(clone->GetTransform()))
        << "the clone's references point into the clone";
    auto prefab = Resources::Load<Prefab>("Level3");
    ASSERT_TRUE(prefab);
    // The clone is an object apart from the template, so playing a level leaves the template
    // unchanged for the next load.
    EXPECT_NE(prefab->Root(), clone);

    // Adopted: the play scene's manager holds it under its own object, awake and at its origin.
    Frames(2);
    ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "IngameScene");
    ASSERT_NE(LevelManager::I, nullptr);
    // The manager holds the very object that was handed over, not a second clone.
    EXPECT_EQ(LevelManager::I->m_currLevel.Get(), level);
    EXPECT_TRUE(clone->GetTransform()->IsChildOf(LevelManager::I->GetTransform()));
    EXPECT_FALSE(clone->IsKeptAcrossScenes()) << "it now lives and dies with the play scene";
    EXPECT_TRUE(clone->ActiveInHierarchy());
    EXPECT_EQ(clone->GetTransform()->LocalPosition(), Vec3(0.0f));
}

TEST_F(LoadLevelScene, TheStartUpLoaderOpensTheNextNormalLevel) {
    UserData::SetLastLevel(7);
    // A special id is left set on purpose: the start-up loader must drop it and open stored level
    // 7.
    LevelManager::_specialLevelID = 4;
    SceneManager::Register("Boot", [](Scene&) { GameObject::Create("Loader")->AddComponent<LoadingGame>(); });
    SceneManager::LoadSceneNow("Boot");
    Frames(3);
    EXPECT_EQ(LevelManager::_specialLevelID, -1);
    ASSERT_TRUE(LoadLevel::CurrLevel);
    EXPECT_EQ(LoadLevel::CurrLevel->GetGameObject()->Name(), "Level7");
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "IngameScene");
}

TEST_F(LoadLevelScene, APlaySceneWithoutALevelSendsTheFlowThroughTheLoader) {
    UserData::SetLastLevel(5);
    LevelManager::_specialLevelID = 2;
    // Opens the play scene directly. SetUp cleared CurrLevel, so the manager finds no level to
    // adopt.
    ASSERT_NE(SceneManager::LoadSceneNow("IngameScene"), nullptr);
    ASSERT_NE(LevelManager::I, nullptr);
    EXPECT_FALSE(LevelManager::I->Enabled()) << "the manager waits for the loader";
    Frames(3);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "IngameScene");
    ASSERT_TRUE(LoadLevel::CurrLevel);
    // The special id survives the detour through the loader and wins over stored level 5.
    EXPECT_EQ(LoadLevel::CurrLevel->GetGameObject()->Name(), "SLevel2") << "the special level asked for";
    // The instance is read again here, because the play scene has been opened anew and the manager
    // now has its level.
    EXPECT_TRUE(LevelManager::I->Enabled());
}

TEST_F(LoadLevelFlow, AuthoringTakesTheFirstTwoPotsAsAssembledAndLoose) {
    auto root = GameObject::CreateDetached("Level9");
    auto* entity = root->AddComponent<LevelEntity>();
    GameObject* pot = root->CreateChild("Pot");
    pot->AddComponent<Potwise::PotteryObject>();
    entity->GetObj();
    // With a single pot GetObj assigns nothing, so no half-filled level comes out of it.
    EXPECT_FALSE(entity->m_object) << "one pot is not a level";

    GameObject* parts = root->CreateChild("Parts");
    parts->AddComponent<Potwise::PotteryObject>();
    parts->CreateChild("Shard")->AddComponent<BoxCollider>();
    // A third pot, which must be passed over: the first becomes the assembled one and the second
    // the loose one, in child order.
    root->CreateChild("Spare")->AddComponent<Potwise::PotteryObject>();
    entity->GetObj();
    EXPECT_EQ(entity->m_object.Get(), pot->GetComponent<Potwise::PotteryObject>());
    EXPECT_EQ(entity->m_objParts.Get(), parts->GetComponent<Potwise::PotteryObject>());
    EXPECT_NE(parts->GetComponent<Potwise::PotteryObjectDrag>(), nullptr) << "the loose copy is marked";
    EXPECT_EQ(pot->GetComponent<Potwise::PotteryObjectDrag>(), nullptr);
    // Checked without running a frame, so the colliders must be gone by the time GetObj returns.
    EXPECT_EQ(parts->GetChild(0)->GetComponent<BoxCollider>(), nullptr) << "its box colliders go";
}
