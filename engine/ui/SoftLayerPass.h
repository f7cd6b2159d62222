#pragma once

#include "engine/ui/UIRenderer.h"

namespace engine::ui {

// Piles of small textured triangles (a sale's flying coins) drawn on the processor into a layer over
// the rectangle they span, which one quad then lays over the target. On a software rasterizer a small
// triangle costs several times its pixels (set-up, blocks it covers in part, the shader run on whole
// blocks); here each covered pixel is sampled and blended once, and the quad is one cheap pass. The
// picture is the one the GPU would draw, to within rounding. The setting "renderUiSoftLayer" 1 or 0
// turns it on or off; by default it is on where a software rasterizer draws.
class SoftLayerPass {
  public:
    // Draws the call so into the active target when it is worth it: many triangles that overlap
    // (their areas add up to half the rectangle they span or more), of a texture whose pixels are at
    // hand. False, with nothing drawn, otherwise (the caller draws it as usual).
    static bool Draw(const UIDrawCall& call);
    // Draws the call over the frame held on the processor (HeldFrame) when one is held for the target
    // and the call's texture has its pixels at hand: piles through a layer as above, laid over the
    // held pixels, anything else straight over them. False, with nothing drawn, otherwise.
    static bool DrawOverHeld(const UIDrawCall& call);
    // The layers drawn since the last call to this (frames, tests).
    static int TakeLayersDrawn();
    // The calls drawn over a held frame since the last call to this (frames, tests).
    static int TakeDrawnOverHeld();
};

}  // namespace engine::ui
