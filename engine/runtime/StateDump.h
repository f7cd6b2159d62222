#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// The JSON state a run writes for tools and tests (--dump-state). The engine fills in the frame count,
// the open scenes, the live objects and the stored keys; subsystems add their own sections.
class StateDump {
  public:
    using Section = std::function<nlohmann::ordered_json()>;

    static void AddSection(const std::string& name, Section section);
    static void RemoveSection(const std::string& name);
    static nlohmann::ordered_json Build();
    static bool WriteFile(const std::string& path);
};

}  // namespace engine
