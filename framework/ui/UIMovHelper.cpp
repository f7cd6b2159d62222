/*
 * Slides elements between an authored and a hidden local position by easing a factor between 0
 * (hidden) and 1 (in place). Awake takes both positions once; after that each step eases the
 * factor toward the end m_bHide selects and blends the two positions by it. UIMovHelper moves only
 * when its OnUpdate is called, while UIMovHelper2 steps in its own Update.
 */
#include "framework/ui/UIMovHelper.h"

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "framework/motion/Smoothing.h"

namespace KR {
namespace {

// The authored place, and the place plus the "markerOut" child's offset.
void TakeSlidePositions(engine::Transform* tm, engine::Vec3& org, engine::Vec3& hide) {
    org = tm->LocalPosition();
    hide = org;
    // Looks at direct children only and takes the first match. An element at y 100 with a marker
    // at y -300 hides at y -200; without a marker both places are equal.
    for (int i = 0; i < tm->ChildCount(); ++i) {
        engine::Transform* child = tm->GetChild(i);
        if (child->GetGameObject()->Name() == "markerOut") {
            hide = org + child->LocalPosition();
            break;
        }
    }
}

// The velocity is updated in place and carried into the next call, so each element must pass its
// own.
float SlideFactor(float factor, bool hide, float& velocity, float smoothTime, float dt) {
    return Tesmoor::SmoothDamp(factor, hide ? 0.0f : 1.0f, velocity, smoothTime, dt);
}

}  // namespace

void UIMovHelper::Fields(engine::FieldList<UIMovHelper>& f) {
    f.Add("m_bHide", &UIMovHelper::m_bHide)
        .Add("m_fTransitionFactor", &UIMovHelper::m_fTransitionFactor)
        .Add("m_fVelocity", &UIMovHelper::m_fVelocity)
        .Add("m_fSmoothDampTime", &UIMovHelper::m_fSmoothDampTime)
        .Add("m_fMaxSpeed", &UIMovHelper::m_fMaxSpeed)
        .Add("m_vOrgPosition", &UIMovHelper::m_vOrgPosition)
        .Add("m_vOrgHidePosition", &UIMovHelper::m_vOrgHidePosition)
        .Add("m_dir", &UIMovHelper::m_dir)
        .Add("m_bSetUp", &UIMovHelper::m_bSetUp);
}

void UIMovHelper::Awake() {
    // Positions are taken once, because a later call could read a place the slide has already
    // moved and adopt it as the authored one.
    if (m_bSetUp)
        return;
    TakeSlidePositions(GetTransform(), m_vOrgPosition, m_vOrgHidePosition);
    m_bSetUp = true;
}

void UIMovHelper::OnUpdate() {
    OnUpdate(engine::Time::DeltaTime());
}

void UIMovHelper::OnUpdate(float dt) {
    m_fTransitionFactor = SlideFactor(m_fTransitionFactor, m_bHide, m_fVelocity, m_fSmoothDampTime, dt);
    // Read at each step, so a direction given to SetDir counts from the next step on.
    const engine::Vec3 hide = GetOrgHidePosition();
    // Factor 1 gives the authored place and 0 the hidden one. From 0 to a hidden 400, a factor of
    // 0.25 lands on 300.
    GetTransform()->SetLocalPosition(m_vOrgPosition + (hide - m_vOrgPosition) * (1.0f - m_fTransitionFactor));
}

// Position and factor change together; with the factor left alone, the next step would put the
// element back near its old place. m_bHide keeps its value, so it still decides where the slide
// goes.
void UIMovHelper::ResetMe() {
    GetTransform()->SetLocalPosition(GetOrgHidePosition());
    m_fTransitionFactor = 0.0f;
}

void UIMovHelper2::Fields(engine::FieldList<UIMovHelper2>& f) {
    f.Add("m_bHide", &UIMovHelper2::m_bHide)
        .Add("m_fTransitionFactor", &UIMovHelper2::m_fTransitionFactor)
        .Add("m_fVelocity", &UIMovHelper2::m_fVelocity)
        .Add("m_fSmoothDampTime", &UIMovHelper2::m_fSmoothDampTime)
        .Add("m_fMaxSpeed", &UIMovHelper2::m_fMaxSpeed)
        .Add("m_vOrgPosition", &UIMovHelper2::m_vOrgPosition)
        .Add("m_vOrgHidePosition", &UIMovHelper2::m_vOrgHidePosition)
        .Add("m_bSetUp", &UIMovHelper2::m_bSetUp);
}

void UIMovHelper2::Awake() {
    if (m_bSetUp)
        return;
    TakeSlidePositions(GetTransform(), m_vOrgPosition, m_vOrgHidePosition);
    m_bSetUp = true;
}

void UIMovHelper2::Update() {
    m_fTransitionFactor =
        SlideFactor(m_fTransitionFactor, m_bHide, m_fVelocity, m_fSmoothDampTime, engine::Time::DeltaTime());
    // The same blend as in UIMovHelper, but with no direction applied to the hidden place.
    GetTransform()->SetLocalPosition(m_vOrgPosition +
                                     (m_vOrgHidePosition - m_vOrgPosition) * (1.0f - m_fTransitionFactor));
}

void UIMovHelper2::Reset() {
    GetTransform()->SetLocalPosition(m_vOrgHidePosition);
    m_fTransitionFactor = 0.0f;
}

}  // namespace KR
