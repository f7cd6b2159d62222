/*
 * Turns pointer events into a button's look and its click callbacks. Pointer down and up only set
 * the pressed flag, while a click goes through Press, which calls the listeners if the button is
 * active and interactable. State changes end in ApplyState, which derives tint and scale afresh
 * from the current flags.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

int ButtonClickedEvent::AddListener(Listener listener) {
    // Ids are not reused after a removal, so an old id cannot remove a later listener.
    int id = m_nextId++;
    m_listeners.push_back(Entry{id, std::move(listener)});
    return id;
}

void ButtonClickedEvent::RemoveListener(int id) {
    m_listeners.erase(
        std::remove_if(m_listeners.begin(), m_listeners.end(), [id](const Entry& e) { return e.id == id; }),
        m_listeners.end());
}

void ButtonClickedEvent::RemoveAllListeners() {
    m_listeners.clear();
}

void ButtonClickedEvent::Invoke() {
    // Handlers may change the list during the loop, so it walks a snapshot of ids: a listener
    // added meanwhile waits for the next Invoke, and one removed before its turn is skipped.
    std::vector<int> ids;
    for (const Entry& e : m_listeners)
        ids.push_back(e.id);
    for (int id : ids) {
        auto it =
            std::find_if(m_listeners.begin(), m_listeners.end(), [id](const Entry& e) { return e.id == id; });
        if (it == m_listeners.end())
            continue;
        Listener call = it->listener;  // the handler may remove itself while it runs
        if (call)
            call();
    }
}

// The pressed flag is not copied, so a press in progress on the source does not carry over.
Button& Button::operator=(const Button& other) {
    Component::operator=(other);
    m_interactable = other.m_interactable;
    m_targetGraphic = other.m_targetGraphic;
    m_colors = other.m_colors;
    m_onClick = other.m_onClick;
    return *this;
}

void Button::SetInteractable(bool on) {
    m_interactable = on;
    if (!on)
        m_pressed = false;
    ApplyState();
}

bool Button::IsInteractable() const {
    return m_interactable && CanvasGroup::InteractableFor(GetGameObject());
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    Ref<Button> self(this);
    m_onClick.Invoke();
    // A handler may have destroyed this button, and ApplyState reads its members.
    if (self)
        ApplyState();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable())
        return;
    m_pressed = true;
    ApplyState();
}

void Button::OnPointerUp(PointerEventData&) {
    m_pressed = false;
    ApplyState();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Awake() {
    // A graphic that was already assigned takes precedence over the one on this object.
    if (!m_targetGraphic)
        m_targetGraphic = GetGameObject()->GetComponent<Graphic>();
}

void Button::OnEnable() {
    ApplyState();
}

void Button::OnDisable() {
    m_pressed = false;
    ApplyState();
}

void Button::LateUpdate() {
    // IsInteractable also depends on CanvasGroup, which does not notify the button, so the look is
    // refreshed here.
    ApplyState();
}

void Button::ApplyState() {
    Graphic* g = m_targetGraphic.Get();
    if (!g)
        return;
    bool interactable = IsInteractable();
    // m_pressed can stay set while a canvas group blocks the button; the disabled color then wins
    // and the scale is 1.
    bool pressed = m_pressed && interactable && IsActiveAndEnabled();
    g->SetTint(!interactable ? m_colors.disabledColor
               : pressed     ? m_colors.pressedColor
                             : m_colors.normalColor);
    g->SetFeedbackScale(pressed ? m_colors.pressedScale : 1.0f);
}

}  // namespace engine::ui
