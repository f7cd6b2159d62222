#pragma once

#include <memory>
#include <string>

namespace engine {

class Material;
class Texture2D;

// Loaders for the renderer's assets, by path without extension under the asset roots:
//   textures   "Textures/black_bg"  -> Textures/black_bg.png
//   materials  "CeramicSpray"       -> CeramicSpray.material.json, for example
//     {"shader": "Potwise/Spray", "blend": "opaque", "doubleSided": false, "renderQueue": 0,
//      "colors": {"_Color": [1, 1, 1, 1]}, "floats": {"_Glossiness": 0.3},
//      "vectors": {"_SourceTexCoords": [0, 0, 1, 1]},
//      "textures": {"_MainTex": "Textures/pot", "_Illum": {"path": "Textures/band",
//                   "offset": [0, 0], "scale": [1, 1]}}}
// A missing or broken file is none (logged), never a crash. Materials and textures load the same
// with or without graphics.
class RenderAssets {
  public:
    static void RegisterLoaders();
    static std::shared_ptr<Texture2D> LoadTexture(const std::string& path);
    static std::shared_ptr<Material> LoadMaterial(const std::string& path);
    // Parses material text (the file format above); none, with the reason logged, when it is broken.
    static std::shared_ptr<Material> ParseMaterial(const std::string& json, const std::string& name);
};

}  // namespace engine
