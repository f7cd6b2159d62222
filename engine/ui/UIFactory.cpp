/*
 * Builds ready-made UI objects by creating a game object, adding its components and setting their
 * values. Everything below a canvas goes through CreateElement, which supplies the RectTransform;
 * CreateButton stacks on CreateImage and CreateLabel in turn. The returned pointers are
 * components, and their objects are reached through GetGameObject.
 */
#include "engine/ui/UIFactory.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Canvas* UIFactory::CreateCanvas(const std::string& name, int sortingOrder, bool hitTester) {
    // Touches need an event system; the first canvas of a scene brings one, as an editor would.
    if (!EventSystem::Current() && !GameObject::FindObjectOfType<EventSystem>(true)) {
        // The search above runs only when there is no current event system. Its true argument
        // widens it, so that a second one is not made beside one that is present but not current.
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    GameObject* object = GameObject::Create(name);
    // The RectTransform is added before the Canvas, and the scaler after the sorting order is set.
    object->AddComponent<RectTransform>();
    auto* canvas = object->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    object->AddComponent<CanvasScaler>();
    if (hitTester)
        object->AddComponent<GraphicRaycaster>();
    // Lays the canvas out now, after its scaler is in place, instead of leaving that to a later
    // update.
    canvas->UpdateLayout();
    return canvas;
}

RectTransform* UIFactory::CreateElement(GameObject* parent, const std::string& name, const Vec2& anchor,
                                        const Vec2& position, const Vec2& size) {
    // The parent is dereferenced unchecked, so it must not be null; this holds for the other
    // element builders too.
    GameObject* object = parent->CreateChild(name);
    auto* rt = object->AddComponent<RectTransform>();
    rt->Place(anchor, position, size);
    return rt;
}

Image* UIFactory::CreateImage(GameObject* parent, const std::string& name, const Vec2& anchor,
                              const Vec2& position, const Vec2& size, const Vec4& color,
                              std::shared_ptr<Sprite> sprite) {
    RectTransform* rt = CreateElement(parent, name, anchor, position, size);
    auto* image = rt->GetGameObject()->AddComponent<Image>();
    image->SetColor(color);
    // The pointer is moved on, so sprite is empty after this line. With the default argument the
    // image is given a null sprite.
    image->SetSprite(std::move(sprite));
    return image;
}

Label* UIFactory::CreateLabel(GameObject* parent, const std::string& name, const Vec2& anchor,
                              const Vec2& position, const Vec2& size, const std::string& text,
                              float fontSize) {
    RectTransform* rt = CreateElement(parent, name, anchor, position, size);
    auto* label = rt->GetGameObject()->AddComponent<Label>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    // Replaces the style's upper-left default, so text is centred in its rectangle both ways.
    label->SetAlignment(TextAnchor::MiddleCenter);
    return label;
}

RichLabel* UIFactory::CreateRichLabel(GameObject* parent, const std::string& name, const Vec2& anchor,
                                      const Vec2& position, const Vec2& size, const std::string& text,
                                      float fontSize) {
    RectTransform* rt = CreateElement(parent, name, anchor, position, size);
    auto* label = rt->GetGameObject()->AddComponent<RichLabel>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(TextAnchor::MiddleCenter);
    return label;
}

Button* UIFactory::CreateButton(GameObject* parent, const std::string& name, const Vec2& anchor,
                                const Vec2& position, const Vec2& size, const Vec4& color,
                                const std::string& caption, float fontSize) {
    Image* image = CreateImage(parent, name, anchor, position, size, color);
    auto* button = image->GetGameObject()->AddComponent<Button>();
    // The button is linked to the image on its own object, the graphic it acts on.
    button->SetTargetGraphic(image);
    if (!caption.empty()) {
        // Anchored at the centre with no offset and the button's own size, the caption covers the
        // button exactly: a 200 by 80 button gets a 200 by 80 label, in which the text is centred
        // and wraps.
        Label* text =
            CreateLabel(image->GetGameObject(), "Text", Vec2(0.5f), Vec2(0.0f), size, caption, fontSize);
        // The caption lies over the image, so it is taken out of hit testing and touches reach the
        // button's image instead.
        text->SetRaycastTarget(false);
    }
    return button;
}

}  // namespace engine::ui
