#pragma once

#include <memory>
#include <string>

#include "engine/core/MathTypes.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Button;
class Canvas;
class Image;
class Label;
class RectTransform;
class RichLabel;
class Sprite;

// Short forms for scene builders: the usual objects of a screen, laid out with one anchor point.
class UIFactory {
  public:
    // A root screen-overlay canvas scaled to the reference resolution, with the default hit tester
    // (none when hitTester is false, for canvases whose touches another hit tester decides). An event
    // system object is made too when the open scenes have none.
    static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0, bool hitTester = true);
    // A child element anchored at one point of its parent.
    static RectTransform* CreateElement(GameObject* parent, const std::string& name, const Vec2& anchor,
                                        const Vec2& position, const Vec2& size);
    static Image* CreateImage(GameObject* parent, const std::string& name, const Vec2& anchor,
                              const Vec2& position, const Vec2& size, const Vec4& color = Vec4(1.0f),
                              std::shared_ptr<Sprite> sprite = {});
    static Label* CreateLabel(GameObject* parent, const std::string& name, const Vec2& anchor,
                              const Vec2& position, const Vec2& size, const std::string& text,
                              float fontSize);
    static RichLabel* CreateRichLabel(GameObject* parent, const std::string& name, const Vec2& anchor,
                                      const Vec2& position, const Vec2& size, const std::string& text,
                                      float fontSize);
    // An image that is a button, with a centred caption child named "Text" (none when caption is empty).
    static Button* CreateButton(GameObject* parent, const std::string& name, const Vec2& anchor,
                                const Vec2& position, const Vec2& size, const Vec4& color,
                                const std::string& caption = {}, float fontSize = 36.0f);
};

}  // namespace engine::ui
