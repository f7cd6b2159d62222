#pragma once

namespace engine {

// A GL 3.3 core context on Mesa's surfaceless EGL platform: no window and no default framebuffer,
// everything is drawn into our own framebuffers. Kept apart from the GL side because the EGL and
// epoxy headers do not mix.
class EglContext {
  public:
    // gles: an OpenGL ES 3.0 context instead (what a web build gets), to check that the renderer
    // keeps within it.
    static bool Create(bool gles = false);
    static void Destroy();
    static bool IsCurrent();
};

}  // namespace engine
