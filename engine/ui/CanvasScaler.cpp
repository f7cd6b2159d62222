/*
 * Computes a canvas's scale factor, either a fixed one or one from comparing the screen with the
 * reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float CanvasScaler::ScaleFactorFor(const Vec2& screen) const {
    if (m_uiScaleMode == ScaleMode::ConstantPixelSize)
        return std::max(m_scaleFactor, 1e-4f);
    if (screen.x <= 0.0f || screen.y <= 0.0f || m_referenceResolution.x <= 0.0f ||
        m_referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    float logWidth = std::log2(screen.x / m_referenceResolution.x);
    float logHeight = std::log2(screen.y / m_referenceResolution.y);
    float match = std::clamp(m_matchWidthOrHeight, 0.0f, 1.0f);
    // For 1440x1280 against 720x1280 the logs are 1 and 0; a match of 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace engine::ui
