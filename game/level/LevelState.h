#pragma once

#include <nlohmann/json.hpp>

namespace Potwise {

// The level flow's parts of the state dump: "level" (the running level and its stage) and "shards"
// (the loose shards of the current group, with where a player sees them and their places).
nlohmann::ordered_json LevelStateSection();
nlohmann::ordered_json ShardsStateSection();
void AddLevelStateSections();

}  // namespace Potwise
