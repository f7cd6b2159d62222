#pragma once

#include "engine/core/MathTypes.h"
#include "engine/object/Object.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class BaseRaycaster;

// One hit of a hit tester: the object hit and how it ranks against other hits.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;
    float distance = 0.0f;
    float index = 0.0f;
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vec3 worldPosition{0.0f};
    Vec3 worldNormal{0.0f};
    Vec2 screenPosition{0.0f};

    bool IsValid() const { return gameObject && module; }
};

// The pointer as the event system sees it, from press to release.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0.0f};  // pixels from the bottom-left
    Vec2 pressPosition{0.0f};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerPress;     // the object that took the press
    Ref<GameObject> rawPointerPress;  // the object first hit, whether or not it handles presses
    bool eligibleForClick = false;
};

// Implemented by components that react to the pointer on their object (or on a child without its own
// handler).
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};

class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};

}  // namespace engine::ui
