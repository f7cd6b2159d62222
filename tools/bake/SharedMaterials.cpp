/*
 * Builds two material descriptions as JSON and one small light texture in memory, then writes all
 * three under the asset root. LightBand computes the pixels, EncodePng packs them, and Write is
 * the one place that touches the disk and logs a failure.
 */
#include "tools/bake/SharedMaterials.h"

#include <cmath>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "tools/bake/PngFile.h"

namespace bake {

namespace {

using Json = nlohmann::ordered_json;

constexpr float kBandCentre = 0.1f;
constexpr float kBandWidth = 0.035f;  // standard deviation, in texture v

bool Write(const std::filesystem::path& file, const std::string& bytes) {
    std::error_code ec;
    // An error here is ignored on purpose: if the folder is really missing, opening the file fails
    // and is reported below.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closing before the test flushes the buffer, so a write that fails only at that moment, as on
    // a full disk, is still noticed.
    out.close();
    if (!out)
        engine::Log::System(engine::LogLevel::Error, fmt::format("bake: cannot write {}", file.string()));
    return bool(out);
}

// A soft, warm band of light near the bottom of a narrow strip (image rows run from the top; the
// band's centre sits at texture v = 0.1). The strip's ends are black.
Image LightBand() {
    Image im{4, 256, std::vector<uint8_t>(4 * 256 * 4)};
    for (int y = 0; y < im.height; ++y) {
        // Rows count down from the top while v counts up from the bottom. Row 230 of 256 has v = 1
        // - 230.5 / 256 = 0.0996, almost the centre, so k is about 1 and the pixel is about (242,
        // 224, 178).
        const float t = 1.0f - (y + 0.5f) / im.height - kBandCentre;
        const float k = std::exp(-t * t / (2 * kBandWidth * kBandWidth));
        const uint8_t rgb[3] = {uint8_t(std::lround(255 * 0.95f * k)), uint8_t(std::lround(255 * 0.88f * k)),
                                uint8_t(std::lround(255 * 0.70f * k))};
        for (int x = 0; x < im.width; ++x) {
            uint8_t* p = &im.rgba[size_t(y * im.width + x) * 4];
            p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2], p[3] = 255;
        }
    }
    return im;
}

}  // namespace

bool WriteSharedMaterials(const std::filesystem::path& assetRoot) {
    const Json spray{{"shader", "Potwise/Spray"},
                     {"colors", Json{{"_Color", Json::array({1.0, 1.0, 1.0, 1.0})}}}};
    // The texture path has no extension, but it must keep matching the PNG name written at the end
    // of this function.
    const Json light{{"shader", "Potwise/Lit"},
                     {"colors", Json{{"_Color", Json::array({1.0, 1.0, 1.0, 1.0})}}},
                     {"textures", Json{{"_Illum", Json{{"path", "Textures/CeramicLightBand"},
                                                       {"offset", Json::array({0.0, 0.0})},
                                                       {"scale", Json::array({1.0, -1.0})},
                                                       {"wrap", "clamp"}}}}}};
    const std::vector<uint8_t> band = EncodePng(LightBand());
    // Writing stops at the first failure; files written before it stay on disk.
    return Write(assetRoot / "CeramicSpray.material.json", spray.dump(1, '\t') + "\n") &&
           Write(assetRoot / "CeramicLight.material.json", light.dump(1, '\t') + "\n") &&
           Write(assetRoot / "Textures/CeramicLightBand.png", std::string(band.begin(), band.end()));
}

}  // namespace bake
