#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The frame's colour held on the processor while what is drawn over it is drawn there too, and put
// into the frame in one upload once nothing more is (or as soon as the GPU is to draw into it or read
// it). A frame whose view the processor has put together whole (a kept picture with its glows) is held
// so, and the UI laid over it on the processor: on a software rasterizer that spares the GPU pass over
// every pixel the UI covers. RGBA8, rows bottom-up, the whole frame. The setting "renderHoldFrame" 1
// or 0 turns it on or off; by default it is on where a software rasterizer draws.
class HeldFrame {
  public:
    // Holds the pixels (taken over; the vector gets the last frame's buffer back) for the framebuffer
    // bound now, which must keep its colour in a texture of width x height. False, with nothing held,
    // where it does not (the caller puts the pixels in itself). Anything held before is put first.
    static bool Hold(std::vector<uint8_t>& pixels, int width, int height);
    static bool Held();
    // Whether what is drawn now would go over the held pixels: they are held for the framebuffer bound.
    static bool HeldForBoundFrame();
    static uint8_t* Pixels();
    static int Width();
    static int Height();
    // Puts the held pixels into their frame, if any are held, and leaves the framebuffer bound as it was.
    static void PutNow();
    // Forgets the held pixels without putting them (the GL context is gone).
    static void Drop();
};

}  // namespace engine
