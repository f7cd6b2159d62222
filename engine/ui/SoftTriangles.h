#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/QuadDrawer.h"
#include "engine/render/Rect.h"

namespace engine {
class Texture2D;
}

namespace engine::ui {

// A rectangle of the target (pixels from the bottom-left) held as premultiplied RGBA8, rows bottom-up,
// `stride` pixels apart, in memory the layer does not own.
struct SoftLayer {
    int x = 0, y = 0, width = 0, height = 0;
    uint8_t* pixels = nullptr;
    int stride = 0;
};

// Draws textured triangles (three vertices each, in target pixels) into a cleared layer on the
// processor, as the GPU would blend them in order over it: every pixel whose centre a triangle covers (each
// pixel of an edge two triangles share goes to one of them), sampled with the texture's filter and wrap at
// the texture coordinate interpolated across the screen, times the interpolated vertex colour, laid over what
// the layer holds. Parts outside the layer are left out.
void DrawSoftTriangles(const std::vector<QuadVertex>& vertices, const Texture2D& texture,
                       const SoftLayer& layer);

// Draws textured triangles over a frame held on the processor (RGBA8, not premultiplied) as the GPU
// draws them with its alpha blend: in order, every pixel whose centre a triangle covers sampled as
// above and blended over what is there.
void DrawSoftTrianglesOver(const std::vector<QuadVertex>& vertices, const Texture2D& texture,
                           const SoftLayer& frame);

// Lays a layer drawn by DrawSoftTriangles (premultiplied) over a frame held on the processor, as the
// GPU lays it with a premultiplied blend.
void LayOver(const SoftLayer& layer, const SoftLayer& frame);

// The pixels the triangles cover, added up (overlaps counted again).
float TrianglesArea(const std::vector<QuadVertex>& vertices);

// The rectangle of whole pixels the triangles reach within a target of width x height: the layer
// they need.
PixelBox PixelsReached(const std::vector<QuadVertex>& vertices, int width, int height);

}  // namespace engine::ui
