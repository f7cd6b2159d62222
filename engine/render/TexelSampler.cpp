/*
 * Checks that the pixel bytes match the texture's size, then wraps them without copying, so a
 * sampler is good only while the texture keeps that pixel storage in place.
 */
#include "engine/render/TexelSampler.h"

#include "engine/render/Texture.h"

namespace engine {

TexelSampler TexelSampler::Of(const Texture2D& texture) {
    const std::vector<uint8_t>& texels = texture.Pixels();
    const int w = texture.Width(), h = texture.Height();
    if (w <= 0 || h <= 0 || texels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return {};
    return {reinterpret_cast<const uint32_t*>(texels.data()),
            w,
            h,
            texture.Filter() == FilterMode::Bilinear,
            texture.Wrap() == WrapMode::Repeat,
            (w & (w - 1)) == 0 && (h & (h - 1)) == 0};
}

}  // namespace engine
