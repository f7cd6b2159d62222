#pragma once

#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"

namespace app {

// What a look at a level template shows: the pot assembled, the loose shards of one group laid out
// beside the base piece (as a level starts), or the finished pot.
enum class LevelView { Assembled = 0, Loose = 1, Finished = 2 };

const char* LevelViewName(LevelView view);

// "Level7" for level 7, "SLevel2" for special level 2.
std::string LevelTemplateName(int level, int special);

// A baked template by name, loaded as tools do (kinds the game registers later are kept as data).
std::shared_ptr<engine::Prefab> LoadLevelTemplate(const std::string& name, std::string& error);

// A level template set up for looking at: the level itself, soft key and fill lights, and a main
// camera. Returns the level's root.
engine::GameObject* StageLevel(const engine::Prefab& level);

// Shows one view of a staged level, framed by the main camera (the pot alone, or the whole loose
// layout); group picks the loose group (wrapped to the groups there are).
void ShowLevelView(engine::GameObject* level, LevelView view, int group);
int LevelGroupCount(engine::GameObject* level);
int LevelShardCount(engine::GameObject* level);

}  // namespace app
