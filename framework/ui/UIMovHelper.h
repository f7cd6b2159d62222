#pragma once

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/FieldList.h"

namespace KR {

// An element of a page that slides between its authored place and a hidden place: the authored
// local position plus that of its child "markerOut" (no marker, no movement). Its page drives it.
class UIMovHelper : public engine::Component {
  public:
    bool m_bHide = false;
    float m_fTransitionFactor = 0.0f;
    float m_fVelocity = 0.0f;
    float m_fSmoothDampTime = 0.25f;
    float m_fMaxSpeed = 1000.0f;
    engine::Vec3 m_vOrgPosition{0.0f};
    engine::Vec3 m_vOrgHidePosition{0.0f};
    engine::Vec3 m_dir{1.0f, 1.0f, 1.0f};
    bool m_bSetUp = false;

    void Awake() override;
    // One step toward the target place (called by the page each frame), of the scaled frame time or
    // of dt seconds.
    void OnUpdate();
    void OnUpdate(float dt);
    // Jumps to the hidden place.
    void ResetMe();
    engine::Vec3 GetOrgHidePosition() const { return m_vOrgHidePosition * m_dir; }
    void Show(bool show) { m_bHide = !show; }
    bool IsShowing() const { return !m_bHide; }
    const engine::Vec3& Dir() const { return m_dir; }
    void SetDir(const engine::Vec3& dir) { m_dir = dir; }

    static void Fields(engine::FieldList<UIMovHelper>& f);
};

// The same slide, driven by itself each frame, with the hidden place used as taken.
class UIMovHelper2 : public engine::Component {
  public:
    bool m_bHide = false;
    float m_fTransitionFactor = 0.0f;
    float m_fVelocity = 0.0f;
    float m_fSmoothDampTime = 0.25f;
    float m_fMaxSpeed = 1000.0f;
    engine::Vec3 m_vOrgPosition{0.0f};
    engine::Vec3 m_vOrgHidePosition{0.0f};
    bool m_bSetUp = false;

    void Awake() override;
    void Update() override;
    void Show(bool show) { m_bHide = !show; }
    // The editor's reset: at the hidden place with factor 0.
    void Reset();

    static void Fields(engine::FieldList<UIMovHelper2>& f);
};

}  // namespace KR
