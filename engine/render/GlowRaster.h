#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/Rect.h"

namespace engine {

class Texture2D;

// Soft additive glows on the processor, for a frame whose pixels the processor holds already (a kept
// picture): drawn into a coarse layer as the glow layer draws them on the GPU, then added into the
// picture as the GPU adds that layer. On a software rasterizer the layer's drawing and its pass over
// most of the frame were about half of what a frame of the selling screen cost; here they are plain
// memory work on the main thread.

// A glow (or another particle) on screen: an upright square (the camera's rectangle's pixels from its
// bottom-left corner), the colour its texels are multiplied by, and its depth (0 near to 1 far).
struct GlowQuad {
    Vec2 min, max;
    Vec4 color;
    float depth = 0.0f;
};

// A coarse layer over a camera's rectangle of viewWidth × viewHeight pixels: width × height layer
// pixels, RGBA8 rows bottom-up, each the colour its glows added (weighted by their alpha) over black
// with an alpha of one.
struct GlowPicture {
    int width = 0, height = 0;
    float viewWidth = 0.0f, viewHeight = 0.0f;
    std::vector<uint32_t> pixels;
};

// The layer cleared, with layer pixels `scale` frame pixels a side (the last row and column cut short
// where the view is not a whole number of them: the layer spans the view exactly).
void BeginGlowPicture(GlowPicture& layer, float viewWidth, float viewHeight, int scale);

// The quads added into the layer, each texel sampled with the texture's filter and wrap at the centre
// of a layer pixel, times the quad's colour, added weighted by its alpha.
void DrawGlowQuads(GlowPicture& layer, const std::vector<GlowQuad>& quads, const Texture2D& texture);

// A picture of a camera's rectangle that the processor holds: RGBA8 colour and the depth of each pixel
// (0 near to 1 far), rows bottom-up.
struct HeldPicture {
    int width = 0, height = 0;
    const uint8_t* colour = nullptr;
    const float* depth = nullptr;
};

// Particles that come before the glows, drawn into `colour` (a copy of the picture's colour) as the
// GPU would draw them over it: depth-tested against the picture's depth (no nearer than it), blended
// over what is there (alpha) or added (additive), each texel sampled with the texture's filter and
// wrap at a pixel centre, in the order given.
void DrawQuadsOver(const HeldPicture& picture, uint8_t* colour, const std::vector<GlowQuad>& quads,
                   const Texture2D& texture, bool additive);

// Into `out` (RGBA8 rows bottom-up, the box's size): the picture's pixels in the box with the layer
// added where the picture lies at `layerDepth` or farther, the layer filtered up bilinearly between
// its pixel centres and held at its edges. The layer spans the whole picture.
void AddGlowPicture(const GlowPicture& layer, const HeldPicture& picture, const PixelBox& box,
                    float layerDepth, std::vector<uint8_t>& out);

}  // namespace engine
