#pragma once

namespace engine {

// Mesa's software rasterizer draws each frame on threads of its own ("llvmpipe-0", "llvmpipe-1",
// ...), which the system is free to move between cores. On as many cores as threads, two of them
// often shared a core for a while, and that frame took up to twice as long. Each thread is held to
// a core of its own from the cores the process may use, as long as there are enough of them; the
// main thread is left free to run beside them. The setting "renderPinRasterizer" 0 leaves them free
// (and frees threads held before).
class RasterizerThreads {
  public:
    // Holds every rasterizer thread alive now to its core; returns how many were held (0 when they
    // outnumber the cores, on a system without such threads, or when the setting says so).
    static int Pin();
};

}  // namespace engine
