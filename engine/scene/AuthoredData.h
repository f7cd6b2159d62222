#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/object/Component.h"

namespace engine {

// The authored data of a component kind that no code has registered, kept as it came from the
// template (tools and viewers load templates this way; the game loads them strictly).
class AuthoredData : public Component {
  public:
    std::string m_type;
    nlohmann::json m_fields;
};

}  // namespace engine
