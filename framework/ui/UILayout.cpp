/*
 * Three independent layout components. One recomputes a width from another rect every frame, one
 * swaps its image's sprite for a bordered copy at start, and one scales an item from its authored
 * scale while timing how long it has been current.
 */
#include "framework/ui/UILayout.h"

#include <algorithm>
#include <memory>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace KR {

void UIListAutoResize::Fields(engine::FieldList<UIListAutoResize>& f) {
    f.Add("m_holderList", &UIListAutoResize::m_holderList)
        .Add("m_rect", &UIListAutoResize::m_rect)
        .Add("m_fXMinSize", &UIListAutoResize::m_fXMinSize)
        .Add("m_fItemSize", &UIListAutoResize::m_fItemSize)
        .Add("m_fExtra", &UIListAutoResize::m_fExtra);
}

void UIListAutoResize::Awake() {
    m_rect = GetGameObject()->GetComponent<engine::ui::RectTransform>();
}

void UIListAutoResize::Update() {
    if (!m_rect || !m_holderList)
        return;
    // With the default minimum of 450, an item size of 200 and no extra, a holder 1000 wide gives
    // 800, while one 500 wide gives 300 and is raised to 450.
    const float width = std::max(m_fXMinSize, m_holderList->Rect().Width() - m_fItemSize + m_fExtra);
    m_rect->SetSize({width, m_rect->Rect().Height()});
}

void UIScalable::Fields(engine::FieldList<UIScalable>& f) {
    f.Add("m_border", &UIScalable::m_border).Add("m_started", &UIScalable::m_started);
}

void UIScalable::Start() {
    // The flag is also an authored field, so an object loaded with it set keeps its sprite as it
    // is.
    if (m_started)
        return;
    m_started = true;
    auto* image = GetGameObject()->GetComponent<engine::ui::Image>();
    if (!image || !image->GetSprite())
        return;
    const auto& sprite = image->GetSprite();
    // Builds a new sprite over the same texture and pixel rect, so the border does not touch the
    // sprite object the image held before.
    image->SetSprite(std::make_shared<engine::ui::Sprite>(sprite->Texture(), sprite->PixelRect(), m_border,
                                                          sprite->Name()));
    image->SetType(engine::ui::Image::Type::Sliced);
}

void UISnapItem::Fields(engine::FieldList<UISnapItem>& f) {
    f.Add("m_nID", &UISnapItem::m_nID)
        .Add("m_rectTM", &UISnapItem::m_rectTM)
        .Add("m_TM", &UISnapItem::m_TM)
        .Add("m_isCurrItem", &UISnapItem::m_isCurrItem)
        .Add("m_scaleFactor", &UISnapItem::m_scaleFactor)
        .Add("m_orgScale", &UISnapItem::m_orgScale)
        .Add("m_timeSinceSelected", &UISnapItem::m_timeSinceSelected);
}

void UISnapItem::SetUp(bool) {
    m_rectTM = GetGameObject()->GetComponent<engine::ui::RectTransform>();
    m_TM = GetTransform();
    m_orgScale = GetTransform()->LocalScale();
}

void UISnapItem::Update() {
    // Multiplies the scale taken in SetUp, not the current one, so a factor of 1.2 stays 1.2 from
    // frame to frame instead of compounding to 1.44.
    if (m_scaleFactor != 1.0f)
        GetTransform()->SetLocalScale(m_orgScale * m_scaleFactor);
    m_timeSinceSelected = m_isCurrItem ? m_timeSinceSelected + engine::Time::DeltaTime() : 0.0f;
}

}  // namespace KR
