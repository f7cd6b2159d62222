#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Prefab;

// Level templates (and any other authored object tree) as glTF 2.0 files: nodes become objects with
// their pose, meshes become MeshFilter + MeshRenderer with the file's materials, and the components
// listed in each node's extras ({"components":[{"type":"ObjectPart", ...fields}]}) are made through
// the ComponentRegistry, their fields read by the kind itself.
//
// glTF is right-handed and our space left-handed: X is mirrored once here (positions, normals and
// translations (x, y, z) -> (-x, y, z), rotations (x, y, z, w) -> (x, -y, -z, w), the last two corners
// of every triangle swapped back) and texture v is flipped (v' = 1 - v), so the meshes are exactly the
// ones the writer had.
class GltfTemplate {
  public:
    struct Options {
        // Keep components of unregistered kinds as AuthoredData instead of refusing the file.
        bool keepUnknownKinds;
    };

    // Builds the template of a file. A file that cannot be read, or whose data is malformed (an
    // unknown component kind, a bad field, a broken mesh), is refused: none is returned and error
    // names the node and the reason.
    static std::shared_ptr<Prefab> Load(const std::filesystem::path& file, std::string& error,
                                        const Options& options);
    static std::shared_ptr<Prefab> Load(const std::filesystem::path& file, std::string& error) {
        return Load(file, error, Options{false});
    }
    static std::shared_ptr<Prefab> LoadFromMemory(const std::string& gltfJson,
                                                  const std::filesystem::path& baseDir, std::string& error,
                                                  const Options& options = Options{});

    // Makes Resources::Load<Prefab>("Level7") find "Levels/Level7.gltf" (or "Level7.gltf") among the
    // asset roots, with refusals logged.
    static void RegisterWithResources();
};

}  // namespace engine
