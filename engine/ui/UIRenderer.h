#pragma once

#include <memory>
#include <vector>

#include "engine/render/QuadDrawer.h"

namespace engine {
class Texture;
}

namespace engine::ui {

class Canvas;

// Screen-space triangles of one texture, ready for the quad drawer.
struct UIDrawCall {
    std::shared_ptr<Texture> texture;
    std::vector<QuadVertex> vertices;  // three per triangle, pixels from the bottom-left
};

// Draws the enabled canvases in the render pipeline's canvas pass: canvases in sorting order, each
// canvas's graphics by depth, neighbouring triangles of one texture in one draw (piles of small ones
// through a layer drawn on the processor, SoftLayerPass).
class UIRenderer {
  public:
    // Adds the canvas pass to the render pipeline (once per process; canvases call it when enabled).
    static void EnsureInstalled();
    static void DrawAll();
    // The draws of one canvas, without touching GL (the pass and tests use it).
    static std::vector<UIDrawCall> BuildCanvas(Canvas& canvas);
    // Triangles drawn by the last DrawAll (benchmarks, tests).
    static int LastTriangleCount();
};

}  // namespace engine::ui
