#include "engine/core/Settings.h"

#include <fstream>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct SettingsState {
    std::optional<nlohmann::json> file;
    std::map<std::string, std::string, std::less<>> overrides;
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

const nlohmann::json& File() {
    SettingsState& state = State();
    if (!state.file) {
        state.file = nlohmann::json::object();
        auto path = AssetPaths::Find("Settings/App.json");
        if (path) {
            std::ifstream in(*path);
            auto parsed = nlohmann::json::parse(in, nullptr, false);
            if (parsed.is_object()) {
                state.file = std::move(parsed);
            } else {
                Log::System(LogLevel::Error, "Settings/App.json is not a JSON object; using defaults");
            }
        }
    }
    return *state.file;
}

}  // namespace

bool Settings::Has(std::string_view key) {
    if (State().overrides.count(key) != 0)
        return true;
    return File().contains(std::string(key));
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    auto it = State().overrides.find(key);
    if (it != State().overrides.end())
        return it->second;
    const auto& file = File();
    auto found = file.find(std::string(key));
    if (found == file.end())
        return std::string(defaultValue);
    if (found->is_string())
        return found->get<std::string>();
    return found->dump();
}

double Settings::GetNumber(std::string_view key, double defaultValue) {
    auto it = State().overrides.find(key);
    if (it != State().overrides.end()) {
        try {
            return std::stod(it->second);
        } catch (...) {
            return defaultValue;
        }
    }
    const auto& file = File();
    auto found = file.find(std::string(key));
    if (found == file.end() || !found->is_number())
        return defaultValue;
    return found->get<double>();
}

void Settings::Override(std::string_view key, std::string_view value) {
    State().overrides[std::string(key)] = std::string(value);
}

void Settings::ClearOverrides() {
    State().overrides.clear();
}

void Settings::Reload() {
    State().file.reset();
}

}  // namespace engine
