/*
 * Lets plain functions react to pointer events on an object, with one list for each kind of event.
 * The three overrides pass their list to Run, which calls the handlers in list order, skips empty
 * ones and stops once the trigger is destroyed.
 */
#pragma once

#include <functional>
#include <vector>

#include "engine/object/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

// Pointer handlers bound by scene data to any UI element (a touch area that is no button).
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
  public:
    using Handler = std::function<void(PointerEventData&)>;

    // Hands out the list itself; a change made while Run is calling handlers counts from the next
    // event.
    std::vector<Handler>& OnPointerDownHandlers() { return m_onPointerDown; }
    std::vector<Handler>& OnPointerUpHandlers() { return m_onPointerUp; }
    std::vector<Handler>& OnPointerClickHandlers() { return m_onPointerClick; }
    void RemoveAllHandlers();

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;

  private:
    void Run(const std::vector<Handler>& handlers, PointerEventData& event);

    std::vector<Handler> m_onPointerDown;
    std::vector<Handler> m_onPointerUp;
    std::vector<Handler> m_onPointerClick;
};

}  // namespace engine::ui
