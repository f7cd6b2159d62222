#pragma once

#include "engine/core/MathTypes.h"
#include "engine/render/Rect.h"

namespace engine {

// Soft additive glows drawn into a layer of half the camera's width and height, then added into the
// frame in one pass over the part they reach: a quarter of the pixels shaded for each glow, which on
// a software rasterizer is most of what big glows cost. Only for glows whose textures are far softer
// than two pixels where they are drawn (a material says so: Material::HalfSize), so that the layer's
// coarser pixels cannot be seen once blended up. The layer goes into the frame at the depth of the
// nearest glow drawn into it: an opaque thing between the nearest and the farthest of them is glowed
// over as if it stood behind them all. The setting "renderHalfSizeGlow" 1 or 0 turns it
// on or off; by default it is on where a software rasterizer draws.
class HalfSizeLayer {
  public:
    static bool Enabled();
    // Binds the layer for drawing the camera's rectangle `view` into it, cleared: the viewport maps
    // the view onto the whole layer, with neither depth nor stencil. False, with nothing changed,
    // when the layer cannot be made.
    static bool Begin(const Rect& view);
    // Back to the frame: the layer is added into the frame's pixels `area` (within `view`) as a quad
    // at the depth `ndcDepth` (normalised device z of the camera's viewProjection), depth-tested, so
    // what the frame holds in front of that depth hides the layer at the frame's own resolution.
    // The viewport is the view's again, depth-tested drawing as the scene's.
    static void End(const Rect& view, const Rect& area, const Mat4& viewProjection, float ndcDepth);
    // How many times a layer has been added into a frame so far.
    static int LayersAdded();
};

}  // namespace engine
