#pragma once

#include "engine/object/Component.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine

namespace engine {
class GameObject;
}

namespace engine::ui {

// Fades a subtree and switches its touches: the alpha multiplies every graphic below, a group that is
// not interactable makes the controls below not interactable, and one that does not block raycasts
// lets touches pass through the graphics below.
class CanvasGroup : public Component {
  public:
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<CanvasGroup>& f);

    float Alpha() const { return m_alpha; }
    void SetAlpha(float a);
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool on) { m_interactable = on; }
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { m_blocksRaycasts = on; }
    bool IgnoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { m_ignoreParentGroups = on; }

    // The combined effect of the enabled groups on an object and its ancestors.
    static float AlphaFor(const GameObject* object);
    static bool InteractableFor(const GameObject* object);
    static bool BlocksRaycastsFor(const GameObject* object);

  private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

}  // namespace engine::ui
