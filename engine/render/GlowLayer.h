#pragma once

#include "engine/core/MathTypes.h"
#include "engine/render/Rect.h"

namespace engine {

// Soft additive glows drawn into a coarser layer than the frame, then added into the frame in one
// pass over the part they reach: with layer pixels of 2 to 4 frame pixels a side, a quarter to a
// sixteenth of the pixels are shaded for each glow, which on a software rasterizer is most of what
// big glows cost. Only for glows whose materials say they are soft (Material::SoftGlow), and only as
// coarse as their texels are big where they are drawn, so that the layer's pixels cannot be seen once
// blended up. The layer goes into the frame at the depth of the nearest glow drawn into it: an
// opaque thing between the nearest and the farthest of them is glowed over as if it stood behind
// them all. The setting "renderGlowLayer" 1 or 0 turns it on or off; by default it is on where a
// software rasterizer draws.
class GlowLayer {
  public:
    static bool Enabled();
    // Binds the layer for drawing the camera's rectangle `view` into it with layer pixels `scale`
    // frame pixels a side, cleared: the viewport maps the view onto the whole layer, with neither
    // depth nor stencil. False, with nothing changed, when the layer cannot be made.
    static bool Begin(const Rect& view, int scale);
    // Back to the frame: the layer is added into the frame's pixels `area` (within `view`) as a quad
    // at the depth `ndcDepth` (normalised device z of the camera's viewProjection), depth-tested, so
    // what the frame holds in front of that depth hides the layer at the frame's own resolution.
    // The viewport is the view's again, depth-tested drawing as the scene's.
    static void End(const Rect& view, const Rect& area, const Mat4& viewProjection, float ndcDepth);
    // How many times a layer has been added into a frame so far.
    static int LayersAdded();

    // Where the frame so far holds nothing but a kept picture that the processor holds too, the
    // layer can be drawn and added in on the processor instead (GlowRaster), and the result put into
    // the frame: no pass of the GPU's over the layer's pixels at all. The setting
    // "renderGlowOnProcessor" 1 or 0; by default on where a software rasterizer draws.
    static bool OnProcessorEnabled();
    // Counts a layer added on the processor; how many have been so far.
    static void NoteAddedOnProcessor();
    static int LayersAddedOnProcessor();
};

}  // namespace engine
