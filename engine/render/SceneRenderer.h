#pragma once

namespace engine {

class Camera;

// The 3D pass: every enabled camera (render-texture cameras first, then by depth) clears its part
// of its target and draws the renderers and particle systems on its culling mask: opaque ones
// first, then transparent ones and particles from back to front.
class SceneRenderer {
  public:
    static void RenderAllCameras();
    static void Render(Camera& camera);
    // Draw calls issued in the last frame (benchmarks watch it).
    static int LastDrawCalls();
};

}  // namespace engine
