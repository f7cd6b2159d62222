/*
 * Keeps assets in process-wide tables keyed by type and path, and finds, stores and builds them
 * for the typed templates of the header. A load asks Find first, then runs the loader of its type
 * and caches a non-null result. Registered assets have a table of their own, so they win over
 * cached ones and survive ClearCache. A template comes from the first prefab source that answers,
 * else from a builder.
 */
#include "engine/object/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/AssetPaths.h"
#include "engine/core/Runtime.h"
#include "engine/object/GameObject.h"

namespace engine {
namespace {

struct Key {
    std::type_index type;
    std::string path;
    // Type takes part in the order, so a text and a template can share one path.
    bool operator<(const Key& o) const { return type != o.type ? type < o.type : path < o.path; }
};

struct ResourceState {
    std::map<Key, std::shared_ptr<void>> cache;
    std::map<Key, std::shared_ptr<void>> registered;
    std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders;
    std::map<std::string, std::function<void(GameObject&)>> prefabBuilders;
    std::vector<std::function<std::shared_ptr<Prefab>(const std::string&)>> prefabSources;
    ResourceState();
};

ResourceState& State();

std::shared_ptr<TextAsset> LoadText(const std::string& path) {
    // The first extension found wins, so a .txt hides a .json of the same name; the empty one
    // accepts a path that already carries its extension.
    for (const char* ext : {".txt", ".bytes", ".json", ""}) {
        if (auto file = AssetPaths::Find(path + ext)) {
            std::ifstream in(*file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            auto asset = std::make_shared<TextAsset>();
            asset->text = text.str();
            return asset;
        }
    }
    return nullptr;
}

// The file sources first, in the order they were added (a designer's file replaces a template built
// by code), then the code-built templates.
std::shared_ptr<Prefab> BuildPrefab(const std::string& path) {
    // A copy: a source may load further templates (a prefab placing another).
    auto sources = State().prefabSources;
    for (const auto& source : sources) {
        if (auto prefab = source(path))
            return prefab;
    }
    auto it = State().prefabBuilders.find(path);
    if (it == State().prefabBuilders.end())
        return nullptr;
    // "UIs/ShowAdCanvas" names the root "ShowAdCanvas". Without a slash, npos + 1 wraps to 0 and
    // the whole path is the name.
    std::unique_ptr<GameObject> root = GameObject::CreateDetached(path.substr(path.find_last_of('/') + 1));
    it->second(*root);
    return std::make_shared<Prefab>(std::move(root));
}

ResourceState::ResourceState() {
    loaders[std::type_index(typeid(TextAsset))] = [](const std::string& p) { return LoadText(p); };
    loaders[std::type_index(typeid(Prefab))] = [](const std::string& p) { return BuildPrefab(p); };
}

// Loaded assets stay cached across runs (they hold GL objects of the program's context), until
// ClearCache.
ResourceState& State() {
    return Runtime::Process<ResourceState>(Runtime::ProcessSlot::Resources);
}

}  // namespace

Prefab::Prefab(std::unique_ptr<GameObject> root) : m_root(std::move(root)) {}
Prefab::~Prefab() = default;

Resources::Erased Resources::Find(std::type_index type, const std::string& path) {
    ResourceState& s = State();
    Key key{type, path};
    if (auto it = s.registered.find(key); it != s.registered.end())
        return it->second;
    if (auto it = s.cache.find(key); it != s.cache.end())
        return it->second;
    return nullptr;
}

void Resources::Store(std::type_index type, const std::string& path, Erased asset, bool registered) {
    ResourceState& s = State();
    (registered ? s.registered : s.cache)[Key{type, path}] = std::move(asset);
}

void Resources::SetLoader(std::type_index type, std::function<Erased(const std::string&)> loader) {
    State().loaders[type] = std::move(loader);
}

std::function<Resources::Erased(const std::string&)>* Resources::LoaderFor(std::type_index type) {
    auto& loaders = State().loaders;
    auto it = loaders.find(type);
    // Points into the map itself, so a later SetLoader for this type changes the function behind
    // it.
    return it == loaders.end() ? nullptr : &it->second;
}

void Resources::RegisterPrefab(const std::string& path, std::function<void(GameObject& root)> builder) {
    State().prefabBuilders[path] = std::move(builder);
    // Drops a template already built under this path, or Load would go on returning the old one.
    State().cache.erase(Key{std::type_index(typeid(Prefab)), path});
}

void Resources::AddPrefabSource(std::function<std::shared_ptr<Prefab>(const std::string&)> source) {
    State().prefabSources.push_back(std::move(source));
}

std::string Resources::PathOf(const void* asset) {
    if (!asset)
        return {};
    // A linear search by address, registered assets first; an asset stored under several paths
    // reports the first one met.
    for (const auto* table : {&State().registered, &State().cache}) {
        for (const auto& [key, value] : *table) {
            if (value.get() == asset)
                return key.path;
        }
    }
    return {};
}

void Resources::ClearCache() {
    // Holders of a shared pointer keep their asset; the next Load runs the loader again.
    State().cache.clear();
}

}  // namespace engine
