#pragma once

#include <filesystem>
#include <string>

#include "tools/bake/Template.h"

namespace bake {

// Writes NAME.gltf, NAME.bin and the template's PNG textures into a folder. The engine is
// left-handed and glTF right-handed (both +Y up, +Z forward): X is mirrored on the way out, for
// positions, normals, translations and rotations (x, y, z, w) -> (x, -y, -z, w), and each
// triangle's winding is swapped so faces stay outward. Texture v is flipped to glTF's top-left
// origin. Returns false, after logging why, when a file cannot be written.
bool WriteGltf(const Template& t, const std::filesystem::path& folder);

}  // namespace bake
