#pragma once

#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

class Camera;
class MeshRenderer;

// Where the edge filter runs when the frame's edges are marked by the scene's own geometry
// (GraphicsDevice::MarksEdgesByGeometry): thin strips along the outlines, creases and silhouettes of
// what a camera drew, set in the frame's stencil wherever they are not hidden behind something.
class EdgeMarks {
  public:
    // Half the width of a strip, in pixels: the pixels on both sides of an edge are marked.
    static constexpr float kHalfWidth = 1.5f;
    // A strip is tested against the depth drawn a little nearer the camera than its edge (this
    // fraction of the distance), so the surfaces the edge divides do not hide it. A round surface
    // turns towards the eye fast inside its silhouette: at 2 % the pixels just inside a ball's
    // outline hid its strip, and only the outer side was smoothed.
    static constexpr float kTowardEye = 0.05f;

    // The strips of these renderers (those whose material smooths its edges) as the camera sees
    // them, into its pixel rectangle of the frame bound now, with the depth the camera drew.
    static void Draw(const Camera& camera, const std::vector<MeshRenderer*>& renderers);
};

}  // namespace engine
