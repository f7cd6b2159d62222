#pragma once

#include <climits>
#include <vector>

#include "engine/object/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Camera;
}

namespace engine::ui {

// A hit tester: turns a pointer position into hit records. Enabled hit testers register with the
// event system, which asks them all on every pointer event and sorts what they find.
class BaseRaycaster : public Component {
  public:
    virtual void Raycast(const PointerEventData& event, std::vector<RaycastResult>& resultAppendList) = 0;
    // The camera hits are seen through; none for screen-overlay canvases.
    virtual Camera* EventCamera() const = 0;
    // Between hit testers, higher priorities sort first.
    virtual int SortOrderPriority() const { return INT_MIN; }
    virtual int RenderOrderPriority() const { return INT_MIN; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The registered hit testers, in the order they registered.
    static const std::vector<BaseRaycaster*>& Registered();

  protected:
    static void Register(BaseRaycaster* r);
    static void Unregister(BaseRaycaster* r);
};

}  // namespace engine::ui
