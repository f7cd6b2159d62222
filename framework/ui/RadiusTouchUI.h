#pragma once

#include "engine/object/Component.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Canvas;
}

namespace KR {

// A control's own touch margins (how far beyond its rectangle it takes touches), an inner border that
// changes its effective rectangle, and its preference when controls overlap.
class RadiusTouchUI : public engine::Component {
  public:
    enum class Priority { Low = 0, Normal = 1, High = 2 };

    // The first canvas on a strict ancestor of transform, or none.
    static engine::ui::Canvas* FindCanvas(const engine::Transform* transform);

    bool m_overloadGlobalTouchRadius = true;
    float m_touchRadiusLeft = 35.0f;
    float m_touchRadiusTop = 35.0f;
    float m_touchRadiusRight = 35.0f;
    float m_touchRadiusBottom = 35.0f;
    bool m_useInnerBorderOffset = false;
    float m_innerBorderOffsetLeft = 0.0f;
    float m_innerBorderOffsetTop = 0.0f;
    float m_innerBorderOffsetRight = 0.0f;
    float m_innerBorderOffsetBottom = 0.0f;
    Priority m_priority = Priority::Normal;
};

}  // namespace KR
