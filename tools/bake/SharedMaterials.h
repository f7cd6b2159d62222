#pragma once

#include <filesystem>

namespace bake {

// The two material assets every level shares, loaded by path at run time:
//   CeramicSpray.json — "Potwise/Spray": the finished texture ("_UnderTex", set by the game) where
//                       the paint layer's alpha marks paint, the main colour elsewhere;
//   CeramicLight.json — "Potwise/Lit" with a light band in "_Illum" (Textures/CeramicLightBand.png,
//                       clamped) at scale (1, -1): the band's centre sits at v = offset.y - 0.1, so
//                       moving the offset y from 0 to 1 (the reveal) sweeps it from just below the
//                       foot up to the rim; at offset 0 nothing is lit.
// Returns false, after logging why, when a file cannot be written.
bool WriteSharedMaterials(const std::filesystem::path& assetRoot);

}  // namespace bake
