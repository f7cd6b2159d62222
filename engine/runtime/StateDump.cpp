/*
 * Gathers the engine's state into one JSON object and writes it to a file. Subsystems register
 * named callbacks, which run only when Build is called, so a dump shows the values of that moment.
 * WriteFile calls Build itself and reports failure through the log and its result.
 */
#include "engine/runtime/StateDump.h"

#include <fstream>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"

namespace engine {
namespace {

// Created on first use, so registration works even from another file's static initialisation.
std::map<std::string, StateDump::Section>& Sections() {
    static std::map<std::string, StateDump::Section> sections;
    return sections;
}

}  // namespace

void StateDump::AddSection(const std::string& name, Section section) {
    // A second section under the same name replaces the first.
    Sections()[name] = std::move(section);
}

void StateDump::RemoveSection(const std::string& name) {
    Sections().erase(name);
}

nlohmann::ordered_json StateDump::Build() {
    nlohmann::ordered_json out;
    out["frame"] = Time::FrameCount();
    out["time"] = Time::TimeSinceStartAsDouble();
    nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
        scenes.push_back(SceneManager::GetSceneAt(i)->Name());
    out["scenes"] = scenes;
    Scene* active = SceneManager::GetActiveScene();
    out["activeScene"] = active ? active->Name() : "";
    nlohmann::ordered_json kept = nlohmann::ordered_json::array();
    for (GameObject* root : World::KeptScene()->GetRootGameObjects())
        kept.push_back(root->Name());
    out["keptObjects"] = kept;
    out["liveObjects"] = World::LiveObjectCount();
    out["openedUrls"] = Application::OpenedUrls();
    // Sections follow the engine's own keys, sorted by name. One named like an engine key, such as
    // "time", overwrites that value. A callback must not remove its own section while this loop
    // runs.
    for (auto& [name, section] : Sections())
        out[name] = section();
    return out;
}

bool StateDump::WriteFile(const std::string& path) {
    // The text first, so a failure leaves no empty file behind. Sections added by subsystems may carry
    // texts of any bytes too: those are replaced rather than refused.
    const std::string text = Build().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        Log::System(LogLevel::Error, "Cannot write the state dump to " + path);
        return false;
    }
    file << text << "\n";
    // Closing flushes the buffered text, so a write error such as a full disk shows in the check
    // below.
    file.close();
    if (!file) {
        Log::System(LogLevel::Error, "Cannot write the state dump to " + path);
        return false;
    }
    return true;
}

}  // namespace engine
