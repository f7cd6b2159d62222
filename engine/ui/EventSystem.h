#pragma once

#include <vector>

#include "engine/object/Component.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine

namespace engine::ui {

// Routes the primary pointer to the UI. On a press it asks every registered hit tester for hits at the
// pointer, sorts them, and gives the press to the best hit (the nearest object up its parents that
// handles presses); on the release the pressed object hears the release, and a click when the pointer
// is still over it. One event system is current at a time (the first one enabled).
class EventSystem : public Component {
  public:
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<EventSystem>& f);

    static EventSystem* Current();

    // Every registered hit tester's hits at the pointer, best first.
    static void RaycastAll(const PointerEventData& event, std::vector<RaycastResult>& results);
    // Whether any UI element takes touches at the screen point / at the pointer now.
    static bool IsPointerOverUI(const Vec2& screenPoint);
    bool IsPointerOverGameObject() const;
    // Hit ordering: true when a ranks before b.
    static bool RaycastComparer(const RaycastResult& a, const RaycastResult& b);

    const PointerEventData& Pointer() const { return m_pointer; }
    // The object holding the current press (none between presses).
    GameObject* PressedObject() const { return m_pointer.pointerPress.Get(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void Press();
    void Release();

    PointerEventData m_pointer;
    bool m_pressed = false;
    std::vector<RaycastResult> m_hits;
};

// Sends events to the handlers of one object, or of the nearest object up the parents that has one.
// Each handler's own object is checked after every call, since a handler may destroy what it touches.
class ExecuteEvents {
  public:
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* start);
    // True when some handler on the object heard the event.
    template <class Handler, class Call>
    static bool Execute(GameObject* target, Call call);
    // The object whose handlers heard it, or none.
    template <class Handler, class Call>
    static GameObject* ExecuteHierarchy(GameObject* start, Call call);
};

}  // namespace engine::ui

#include "engine/ui/ExecuteEvents.inl"
