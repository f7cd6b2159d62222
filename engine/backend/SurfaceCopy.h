#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace engine {

// Copies a frame of width x height RGBA8 pixels, rows bottom-up (as GL reads them), into a window
// surface, rows top-down in the surface's own format. The frame's top-left corner lands on the
// surface's; what does not fit is left out, and what the frame does not reach is left as it was.
// scratch holds the flipped rows when the surface's format needs SDL's conversion.
void CopyFrameToSurface(const std::vector<uint8_t>& rgbaBottomUp, int width, int height, SDL_Surface& surface,
                        std::vector<uint8_t>& scratch);

}  // namespace engine
