/*
 * Decodes PNG and JPEG data into RGBA8 images, encodes pixels as PNG, and reads and writes whole
 * files. Loading runs from path to bytes to pixels, saving from pixels to PNG bytes to disk, and
 * the steps can also be called on their own. Failure comes back as an empty optional, an empty
 * vector or false. The reading side puts its reason into the caller's error string if one is
 * given; the functions that write files log theirs.
 */
#include "engine/render/ImageFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

// Both stb halves are compiled here with internal linkage, so tools that carry their own copy still link.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The callback stb's PNG writer delivers its output through; context is the vector EncodePNG
// passes in. Appending keeps the result right however many pieces the data comes in.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::optional<Image> ImageFile::Decode(const std::vector<uint8_t>& bytes, std::string* error) {
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        if (error)
            *error = "empty or oversized image data";
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb return four channels whatever the file holds, so the sizes below
    // can count on 4 bytes a pixel; channels only receives the file's own count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        if (error)
            *error = stbi_failure_reason() ? stbi_failure_reason() : "undecodable image";
        return std::nullopt;
    }
    Image image{w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4)};
    stbi_image_free(data);
    return image;
}

std::optional<std::vector<uint8_t>> ImageFile::ReadBytes(const std::filesystem::path& path,
                                                         std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open " + path.string();
        return std::nullopt;
    }
    // In one read of the file's size.
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure, hence the check below. An empty file gives 0 and succeeds with an
    // empty vector, which Decode then rejects.
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size >= 0) {
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        // A read that ends short sets the stream's fail state, so a partial file is not returned.
        if (in.read(reinterpret_cast<char*>(bytes.data()), size))
            return bytes;
    }
    if (error)
        *error = "cannot read " + path.string();
    return std::nullopt;
}

bool ImageFile::ReadSize(const std::vector<uint8_t>& bytes, int& width, int& height, std::string* error) {
    int channels = 0;
    // Only the header is parsed, no pixels are decoded. Width and height may have been written
    // even when the result is false.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) ||
        width <= 0 || height <= 0) {
        if (error)
            *error = stbi_failure_reason() ? stbi_failure_reason() : "no image header";
        return false;
    }
    return true;
}

std::optional<Image> ImageFile::Load(const std::filesystem::path& path, std::string* error) {
    auto bytes = ReadBytes(path, error);
    if (!bytes)
        return std::nullopt;
    return Decode(*bytes, error);
}

std::vector<uint8_t> ImageFile::EncodePNG(const uint8_t* pixels, int width, int height, int channels) {
    std::vector<uint8_t> out;
    if (!pixels || width <= 0 || height <= 0 || (channels != 3 && channels != 4))
        return out;
    // The last argument is the row stride in bytes, so rows must be tightly packed: 100 pixels of
    // 3 channels take 300.
    if (!stbi_write_png_to_func(&AppendBytes, &out, width, height, channels, pixels, width * channels)) {
        out.clear();
    }
    return out;
}

bool ImageFile::WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // The bytes go to a neighbour first ("a.png" to "a.png.part") and are then renamed over the
    // target, so a failed write leaves the old file as it was.
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            Log::System(LogLevel::Error, fmt::format("Cannot write {}", path.string()));
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            Log::System(LogLevel::Error, fmt::format("Writing {} failed", path.string()));
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        Log::System(LogLevel::Error, fmt::format("Cannot replace {}: {}", path.string(), ec.message()));
        // This reuses ec, so the rename's message has to be logged before it.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

bool ImageFile::WritePNG(const std::filesystem::path& path, const uint8_t* pixels, int width, int height,
                         int channels) {
    std::vector<uint8_t> png = EncodePNG(pixels, width, height, channels);
    if (png.empty()) {
        Log::System(LogLevel::Error,
                    fmt::format("Cannot encode a {} x {} PNG for {}", width, height, path.string()));
        return false;
    }
    return WriteFile(path, png);
}

}  // namespace engine
