#pragma once

#include <functional>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine

namespace engine::ui {

class Graphic;

// The click handlers of a button. Handlers set by scene data and by code are one list, and
// RemoveAllListeners clears all of them.
class ButtonClickedEvent {
  public:
    using Listener = std::function<void()>;

    // An id for RemoveListener.
    int AddListener(Listener listener);
    void RemoveListener(int id);
    void RemoveAllListeners();
    int ListenerCount() const { return int(m_listeners.size()); }
    // Calls every handler registered when the call starts; one that is removed meanwhile is skipped.
    void Invoke();

  private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> m_listeners;
    int m_nextId = 1;
};

// Colours a button's graphic takes in each state (multiplied into the graphic's own colour).
struct ColorBlock {
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<ColorBlock>& f);

    Vec4 normalColor{1.0f};
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The graphic shrinks a little while pressed, so a press is seen even on a dark picture.
    float pressedScale = 0.95f;
};

// A control that runs its click handlers when the pointer is pressed and released on it while it is
// interactable. While held its target graphic darkens and shrinks a little (drawing only: the
// object's scale and its touch area stay as they are).
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
  public:
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<Button>& f);

    Button& operator=(const Button& other);

    ButtonClickedEvent& OnClick() { return m_onClick; }
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool on);
    // Interactable itself and under canvas groups that allow interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return m_pressed; }

    Graphic* TargetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* g) { m_targetGraphic = g; }
    const ColorBlock& Colors() const { return m_colors; }
    void SetColors(const ColorBlock& c) { m_colors = c; }

    // Runs the click handlers as a tap would (when interactable).
    void Press();

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void ApplyState();

    bool m_interactable = true;
    Ref<Graphic> m_targetGraphic;
    ColorBlock m_colors;
    ButtonClickedEvent m_onClick;
    // Runtime state.
    bool m_pressed = false;
};

}  // namespace engine::ui
