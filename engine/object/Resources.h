#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;

// A text or binary asset ("Text/Eng/Menu" → Text/Eng/Menu.txt).
struct TextAsset {
    std::string text;
    const std::string& Bytes() const { return text; }
};

// A template: a detached object tree that is cloned with GameObject::Instantiate. Built once, from a
// registered builder ("UIs/ShowAdCanvas") or from a file by a registered loader (glTF level templates).
class Prefab {
  public:
    explicit Prefab(std::unique_ptr<GameObject> root);
    ~Prefab();
    GameObject* Root() const { return m_root.get(); }

  private:
    std::unique_ptr<GameObject> m_root;
};

// Assets by path without extension. Each asset kind has a loader (registered by the subsystem that
// owns the kind); code can also register ready-made assets under a path. Loaded assets are cached.
// A missing asset is none, not a crash.
class Resources {
  public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& path)>;

    template <class T>
    static std::shared_ptr<T> Load(const std::string& path);

    template <class T>
    static void RegisterLoader(Loader<T> loader);
    template <class T>
    static void Register(const std::string& path, std::shared_ptr<T> asset);

    // Templates built by code: the builder fills the detached root it is given.
    static void RegisterPrefab(const std::string& path, std::function<void(GameObject& root)> builder);

    // Further ways to find a template by path (files of a kind), tried in order before the builders:
    // a file replaces a template built by code under the same path.
    static void AddPrefabSource(std::function<std::shared_ptr<Prefab>(const std::string& path)> source);

    // The path an asset was loaded or registered under ("" when it came from elsewhere).
    static std::string PathOf(const void* asset);

    // Forgets every cached asset (loaders and registrations stay).
    static void ClearCache();

  private:
    using Erased = std::shared_ptr<void>;
    static Erased Find(std::type_index type, const std::string& path);
    static void Store(std::type_index type, const std::string& path, Erased asset, bool registered);
    static void SetLoader(std::type_index type, std::function<Erased(const std::string&)> loader);
    static std::function<Erased(const std::string&)>* LoaderFor(std::type_index type);
};

template <class T>
std::shared_ptr<T> Resources::Load(const std::string& path) {
    const std::type_index type(typeid(T));
    if (Erased found = Find(type, path))
        return std::static_pointer_cast<T>(found);
    auto* loader = LoaderFor(type);
    if (!loader)
        return nullptr;
    Erased loaded = (*loader)(path);
    if (loaded)
        Store(type, path, loaded, false);
    return std::static_pointer_cast<T>(loaded);
}

template <class T>
void Resources::RegisterLoader(Loader<T> loader) {
    SetLoader(std::type_index(typeid(T)),
              [loader](const std::string& path) -> Erased { return loader(path); });
}

template <class T>
void Resources::Register(const std::string& path, std::shared_ptr<T> asset) {
    Store(std::type_index(typeid(T)), path, std::move(asset), true);
}

}  // namespace engine
