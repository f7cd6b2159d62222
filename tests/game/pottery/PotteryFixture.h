#pragma once

#include <memory>
#include <string>

#include "engine/core/AssetPaths.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GltfTemplate.h"
#include "game/GameKinds.h"
#include "game/pottery/PotteryObject.h"
#include "tests/support/GameFixture.h"

namespace potterytest {

// A baked level template cloned into the scene, with both copies of its pot set up as a level
// starts: the assembled pot bare, the loose copy showing nothing until a group is set up.
class LevelPotTest : public testsupport::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Potwise::RegisterGameKinds();
        engine::RenderAssets::RegisterLoaders();
    }

    void Load(const std::string& name = "Level1") {
        auto file = engine::AssetPaths::Find("Levels/" + name + ".gltf");
        ASSERT_TRUE(file) << name << " is not baked";
        std::string error;
        // Kinds other helpers register (the level entity) are kept as data.
        m_prefab = engine::GltfTemplate::Load(*file, error, engine::GltfTemplate::Options{true});
        ASSERT_TRUE(m_prefab) << error;
        m_level = engine::GameObject::Instantiate(m_prefab->Root());
        m_pot = Find("Pot")->GetComponent<Potwise::PotteryObject>();
        m_loose = Find("Parts")->GetComponent<Potwise::PotteryObject>();
        ASSERT_TRUE(m_pot && m_loose);
        m_pot->SetUp(false);
        m_loose->SetUp(true);
        m_pot->HideAll();
    }

    engine::GameObject* Find(const std::string& path) const {
        engine::Transform* t = m_level->GetTransform()->Find(path);
        return t ? t->GetGameObject() : nullptr;
    }

    // Holds the loose shard of index i exactly where it belongs in the assembled pot.
    Potwise::ObjectPart* HoldAtPlace(int index) {
        Potwise::ObjectPart* part = m_loose->GetPartByIndex(index);
        Potwise::ObjectPart* place = m_pot->GetPartByIndex(index);
        part->GetGameObject()->SetActive(true);
        engine::Transform* t = part->GetTransform();
        t->SetPosition(place->GetTransform()->Position());
        t->SetRotation(place->GetTransform()->Rotation());
        Potwise::ObjectPart::SetToGlobal(*t, place->GetTransform()->LossyScale());
        part->SetDrag(true, place);
        return part;
    }

    std::shared_ptr<engine::Prefab> m_prefab;
    engine::GameObject* m_level = nullptr;
    Potwise::PotteryObject* m_pot = nullptr;
    Potwise::PotteryObject* m_loose = nullptr;
};

}  // namespace potterytest
