/*
 * Gathers the observable state of the program into one ordered JSON object: clock, scenes, live
 * objects, stored keys and opened URLs, followed by sections that other code registers by name.
 * Build calls each registered section at the moment of the dump, so a section reports current
 * values, and WriteFile puts the result on disk.
 */
#include "engine/core/StateDump.h"

#include <fstream>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

// Made on first use, so code that registers during static initialisation finds it ready. The map
// sorts by name, which keeps the order of sections independent of the order of registration.
std::map<std::string, StateDump::Section>& Sections() {
    static std::map<std::string, StateDump::Section> sections;
    return sections;
}

nlohmann::ordered_json StoredKeys() {
    nlohmann::ordered_json keys = nlohmann::ordered_json::object();
    for (const auto& e : KeyValueStore::All()) {
        switch (e.kind) {
            case KeyValueStore::Kind::Int:
                keys[e.key] = e.intValue;
                break;
            case KeyValueStore::Kind::Float:
                keys[e.key] = e.floatValue;
                break;
            case KeyValueStore::Kind::String:
                keys[e.key] = e.stringValue;
                break;
        }
    }
    return keys;
}

}  // namespace

// A second section under the same name replaces the first.
void StateDump::AddSection(const std::string& name, Section section) {
    Sections()[name] = std::move(section);
}

void StateDump::RemoveSection(const std::string& name) {
    Sections().erase(name);
}

nlohmann::ordered_json StateDump::Build() {
    nlohmann::ordered_json out;
    out["frame"] = Time::FrameCount();
    out["time"] = Time::TimeSinceStart();
    nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
        scenes.push_back(SceneManager::GetSceneAt(i)->Name());
    out["scenes"] = scenes;
    Scene* active = SceneManager::GetActiveScene();
    // With no active scene the entry is an empty text, so the key is present in every dump.
    out["activeScene"] = active ? active->Name() : "";
    nlohmann::ordered_json kept = nlohmann::ordered_json::array();
    for (GameObject* root : World::KeptScene()->GetRootGameObjects())
        kept.push_back(root->Name());
    out["keptObjects"] = kept;
    out["liveObjects"] = World::LiveObjectCount();
    out["store"] = StoredKeys();
    out["openedUrls"] = Application::OpenedUrls();
    // Sections come last, so one named like an entry above, such as "store", replaces its value. A
    // section must not remove itself while it runs, as this loop is still on its map entry.
    for (auto& [name, section] : Sections())
        out[name] = section();
    return out;
}

bool StateDump::WriteFile(const std::string& path) {
    // Opening truncates, so an earlier dump is gone before Build starts. Binary mode keeps line
    // ends the same on each platform.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        Log::System(LogLevel::Error, "Cannot write the state dump to " + path);
        return false;
    }
    file << Build().dump(2) << "\n";
    return static_cast<bool>(file);
}

}  // namespace engine
