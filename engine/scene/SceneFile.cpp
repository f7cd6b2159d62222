/*
 * Turns scene and prefab JSON into detached object trees. Text is depth-checked and parsed, then a
 * TreeReader builds objects and components and afterwards applies the queued fields. Problems
 * anywhere below are thrown as a Refusal, which the two FromText functions turn into an error
 * string and a null result, so a half-built tree never reaches the caller. Placing a prefab goes
 * through Resources, which comes back into LoadPrefab by way of the registered source; the stack
 * of loading paths and the map of refusals are shared across those nested loads.
 * RegisterWithResources must therefore run before files that place prefabs are read.
 */
#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/FieldList.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/scene/AuthoredData.h"
#include "engine/scene/JsonDepth.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

using json = nlohmann::json;

constexpr const char* kSceneSuffix = ".scene.json";
constexpr const char* kPrefabSuffix = ".prefab.json";
// Prefabs placing prefabs placing prefabs...: deeper than this is surely a mistake.
constexpr size_t kMaxPrefabNesting = 32;

// Thrown to abandon a whole file. It does not derive from std::exception, so the FromText
// functions need a separate catch for it; they also put the file label in front of the text.
struct Refusal {
    std::string text;
};

// An empty path means the problem belongs to the file or to a root entry not yet named, so the
// object prefix is dropped. Otherwise the text reads like "object 'Canvas/Ok': unknown component
// kind 'Foo'".
[[noreturn]] void Refuse(const std::string& objectPath, const std::string& why) {
    throw Refusal{objectPath.empty() ? why : "object '" + objectPath + "': " + why};
}

// The prefabs being loaded right now, innermost last: a prefab that places itself is refused.
std::vector<std::string>& LoadingPrefabs() {
    static std::vector<std::string> stack;
    return stack;
}

// Last refusal by resource path. The prefab source writes it and RefusalOf reads it, which is how
// the reason gets past Resources::Load, whose result is only a null pointer.
std::map<std::string, std::string>& Refusals() {
    static std::map<std::string, std::string> refusals;
    return refusals;
}

// Callers must already know that j is an object, because it.key() throws on the iterators of other
// JSON kinds.
void OnlyKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& path,
              const std::string& what) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known =
            std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
        if (!known)
            Refuse(path, what + " has an unknown key '" + it.key() + "'");
    }
}

// Returns false and leaves out untouched when the key is absent, so callers can preload out with
// the value to keep. A value that is present but unreadable does not return at all: it refuses the
// file.
template <class V>
bool ReadValue(const json& parent, const char* key, V& out, const std::string& path,
               const std::string& what) {
    auto it = parent.find(key);
    if (it == parent.end())
        return false;
    std::string why;
    json empty = json::object();
    // The codec wants a reader as well as the value. This one has no fields and no lookup, so
    // ReadValue suits plain values such as vectors, not object references.
    FieldReader none(empty, nullptr);
    if (!FieldCodec<V>::Read(*it, out, none, why))
        Refuse(path, what + " '" + key + "' " + why);
    return true;
}

// Builds the object tree of one file in two passes: objects and components first, then the fields,
// so a reference may name any object of the file, before or after the one that holds it.
class TreeReader {
  public:
    explicit TreeReader(const SceneFile::Options& options) : m_options(options) {}

    // One entry of "objects", "root" or "children": a plain object, or a placed prefab. The entry is
    // made, put under its parent (so a UI rectangle sees its parent's), then filled.
    std::unique_ptr<GameObject> ReadEntry(const json& j, const std::string& parentPath, GameObject* parent) {
        // MakeEntry has to run before the prefab is pushed below: it compares the entry with the
        // prefabs above it, and would otherwise compare it with itself. It also proves that
        // "prefab" is a text, which the get below relies on.
        std::unique_ptr<GameObject> made = MakeEntry(j, parentPath);
        GameObject* object = made.get();
        const bool placed = j.contains("prefab");
        if (placed)
            m_placedAbove.push_back(j["prefab"].get<std::string>());
        // After this the parent owns the object and made is null; the raw pointer taken above
        // stays usable for filling.
        if (parent)
            parent->AdoptChild(std::move(made));
        // The path uses the object's real name, so a placed prefab without a "name" is reported
        // under the name of its prefab's root.
        FillEntry(j, *object, PathOf(parentPath, object->Name()));
        if (placed)
            m_placedAbove.pop_back();
        // Holds the object only when no parent was given; for a child the result is null and the
        // caller ignores it.
        return made;
    }

    // Pass 2, once the whole tree stands: references resolve as paths from the given roots.
    void ApplyFields(const std::vector<GameObject*>& roots) {
        auto lookup = [&roots](const std::string& path) -> GameObject* { return Resolve(roots, path); };
        // Entries run in the order they were queued. Components of a placed entry are queued
        // before its overrides, and two overrides of one component are applied in list order.
        for (const Pending& p : m_pending) {
            FieldReader reader(*p.fields, lookup);
            ComponentRegistry::ApplyFields(p.type, *p.component, reader);
            if (!reader.Ok())
                Refuse(p.path, p.type + " " + reader.Errors().front());
        }
    }

  private:
    // The prefabs placed by the entries being read, innermost last.
    std::vector<std::string> m_placedAbove;

    // A component that already exists but whose fields still wait for pass 2. The fields pointer
    // aims into the parsed document, so that document must outlive the reader and stay unchanged
    // until ApplyFields is done.
    struct Pending {
        std::string path;
        std::string type;
        const json* fields;
        Component* component;
    };

    // Creates the bare object, or the clone of a placed prefab, and checks the entry's keys.
    // Everything else in the entry is left to FillEntry, once the object has its parent.
    std::unique_ptr<GameObject> MakeEntry(const json& j, const std::string& parentPath) {
        if (!j.is_object())
            Refuse(parentPath, "an object entry is not a JSON object");
        if (j.contains("prefab")) {
            OnlyKeys(j,
                     {"prefab", "name", "active", "transform", "rect", "components", "children", "overrides"},
                     PathOf(parentPath, NameOf(j, parentPath, "")), "a placed prefab");
            return PlacePrefab(j, parentPath);
        }
        const std::string name = NameOf(j, parentPath, "");
        OnlyKeys(j, {"name", "active", "transform", "rect", "components", "children"},
                 PathOf(parentPath, name), "the object");
        if (name.empty())
            Refuse(parentPath, "an object has no name");
        return GameObject::CreateDetached(name);
    }

    // The order matters: the rectangle is set before the children, whose own rectangles depend on
    // it, and overrides are read before the children, so their paths cannot reach objects that
    // this entry adds itself.
    void FillEntry(const json& j, GameObject& object, const std::string& path) {
        if (j.contains("active")) {
            if (!j["active"].is_boolean())
                Refuse(path, "'active' is not true or false");
            object.SetActive(j["active"].get<bool>());
        }
        ReadTransform(j, object, path);
        ReadComponents(j, object, path);
        ReadOverrides(j, object, path);
        if (auto children = j.find("children"); children != j.end()) {
            if (!children->is_array())
                Refuse(path, "'children' is not a list");
            for (const json& child : *children)
                ReadEntry(child, path, &object);
        }
    }

    static std::string PathOf(const std::string& parent, const std::string& name) {
        return parent.empty() ? name : parent + "/" + name;
    }

    // Gives the fallback only when the key is absent; an explicit "" comes back as "" and the
    // callers refuse it. A '/' is refused because it separates the names in reference paths, so
    // such an object could not be addressed.
    static std::string NameOf(const json& j, const std::string& parentPath, const std::string& fallback) {
        auto it = j.find("name");
        if (it == j.end())
            return fallback;
        if (!it->is_string())
            Refuse(parentPath, "an object's name is not a text");
        const std::string name = it->get<std::string>();
        if (name.find('/') != std::string::npos)
            Refuse(PathOf(parentPath, name), "an object's name may not hold '/'");
        return name;
    }

    // The first part of the path picks a root by name and the rest is searched below it.
    // "Canvas/Panel/Title" selects the root "Canvas" and then finds "Panel/Title" under it.
    // Without a slash, substr(0, npos) yields the whole path and the root itself is the answer.
    static GameObject* Resolve(const std::vector<GameObject*>& roots, const std::string& path) {
        size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (GameObject* root : roots) {
            if (root->Name() != first)
                continue;
            if (slash == std::string::npos)
                return root;
            Transform* found = root->GetTransform()->Find(path.substr(slash + 1));
            // The first root with the name decides. When the rest is not found below it, later
            // roots of the same name are not tried.
            return found ? found->GetGameObject() : nullptr;
        }
        return nullptr;
    }

    // Clones the prefab that Resources holds, so filling this entry changes the copy and not the
    // shared template. The clone keeps the name of the prefab's root unless the entry gives one.
    std::unique_ptr<GameObject> PlacePrefab(const json& j, const std::string& parentPath) {
        if (!j["prefab"].is_string())
            Refuse(parentPath, "'prefab' is not a resource path");
        const std::string prefabPath = j["prefab"].get<std::string>();
        // The clone has no name yet, so refusals fall back to the resource path: prefab "UIs/Ok"
        // under "Canvas" is reported as "Canvas/UIs/Ok".
        const std::string label = PathOf(parentPath, NameOf(j, parentPath, prefabPath));
        // A second copy at the first one's own origin draws and runs the same thing twice in one place.
        if (!m_placedAbove.empty() && m_placedAbove.back() == prefabPath && !j.contains("transform"))
            Refuse(label, "prefab '" + prefabPath + "' is placed at the origin of a copy of itself");
        std::shared_ptr<Prefab> prefab = Resources::Load<Prefab>(prefabPath);
        if (!prefab) {
            // An empty reason means no refusal is on record for the path, which is reported as a
            // name that leads to no prefab. Otherwise the inner file's reason is quoted, so a
            // nested failure shows the chain down to its source.
            std::string why = SceneFile::RefusalOf(prefabPath);
            Refuse(label, "prefab '" + prefabPath + "' " +
                              (why.empty() ? "names no prefab" : "was refused: " + why));
        }
        std::unique_ptr<GameObject> object = GameObject::CloneDetached(prefab->Root());
        if (j.contains("name"))
            object->SetName(NameOf(j, parentPath, ""));
        if (object->Name().empty())
            Refuse(label, "an object has no name");
        return object;
    }

    // Applies "transform" and "rect", touching only what the entry names. For a placed prefab the
    // object already carries the prefab's pose, and keys left out keep it.
    static void ReadTransform(const json& j, GameObject& object, const std::string& path) {
        Transform& t = *object.GetTransform();
        if (auto it = j.find("transform"); it != j.end()) {
            if (!it->is_object())
                Refuse(path, "'transform' is not an object");
            OnlyKeys(*it, {"position", "euler", "scale"}, path, "'transform'");
            // Shared by the three reads below. Each setter runs only when its own key was read, so
            // a value left over from the key before is never applied.
            Vec3 v(0.0f);
            if (ReadValue(*it, "position", v, path, "transform"))
                t.SetLocalPosition(v);
            if (ReadValue(*it, "euler", v, path, "transform"))
                t.SetLocalEulerAngles(v);
            if (ReadValue(*it, "scale", v, path, "transform"))
                t.SetLocalScale(v);
        }
        if (auto it = j.find("rect"); it != j.end()) {
            if (!it->is_object())
                Refuse(path, "'rect' is not an object");
            OnlyKeys(*it, {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}, path,
                     "'rect'");
            auto* rect = object.GetComponent<ui::RectTransform>();
            if (!rect)
                rect = object.AddComponent<ui::RectTransform>();
            // Starting from the current values lets a partial "rect" work: keys that are absent
            // write back what the rectangle already had.
            Vec2 anchorMin = rect->AnchorMin(), anchorMax = rect->AnchorMax(), pivot = rect->Pivot();
            Vec2 size = rect->SizeDelta();
            Vec2 position = rect->AnchoredPosition();
            ReadValue(*it, "anchorMin", anchorMin, path, "rect");
            ReadValue(*it, "anchorMax", anchorMax, path, "rect");
            ReadValue(*it, "pivot", pivot, path, "rect");
            ReadValue(*it, "sizeDelta", size, path, "rect");
            ReadValue(*it, "anchoredPosition", position, path, "rect");
            // The parent's rectangle already stands (parents are read first), so the anchored position
            // lands where the anchors say.
            rect->SetSizeDelta(size);
            rect->SetAnchors(anchorMin, anchorMax);
            rect->SetPivot(pivot);
            rect->SetAnchoredPosition(position);
        }
    }

    // Pass 1 for components: each one is made and switched on or off here, while its fields are
    // only queued, since they may refer to objects not read yet.
    void ReadComponents(const json& j, GameObject& object, const std::string& path) {
        auto list = j.find("components");
        if (list == j.end())
            return;
        if (!list->is_array())
            Refuse(path, "'components' is not a list");
        for (const json& entry : *list) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                Refuse(path, "a component entry has no type");
            const std::string type = entry["type"].get<std::string>();
            if (!ComponentRegistry::Has(type)) {
                if (!m_options.keepUnknownKinds)
                    Refuse(path, "unknown component kind '" + type + "'");
                // Stores the kind and the whole entry, with its "type" and any "enabled" still
                // inside. Nothing is queued for it, so its field names and values go unchecked.
                auto* data = object.AddComponent<AuthoredData>();
                data->m_type = type;
                data->m_fields = entry;
                continue;
            }
            CheckFieldNames(entry, type, path);
            Component* component = ComponentRegistry::Make(type, object);
            if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
                if (!enabled->is_boolean())
                    Refuse(path, type + " 'enabled' is not true or false");
                component->SetEnabled(enabled->get<bool>());
            }
            // The address of entry stays valid because list points into the document, which is not
            // altered while the tree is read.
            m_pending.push_back({path, type, &entry, component});
        }
    }

    // A placed prefab's "overrides": [{"path": "Panel/Title", "type": "Label", FIELD: VALUE, ...}] set
    // fields of a component the prefab brought (the first of that kind on the object at that path
    // below the placed root; "" is the root itself). Fields not named keep the prefab's values.
    void ReadOverrides(const json& j, GameObject& placed, const std::string& path) {
        auto list = j.find("overrides");
        if (list == j.end())
            return;
        if (!list->is_array())
            Refuse(path, "'overrides' is not a list");
        for (const json& entry : *list) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string() ||
                !entry.contains("path") || !entry["path"].is_string()) {
                Refuse(path, "an override has no path or no type");
            }
            const std::string type = entry["type"].get<std::string>();
            const std::string relative = entry["path"].get<std::string>();
            // Used for messages only. With path "Canvas/Shop" and relative "Panel/Title", problems
            // are reported on "Canvas/Shop/Panel/Title".
            const std::string target = relative.empty() ? path : path + "/" + relative;
            GameObject* object = &placed;
            if (!relative.empty()) {
                Transform* found = placed.GetTransform()->Find(relative);
                if (!found)
                    Refuse(path, "an override names no object of the prefab: '" + relative + "'");
                object = found->GetGameObject();
            }
            Component* component = nullptr;
            // Takes the first component of the kind. Those of the clone existed before
            // ReadComponents added the entry's own, so a second one of the same kind cannot be
            // reached from here.
            for (const auto& c : object->Components()) {
                if (ComponentRegistry::TypeOf(*c) == type) {
                    component = c.get();
                    break;
                }
            }
            if (!component)
                Refuse(target, "an override names a kind the object does not have: '" + type + "'");
            // "path" is reserved here as well, since it addresses the override and is not a field
            // of the component.
            CheckFieldNames(entry, type, target, {"type", "path", "enabled"});
            if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
                if (!enabled->is_boolean())
                    Refuse(target, type + " 'enabled' is not true or false");
                component->SetEnabled(enabled->get<bool>());
            }
            m_pending.push_back({target, type, &entry, component});
        }
    }

    // A misspelt field would otherwise be silently ignored.
    static void CheckFieldNames(const json& entry, const std::string& type, const std::string& path,
                                std::initializer_list<const char*> reserved = {"type", "enabled"}) {
        // A kind without a field list cannot be checked, so its entries pass with whatever keys
        // they hold.
        const std::vector<std::string>* names = ComponentRegistry::FieldNames(type);
        if (!names)
            return;
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (std::any_of(reserved.begin(), reserved.end(), [&](const char* k) { return it.key() == k; }))
                continue;
            if (std::find(names->begin(), names->end(), it.key()) == names->end())
                Refuse(path, type + " has no field '" + it.key() + "'");
        }
    }

    SceneFile::Options m_options;
    std::vector<Pending> m_pending;
};

// Measures the depth before json::parse sees the text: 200 levels pass, 201 are refused. Valid
// JSON whose top is not an object, such as a bare list, is refused too, so callers may look up
// keys straight away.
json ParseText(const std::string& text) {
    if (!JsonDepth::Within(text, SceneFile::kMaxJsonDepth))
        throw Refusal{"JSON nested deeper than " + std::to_string(SceneFile::kMaxJsonDepth) + " levels"};
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        throw Refusal{std::string("not valid JSON: ") + e.what()};
    }
    if (!j.is_object())
        throw Refusal{"the file is not a JSON object"};
    return j;
}

// The error_code overload makes a missing or unreachable file a plain false instead of an
// exception; directories are turned away by the same test. Binary mode keeps the bytes as they are
// on disk.
bool ReadFile(const std::filesystem::path& file, std::string& text) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return static_cast<bool>(in) || in.eof();
}

// The size test must come first: for "a.json" and ".scene.json" the subtraction would be 6 - 11,
// which wraps around in an unsigned type and makes compare throw.
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::shared_ptr<Prefab> SceneFile::PrefabFromText(const std::string& text, const std::string& label,
                                                  std::string& error, const Options& options) {
    try {
        json j = ParseText(text);
        OnlyKeys(j, {"root"}, "", "the prefab file");
        if (!j.contains("root"))
            throw Refusal{"a prefab file has a \"root\" object"};
        TreeReader reader(options);
        std::unique_ptr<GameObject> root = reader.ReadEntry(j["root"], "", nullptr);
        // All objects of the file exist by now. References start with the root's own name, since
        // the root is the only entry in the list.
        reader.ApplyFields({root.get()});
        return std::make_shared<Prefab>(std::move(root));
    } catch (const Refusal& r) {
        error = label + ": " + r.text;
    } catch (const std::exception& e) {
        // Catches what the explicit checks did not foresee, for example a JSON type error thrown
        // by the library while an entry is read.
        error = label + ": malformed data: " + e.what();
    }
    return nullptr;
}

std::unique_ptr<GameObject> SceneFile::SceneFromText(const std::string& text, const std::string& label,
                                                     std::string& error, const Options& options) {
    try {
        json j = ParseText(text);
        OnlyKeys(j, {"objects"}, "", "the scene file");
        auto objects = j.find("objects");
        if (objects == j.end() || !objects->is_array())
            throw Refusal{"a scene file has an \"objects\" list"};
        TreeReader reader(options);
        // The holder owns the roots but takes no part in paths: entries are read with an empty
        // parent path, so references begin at a root's name and not at "Scene".
        std::unique_ptr<GameObject> holder = GameObject::CreateDetached("Scene");
        std::vector<GameObject*> roots;
        for (const json& entry : *objects) {
            std::unique_ptr<GameObject> root = reader.ReadEntry(entry, "", nullptr);
            // The raw pointer is taken before ownership moves to the holder, and stays valid
            // because the holder lives until the fields are applied.
            roots.push_back(root.get());
            holder->AdoptChild(std::move(root));
        }
        // Runs after the loop, not inside it, so an object of the first root can refer to one in
        // the last.
        reader.ApplyFields(roots);
        return holder;
    } catch (const Refusal& r) {
        error = label + ": " + r.text;
    } catch (const std::exception& e) {
        error = label + ": malformed data: " + e.what();
    }
    return nullptr;
}

std::shared_ptr<Prefab> SceneFile::LoadPrefab(const std::filesystem::path& file, std::string& error,
                                              const Options& options) {
    std::string text;
    if (!ReadFile(file, text)) {
        error = file.string() + ": the file is missing or cannot be read";
        return nullptr;
    }
    return PrefabFromText(text, file.string(), error, options);
}

std::unique_ptr<GameObject> SceneFile::ReadScene(const std::filesystem::path& file, std::string& error,
                                                 const Options& options) {
    std::string text;
    if (!ReadFile(file, text)) {
        error = file.string() + ": the file is missing or cannot be read";
        return nullptr;
    }
    return SceneFromText(text, file.string(), error, options);
}

void SceneFile::RegisterWithResources() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Resources::AddPrefabSource([](const std::string& path) -> std::shared_ptr<Prefab> {
        auto file = AssetPaths::Find("Prefabs/" + path + kPrefabSuffix);
        // Returning null without recording a refusal lets PlacePrefab tell a path with no file
        // from a file that was refused.
        if (!file)
            return nullptr;
        auto& loading = LoadingPrefabs();
        std::string error;
        std::shared_ptr<Prefab> prefab;
        // A path already on the stack means that loading it led back to it, directly or through
        // other prefabs: A places B, which places A. The length test catches long chains without a
        // repeat; with 32 loads under way, the next is refused.
        if (std::find(loading.begin(), loading.end(), path) != loading.end()) {
            error = file->string() + ": the prefab places itself";
        } else if (loading.size() >= kMaxPrefabNesting) {
            error = file->string() + ": prefabs are nested too deeply";
        } else {
            // LoadPrefab may re-enter this function for the prefabs it places, so the path has to
            // be on the stack before the call. Refusals come back as null and not as exceptions,
            // so the pop is reached after them.
            loading.push_back(path);
            prefab = LoadPrefab(*file, error);
            loading.pop_back();
        }
        if (prefab) {
            // A load that succeeds clears the reason left by an earlier failure, so RefusalOf does
            // not report a stale one.
            Refusals().erase(path);
        } else {
            Refusals()[path] = error;
            Log::System(LogLevel::Error, "Prefab " + path + " refused: " + error);
        }
        return prefab;
    });
}

std::string SceneFile::RefusalOf(const std::string& path) {
    auto it = Refusals().find(path);
    return it == Refusals().end() ? std::string() : it->second;
}

std::vector<std::string> SceneFile::RegisterScenes() {
    std::vector<std::string> names;
    for (const auto& root : AssetPaths::Roots()) {
        std::error_code ec;
        const auto dir = root / "Scenes";
        if (!std::filesystem::is_directory(dir, ec))
            continue;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            const std::string file = entry.path().filename().string();
            if (entry.is_regular_file(ec) && EndsWith(file, kSceneSuffix))
                files.push_back(entry.path());
        }
        // Directory iteration has no fixed order; sorting makes the registration order the same on
        // every run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::string filename = file.filename().string();
            // "Menu.scene.json" has 15 characters and the suffix 11, which leaves "Menu".
            std::string name = filename.substr(0, filename.size() - std::string(kSceneSuffix).size());
            if (std::find(names.begin(), names.end(), name) != names.end())
                continue;
            names.push_back(name);
            // The path is captured by value because the reader outlives this loop. The file is
            // opened and parsed when the reader is called, so a bad scene shows up then and not
            // here.
            SceneManager::RegisterReader(name, [file](std::string& error) { return ReadScene(file, error); });
        }
    }
    return names;
}

std::vector<std::filesystem::path> SceneFile::FilesUnder(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return files;
    // Advancing with an error_code ends the walk on a failure instead of throwing, and the files
    // gathered so far are still returned, sorted.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && (EndsWith(name, kSceneSuffix) || EndsWith(name, kPrefabSuffix)))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace engine
