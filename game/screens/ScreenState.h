#pragma once

#include <nlohmann/json.hpp>

namespace Potwise {

// The number of special levels the game ships (SLevel0 ... SLevel5).
constexpr int SPECIAL_LEVEL_COUNT = 6;

// The screens' parts of the state dump: "offer", "coins" and "progress".
nlohmann::ordered_json OfferState();
nlohmann::ordered_json CoinsState();
nlohmann::ordered_json ProgressState();
void AddScreenStateSections();

}  // namespace Potwise
