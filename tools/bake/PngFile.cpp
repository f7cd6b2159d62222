#include "tools/bake/PngFile.h"

// Private copy of the writer: static functions, so it never clashes with another layer's copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace bake {

namespace {
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> png;
    if (image.width > 0 && image.height > 0 && image.rgba.size() == size_t(image.width) * image.height * 4)
        stbi_write_png_to_func(Append, &png, image.width, image.height, 4, image.rgba.data(),
                               image.width * 4);
    return png;
}

}  // namespace bake
