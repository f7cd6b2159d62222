#pragma once

#include <cstdint>
#include <vector>

#include "tools/bake/Template.h"

namespace bake {

// PNG bytes of an image (stb_image_write; the same bytes for the same pixels on every run).
std::vector<uint8_t> EncodePng(const Image& image);

}  // namespace bake
