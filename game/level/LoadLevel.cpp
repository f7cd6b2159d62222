/*
 * Carries a level choice across two scene changes. Load stores the special id in LevelManager and
 * opens the loading scene, where Awake runs OnLoadLevel: it chooses a template, clones it, leaves
 * the clone in CurrLevel and opens the play scene. The static special id is shared state: -1
 * stands for a normal level, and ChooseLevel resets it on falling back.
 */
#include "game/level/LoadLevel.h"

#include <set>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/SceneManager.h"
#include "game/level/LevelEntity.h"
#include "game/level/LevelManager.h"
#include "game/level/UserData.h"

namespace Potwise {

std::string LevelTemplate::Name() const {
    // "levels/Level7" gives "Level7"; a path without a slash is already the name.
    const size_t slash = m_path.find_last_of('/');
    return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

std::shared_ptr<engine::Prefab> LevelTemplate::Load() const {
    return engine::Resources::Load<engine::Prefab>(m_path);
}

void LoadLevel::Load(int specialID) {
    // Set before the scene opens, because the loader there reads it in ChooseLevel.
    LevelManager::_specialLevelID = specialID;
    engine::SceneManager::LoadScene(LOAD_SCENE_FORMAT);
}

std::string LoadLevel::GetLevelName(int lvlID, bool isSpecial) {
    return isSpecial ? fmt::format("SLevel{0}", lvlID) : fmt::format("Level{0}", lvlID);
}

// From 34 up the result stays within 10 to 34: 34 gives 10, 35 gives 11, 58 gives 34 and 59 gives
// 10 again. Below 34 the remainder is zero or negative, so the result is at most 10: 3 gives 4.
int LoadLevel::WrapLevelNumber(int id) {
    // C++'s remainder truncates toward zero, as the rule asks.
    return ((id - LAST_CYCLE_LEVEL) % CYCLE_LENGTH) + FIRST_CYCLE_LEVEL;
}

bool LoadLevel::HasLevel(int id, bool isSpecial) const {
    const std::string name = GetLevelName(id, isSpecial);
    for (const LevelTemplate& t : m_levelTemplates) {
        if (t.Name() == name)
            return true;
    }
    return false;
}

LevelEntity* LoadLevel::GetLevel(int id, bool isSpecial) const {
    const std::string name = GetLevelName(id, isSpecial);
    for (const LevelTemplate& t : m_levelTemplates) {
        if (t.Name() != name)
            continue;
        std::shared_ptr<engine::Prefab> prefab = t.Load();
        if (!prefab) {
            engine::Log::Error(fmt::format("LoadLevel: the template '{}' could not be loaded", t.m_path));
            // An entry that fails to load, has another root name or lacks a LevelEntity is passed
            // over, so a later entry of the same name can still serve. HasLevel compares only path
            // names and can therefore be true where this returns null.
            continue;
        }
        engine::GameObject* root = prefab->Root();
        if (root->Name() != name) {
            engine::Log::Warning(fmt::format("LoadLevel: the template '{}' is named '{}', not '{}'", t.m_path,
                                             root->Name(), name));
            continue;
        }
        if (auto* entity = root->GetComponent<LevelEntity>())
            return entity;
        engine::Log::Error(
            fmt::format("LoadLevel: the template '{}' has no LevelEntity on its root", t.m_path));
    }
    return nullptr;
}

LevelEntity* LoadLevel::FirstListedLevel() const {
    for (const LevelTemplate& t : m_levelTemplates) {
        std::shared_ptr<engine::Prefab> prefab = t.Load();
        if (!prefab)
            continue;
        if (auto* entity = prefab->Root()->GetComponent<LevelEntity>())
            return entity;
    }
    return nullptr;
}

LevelEntity* LoadLevel::ChooseLevel() {
    // 1.-2. The stored level, or the special level asked for.
    int id = LevelManager::_specialLevelID == -1 ? UserData::GetLastLevel() : LevelManager::_specialLevelID;
    // The numbers already tried: a list without a template the fallback reaches would cycle forever.
    std::set<int> tried;
    for (;;) {
        // 3. Look the template up.
        const bool isSpecial = LevelManager::_specialLevelID != -1;
        if (LevelEntity* level = GetLevel(id, isSpecial))
            return level;
        // insert reports false for a number already tried, which ends the search. A special id is
        // not recorded, since its number has not been tried as a normal level.
        if (!isSpecial && !tried.insert(id).second)
            break;
        // 4. Fall back to a normal level in the cycle.
        id = WrapLevelNumber(id);
        // The next turn reads this again to decide the kind of level. A missing special level 3
        // thus leads to a lookup of "Level4", not "SLevel4".
        LevelManager::_specialLevelID = -1;
    }
    engine::Log::Error(
        "LoadLevel: no template for the level and none in the fallback cycle; loading the "
        "first listed template");
    return FirstListedLevel();
}

void LoadLevel::OnLoadLevel() {
    LevelEntity* level = ChooseLevel();
    if (!level) {
        engine::Log::Error("LoadLevel: the template list holds no level");
        // CurrLevel keeps its earlier value and the play scene is not opened.
        return;
    }
    // 5. The clone keeps the template's name and survives the change to the play scene.
    engine::GameObject* clone = engine::GameObject::Instantiate(level->GetGameObject());
    clone->SetName(level->GetGameObject()->Name());
    clone->SetActive(false);
    engine::GameObject::DontDestroyOnLoad(clone);
    // Assigned before the play scene opens, so the clone is there to be adopted.
    CurrLevel = clone->GetComponent<LevelEntity>();
    // 6. The play scene adopts it.
    engine::SceneManager::LoadScene(PLAY_SCENE);
}

void LoadLevel::Fields(engine::FieldList<LoadLevel>& f) {
    f.Add("m_levelTemplates", &LoadLevel::m_levelTemplates);
}

}  // namespace Potwise
