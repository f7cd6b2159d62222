#pragma once

#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

class Texture2D;

// The part of a texture's rectangle (x, y, width, height in texels from the bottom-left) that shows:
// a convex polygon of up to eight corners, as fractions of the rectangle, counter-clockwise, holding
// every texel with any alpha and a texel more round them for filtering. Drawing it instead of the
// rectangle leaves the same pixels while shading fewer. Empty when it would not save a tenth of the
// rectangle, when nothing shows, when the rectangle is not wholly in the texture, or when it holds more
// than kMaxOutlinedTexels (every texel is read once, on the frame that first draws it: icons, coins
// and particles are quick, a screen-sized picture would hold that frame up).
constexpr long kMaxOutlinedTexels = 256 * 256;
std::vector<Vec2> ShownOutline(const Texture2D& texture, int x, int y, int width, int height);

}  // namespace engine
