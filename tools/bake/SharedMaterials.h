#pragma once

#include <filesystem>

namespace bake {

// The two material assets every level shares, loaded by path at run time:
//   CeramicSpray.json — "Potwise/Spray": the finished texture ("_UnderTex", set by the game) where
//                       the paint layer's alpha marks paint, the main colour elsewhere;
//   CeramicLight.json — "Potwise/Lit" with a light band in "_Illum" (Textures/CeramicLightBand.png)
//                       at scale (1, -0.5): moving the "_Illum" offset y from 0 to 1 sweeps the band
//                       from below the pot up past its rim; at offset 0 it lies below the pot, unseen.
// Returns false, after logging why, when a file cannot be written.
bool WriteSharedMaterials(const std::filesystem::path& assetRoot);

}  // namespace bake
