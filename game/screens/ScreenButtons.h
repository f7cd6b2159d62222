#pragma once

#include <functional>
#include <initializer_list>
#include <string>

namespace engine {
class GameObject;
}

namespace Potwise {

// Screens route their buttons by the button object's name: every button below root (inactive ones
// included) whose name is one of names calls handler with that name when clicked.
void BindButtonsByName(engine::GameObject* root, std::initializer_list<const char*> names,
                       const std::function<void(const std::string&)>& handler);

}  // namespace Potwise
