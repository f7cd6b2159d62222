#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/runtime/Engine.h"

namespace rendertest {

// Every render test draws on real GL (Mesa's llvmpipe through EGL surfaceless); a missing context is
// a failure, never a skip.
class GLTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 128;

    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        ASSERT_TRUE(engine::GraphicsDevice::InitHeadless(kWidth, kHeight)) << "no offscreen GL context";
        engine::Engine::Reset(1);
        engine::RenderPipeline::Install();
        engine::RenderSettings::Reset();
        engine::Material::ClearGlobals();
    }
    void TearDown() override {
        engine::Engine::Reset(1);
        engine::Material::ClearGlobals();
        engine::GraphicsDevice::Shutdown();
    }
};

struct Rgba {
    int r, g, b, a;
};

// A pixel of a top-down RGBA8 image, addressed from the bottom-left like screen points.
inline Rgba At(const std::vector<uint8_t>& topDown, int width, int height, int x, int y) {
    const uint8_t* p = &topDown[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

inline float Luma(const Rgba& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Keeps a picture of a test's frame in the build tree, for a look by eye.
inline void SaveForInspection(const std::string& name, const std::vector<uint8_t>& topDown, int w, int h) {
    std::filesystem::path dir = std::filesystem::path(POTWISE_BIN_DIR) / "render-test-images";
    std::filesystem::create_directories(dir);
    engine::ImageFile::WritePNG(dir / (name + ".png"), topDown.data(), w, h, 4);
}

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace rendertest
