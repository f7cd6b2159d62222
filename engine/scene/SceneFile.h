#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Prefab;

// Scenes and prefabs as JSON files (docs/scene-files.md): an object tree with names, active flags,
// poses, UI rectangles and components whose fields are read through each kind's field list.
// References to objects of the same file are slash paths of names from one of its roots; assets are
// resource paths; {"prefab": PATH} places a clone of another prefab, with overrides.
//
// Scenes are assets/Scenes/NAME.scene.json, prefabs assets/Prefabs/PATH.prefab.json (found among every
// asset root). A bad file is refused whole, with one line naming the file, the object path and the
// field.
class SceneFile {
  public:
    struct Options {
        // Keep components of unregistered kinds as AuthoredData instead of refusing the file.
        bool keepUnknownKinds;
    };

    // JSON nested deeper than this is refused before it is parsed.
    static constexpr int kMaxJsonDepth = 200;

    // A prefab file ({"root": {...}}) as a template. None, with error set, when refused.
    static std::shared_ptr<Prefab> LoadPrefab(const std::filesystem::path& file, std::string& error,
                                              const Options& options = Options{false});
    // A scene file ({"objects": [...]}): its root objects as the children of a detached holder.
    static std::unique_ptr<GameObject> ReadScene(const std::filesystem::path& file, std::string& error,
                                                 const Options& options = Options{false});
    // The same from text; label names the file in refusals.
    static std::shared_ptr<Prefab> PrefabFromText(const std::string& text, const std::string& label,
                                                  std::string& error,
                                                  const Options& options = Options{false});
    static std::unique_ptr<GameObject> SceneFromText(const std::string& text, const std::string& label,
                                                     std::string& error,
                                                     const Options& options = Options{false});

    // Makes Resources::Load<Prefab>("UIs/ShowAdCanvas") find Prefabs/UIs/ShowAdCanvas.prefab.json,
    // with refusals logged. Once per run is enough; later calls do nothing.
    static void RegisterWithResources();
    // Why the last attempt to load the prefab at this resource path was refused ("" when it was not).
    static std::string RefusalOf(const std::string& path);

    // Registers every Scenes/NAME.scene.json of the asset roots with the SceneManager under NAME (the
    // first root holding a name wins). Returns the names.
    static std::vector<std::string> RegisterScenes();
    // The scene and prefab files of one folder tree (a scene or prefab per file, by its suffix).
    static std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& dir);
};

}  // namespace engine
