#pragma once

#include <optional>
#include <string>

#include "engine/core/MathTypes.h"

namespace engine::ui {

// Where a tap on the UI object called name lands: the centre, in pixels from the bottom-left corner,
// of the front-most object of that name that is active, interactable (a button under canvas groups
// that allow it) and found by the hit testers at its own centre. None when no such object exists.
std::optional<Vec2> FindTapPoint(const std::string& name);

}  // namespace engine::ui
