#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A decoded RGBA8 image, rows top-down.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// PNG in and out (stb_image / stb_image_write, kept private to this file).
class ImageFile {
  public:
    // Any image stb reads (PNG first of all), converted to RGBA8; none when it cannot be decoded.
    static std::optional<Image> Decode(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
    static std::optional<Image> Load(const std::filesystem::path& path, std::string* error = nullptr);
    // A file's bytes; none when it cannot be read.
    static std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& path,
                                                         std::string* error = nullptr);
    // The size an image's header gives, without decoding it; false when the header cannot be read.
    static bool ReadSize(const std::vector<uint8_t>& bytes, int& width, int& height,
                         std::string* error = nullptr);
    // channels 3 (RGB) or 4 (RGBA); rows top-down. Empty on failure.
    static std::vector<uint8_t> EncodePNG(const uint8_t* pixels, int width, int height, int channels);
    // Written to a temporary name beside the target and renamed, so a reader never sees half a file.
    static bool WritePNG(const std::filesystem::path& path, const uint8_t* pixels, int width, int height,
                         int channels);
    static bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
};

}  // namespace engine
