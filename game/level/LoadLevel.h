#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"

namespace engine {
class Prefab;
}

namespace Potwise {

class LevelEntity;

// One entry of the loader's template list: a level template by resource path ("Level7",
// "SLevel2"). The template is read from its file only when the loader picks it, so the loading scene
// does not pay for every level. The template's name is the name of its root object, which the baker
// gives the file's name.
struct LevelTemplate {
    std::string m_path;

    // The name the entry answers to before its file is read: the last part of the path.
    std::string Name() const;
    std::shared_ptr<engine::Prefab> Load() const;
};

// The level loader of "LoadLevelScene": picks the template of the level to play, clones it, keeps
// the clone across the scene change and opens the play scene, which adopts it.
class LoadLevel : public engine::Component {
  public:
    static constexpr const char* LOAD_SCENE_FORMAT = "LoadLevelScene";
    static constexpr const char* PLAY_SCENE = "IngameScene";
    // Normal levels past the last template cycle through FIRST_CYCLE_LEVEL..LAST_CYCLE_LEVEL.
    static constexpr int LAST_CYCLE_LEVEL = 34;
    static constexpr int CYCLE_LENGTH = 25;
    static constexpr int FIRST_CYCLE_LEVEL = 10;

    std::vector<LevelTemplate> m_levelTemplates;
    // The clone of the chosen template, handed to the play scene; none until the first load.
    inline static engine::Ref<LevelEntity> CurrLevel;

    // Remembers the special level to play (-1: the next normal level) and opens the loading scene.
    static void Load(int specialID);
    static std::string GetLevelName(int lvlID, bool isSpecial);
    // The level number a missing template falls back to.
    static int WrapLevelNumber(int id);

    void Awake() override { OnLoadLevel(); }
    void OnLoadLevel();
    // The first listed template with the level's name, or none.
    LevelEntity* GetLevel(int id, bool isSpecial) const;
    // Whether the list names a template for the level (its file is not read).
    bool HasLevel(int id, bool isSpecial) const;
    // The template OnLoadLevel would pick for the stored level and the special id, following the
    // fallbacks; clears the special id when it falls back to a normal level.
    LevelEntity* ChooseLevel();

    static void Fields(engine::FieldList<LoadLevel>& f);

  private:
    LevelEntity* FirstListedLevel() const;
};

}  // namespace Potwise

namespace engine {

// A template entry is authored as its resource path.
template <>
struct FieldCodec<Potwise::LevelTemplate> {
    static bool Read(const nlohmann::json& v, Potwise::LevelTemplate& out, FieldReader&, std::string& why) {
        if (!v.is_string() || v.get<std::string>().empty()) {
            why = "is not a template path";
            return false;
        }
        out.m_path = v.get<std::string>();
        return true;
    }
    static nlohmann::ordered_json Write(const Potwise::LevelTemplate& v) { return v.m_path; }
};

}  // namespace engine
