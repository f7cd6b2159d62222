#pragma once

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine

namespace engine::ui {

// Scales a canvas so its layout, made against a reference resolution, fits the screen.
class CanvasScaler : public Component {
  public:
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<CanvasScaler>& f);

    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode Mode() const { return m_uiScaleMode; }
    void SetMode(ScaleMode mode) { m_uiScaleMode = mode; }
    const Vec2& ReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(const Vec2& r) { m_referenceResolution = r; }
    // 0 matches the width, 1 the height, in between a blend in log space.
    float MatchWidthOrHeight() const { return m_matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { m_matchWidthOrHeight = m; }
    // The factor used in constant pixel size mode.
    void SetConstantScaleFactor(float f) { m_scaleFactor = f; }

    // Canvas units to screen pixels for a screen of this size.
    float ScaleFactorFor(const Vec2& screen) const;

  private:
    ScaleMode m_uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 m_referenceResolution{720.0f, 1280.0f};
    float m_matchWidthOrHeight = 0.0f;
    float m_scaleFactor = 1.0f;
};

}  // namespace engine::ui
