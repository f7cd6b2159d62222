#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/render/Texture.h"

namespace Potwise {

class SprayController;

// The spray stage's painter: a 512 x 512 paint layer kept on the CPU, whose alpha rises under each
// splash, published to every shader as the global texture "_SprayTex". It counts the texels that
// became fully covered.
class KRPaintTexOnTop : public engine::Component {
  public:
    static constexpr float ALPHA_THRESHOLD = 0.9f;
    static constexpr int textureHeight = 512;
    static constexpr int textureWidth = 512;

    // Every texel starts red with alpha 0.
    engine::Vec4 c_color{1.0f, 0.0f, 0.0f, 0.0f};
    std::shared_ptr<engine::Texture2D> m_texture;
    // Fully covered (counted, never painted again), at x + 512 * y.
    std::vector<uint8_t> m_alphas;
    // The CPU copy of the paint layer, at x + 512 * y.
    std::vector<engine::Vec4> m_colors;
    // Origin of the last stamp, in texels.
    engine::Vec2 m_oldUV{0.0f};
    int32_t m_whiteCount = 0;

    static void Fields(engine::FieldList<KRPaintTexOnTop>&) {}

    void Awake() override;

    std::shared_ptr<engine::Texture2D> GetTex() const { return m_texture; }
    // A new stage: the count starts again; what is painted stays painted.
    void StartSpray() { m_whiteCount = 0; }
    // Stamps the controller's splash at a texture coordinate (0..1 in each axis); the stamp wraps
    // round both edges of the layer.
    void PaintOn(const engine::Vec2& textureCoord, const SprayController& controller);
    // 5 % more full texels than the target count.
    bool IsFinished(int totalPixel) const;

    bool IsFull(int x, int y) const { return m_alphas[Index(x, y)] != 0; }
    const engine::Vec4& ColorAt(int x, int y) const { return m_colors[Index(x, y)]; }

  private:
    static size_t Index(int x, int y) {
        return static_cast<size_t>(x) + textureWidth * static_cast<size_t>(y);
    }
    void Upload(const std::vector<uint8_t>& changedRows);
};

}  // namespace Potwise
