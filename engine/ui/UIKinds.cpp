/*
 * Describes the UI components to the object system. Each Fields function pairs names with member
 * pointers, and RegisterUIKinds makes the component types known by name. The name strings are
 * separate from the C++ identifiers, so renaming a member does not change the name its field is
 * listed under. A new field on a component has to be added to its list here as well.
 */
#include "engine/ui/UIKinds.h"

#include "engine/object/FieldList.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

// Only these five members are listed; other canvas state is not covered by the field list.
void Canvas::Fields(FieldList<Canvas>& f) {
    f.Add("m_renderMode", &Canvas::m_renderMode)
        .Add("m_worldCamera", &Canvas::m_worldCamera)
        .Add("m_planeDistance", &Canvas::m_planeDistance)
        .Add("m_overrideSorting", &Canvas::m_overrideSorting)
        .Add("m_sortingOrder", &Canvas::m_sortingOrder);
}

void CanvasScaler::Fields(FieldList<CanvasScaler>& f) {
    f.Add("m_uiScaleMode", &CanvasScaler::m_uiScaleMode)
        .Add("m_referenceResolution", &CanvasScaler::m_referenceResolution)
        .Add("m_matchWidthOrHeight", &CanvasScaler::m_matchWidthOrHeight)
        .Add("m_scaleFactor", &CanvasScaler::m_scaleFactor);
}

void CanvasGroup::Fields(FieldList<CanvasGroup>& f) {
    // After reading, the stored alpha is passed through its own setter, so a read value gets the
    // same treatment as one set from code. The hook runs after the fields are filled because it
    // needs m_alpha.
    f.Add("m_alpha", &CanvasGroup::m_alpha)
        .Add("m_interactable", &CanvasGroup::m_interactable)
        .Add("m_blocksRaycasts", &CanvasGroup::m_blocksRaycasts)
        .Add("m_ignoreParentGroups", &CanvasGroup::m_ignoreParentGroups)
        .AfterRead([](CanvasGroup& g) { g.SetAlpha(g.m_alpha); });
}

void Graphic::Fields(FieldList<Graphic>& f) {
    // These two reach Image and Label through Base<Graphic>, so a field added here appears in
    // both, and in RichLabel by way of Label.
    f.Add("m_color", &Graphic::m_color).Add("m_raycastTarget", &Graphic::m_raycastTarget);
}

void Image::Fields(FieldList<Image>& f) {
    // Base<Graphic> brings in the colour and raycast flag, which must not be listed again here. As
    // with CanvasGroup, the fill amount goes through its setter once everything is read.
    f.Base<Graphic>()
        .Add("m_sprite", &Image::m_sprite)
        .Add("m_texture", &Image::m_texture)
        .Add("m_uvRect", &Image::m_uvRect)
        .Add("m_type", &Image::m_type)
        .Add("m_fillMethod", &Image::m_fillMethod)
        .Add("m_fillOrigin", &Image::m_fillOrigin)
        .Add("m_fillAmount", &Image::m_fillAmount)
        .Add("m_fillClockwise", &Image::m_fillClockwise)
        .Add("m_preserveAspect", &Image::m_preserveAspect)
        .Add("m_pixelsPerUnitMultiplier", &Image::m_pixelsPerUnitMultiplier)
        .AfterRead([](Image& i) { i.SetFillAmount(i.m_fillAmount); });
}

// Fonts by family name ("Comfortaa-Bold"); alignment as the TextAnchor value (0 upper left ... 8 lower
// right).
void Label::Fields(FieldList<Label>& f) {
    // The text, font and layout fields follow those of Graphic.
    f.Base<Graphic>()
        .Add("m_text", &Label::m_text)
        .Add("m_fontName", &Label::m_fontName)
        .Add("m_fontSize", &Label::m_fontSize)
        .Add("m_alignment", &Label::m_alignment)
        .Add("m_wrap", &Label::m_wrap)
        .Add("m_lineSpacing", &Label::m_lineSpacing)
        .Add("m_richText", &Label::m_richText);
}

void RichLabel::Fields(FieldList<RichLabel>& f) {
    // Has no fields of its own: it takes Label's list, which in turn includes Graphic's.
    f.Base<Label>();
}

void ColorBlock::Fields(FieldList<ColorBlock>& f) {
    // The names carry an m_ prefix that the members lack, in line with the other lists, so the two
    // spellings differ on purpose and cannot be derived from each other.
    f.Add("m_normalColor", &ColorBlock::normalColor)
        .Add("m_pressedColor", &ColorBlock::pressedColor)
        .Add("m_disabledColor", &ColorBlock::disabledColor)
        .Add("m_pressedScale", &ColorBlock::pressedScale);
}

void Button::Fields(FieldList<Button>& f) {
    // m_colors is a ColorBlock, a plain group of values with its own field list; it is nested in
    // the button and not registered as a kind.
    f.Add("m_interactable", &Button::m_interactable)
        .Add("m_targetGraphic", &Button::m_targetGraphic)
        .Add("m_colors", &Button::m_colors);
}

// Nothing to list, but the definition is still needed because the class declares the function.
void EventSystem::Fields(FieldList<EventSystem>&) {}

// Lists the reversed-graphics flag and the two blocking settings.
void GraphicRaycaster::Fields(FieldList<GraphicRaycaster>& f) {
    f.Add("m_ignoreReversedGraphics", &GraphicRaycaster::m_ignoreReversedGraphics)
        .Add("m_blockingObjects", &GraphicRaycaster::m_blockingObjects)
        .Add("m_blockingMask", &GraphicRaycaster::m_blockingMask);
}

// Call this before creating any of these components by name. Graphic is absent, as it serves here
// only as the base of Image and Label. The sprite loader is registered apart from the kinds, since
// a Sprite is not registered as one.
void RegisterUIKinds() {
    Sprite::RegisterLoader();
    RegisterKind<Canvas>("Canvas");
    RegisterKind<CanvasScaler>("CanvasScaler");
    RegisterKind<CanvasGroup>("CanvasGroup");
    RegisterKind<Image>("Image");
    RegisterKind<Label>("Label");
    RegisterKind<RichLabel>("RichLabel");
    RegisterKind<Button>("Button");
    RegisterKind<EventSystem>("EventSystem");
    RegisterKind<GraphicRaycaster>("GraphicRaycaster");
}

}  // namespace engine::ui
