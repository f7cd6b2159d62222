#include "engine/ui/EventTrigger.h"

namespace engine::ui {

void EventTrigger::RemoveAllHandlers() {
    m_onPointerDown.clear();
    m_onPointerUp.clear();
    m_onPointerClick.clear();
}

void EventTrigger::OnPointerDown(PointerEventData& event) {
    Run(m_onPointerDown, event);
}
void EventTrigger::OnPointerUp(PointerEventData& event) {
    Run(m_onPointerUp, event);
}
void EventTrigger::OnPointerClick(PointerEventData& event) {
    Run(m_onPointerClick, event);
}

void EventTrigger::Run(const std::vector<Handler>& handlers, PointerEventData& event) {
    // A copy, and a check after each call: a handler may change the list or destroy this trigger.
    std::vector<Handler> copy = handlers;
    Ref<EventTrigger> self(this);
    for (const Handler& h : copy) {
        if (!self)
            return;
        if (h)
            h(event);
    }
}

}  // namespace engine::ui
