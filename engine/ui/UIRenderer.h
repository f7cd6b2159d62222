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

// What a canvas draws: its triangles in drawing order, and apart from them the parts of them that
// come out fully opaque (UIBatch::opaque). Each graphic's vertices carry in z a depth one step nearer
// than the graphic before it, counted on from the order the canvas was built from.
struct UICanvasDraws {
    std::vector<UIDrawCall> calls;
    std::vector<UIDrawCall> opaque;
    int graphics = 0;
};

// Draws the enabled canvases in the render pipeline's canvas pass: canvases in sorting order, each
// canvas's graphics by depth, neighbouring triangles of one texture in one draw. Where a target has a
// depth buffer, the opaque parts are drawn first, nearest first, so that what they hide (a pile of
// flying coins, say) is not shaded; the picture is the same. The setting "renderUiOcclusion" 0 turns
// that off.
class UIRenderer {
  public:
    // Adds the canvas pass to the render pipeline (once per process; canvases call it when enabled).
    static void EnsureInstalled();
    static void DrawAll();
    // The draws of one canvas, without touching GL (the pass and tests use it).
    static UICanvasDraws BuildCanvas(Canvas& canvas, int firstOrder = 0);
    // Triangles drawn by the last DrawAll (benchmarks, tests), and of them the opaque parts drawn to
    // hide what lies behind them.
    static int LastTriangleCount();
    static int LastOpaqueTriangleCount();
};

}  // namespace engine::ui
