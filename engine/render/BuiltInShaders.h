#pragma once

#include <memory>
#include <vector>

namespace engine {

class Shader;

// The engine's own shaders:
//   "Potwise/Lit"      lit surface: _Color x _MainTex, soft key light, hemisphere ambient, point and
//                      spot tints, a light band from _Illum (offset/scale per property)
//   "Potwise/Spray"    lit: _UnderTex where the global _SprayTex's alpha marks paint, _Color elsewhere
//   "Potwise/Unlit"    _Color x _MainTex
//   "Potwise/Particle" vertex colour x _Color x _MainTex, camera-facing billboards
//   "Potwise/Stamp"    _MainTex stamped over _SurfaceTex at _SourceTexCoords: stamped texels turn dark red
//   "Potwise/UI"       pixel-space quads: vertex colour x _MainTex
std::vector<std::shared_ptr<Shader>> MakeBuiltInShaders();

}  // namespace engine
