/*
 * Each late step eases the object's local position, angles and scale toward the pose in m_view,
 * which SetDesiredView replaces. The three velocities are kept when the view changes, so a new
 * target bends the motion already under way instead of starting it from rest. TakeRollOffset
 * measures the roll gap once per change of view, and LateUpdate turns that gap into a z offset for
 * the next frame's position target. Because the view is shared, later edits to it also move the
 * target.
 */
#include "game/level/TransfromMovHelper.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "framework/motion/Helper.h"
#include "framework/motion/Smoothing.h"

namespace Potwise {

using engine::Vec3;

namespace {

// Compared with a squared length, so it stands for a length of about 0.00001.
constexpr float kDefaultEpsilon = 9.9999994e-11f;
constexpr float kPositionTime = 0.15f;
constexpr float kAngleTime = 0.2f;
constexpr float kScaleTime = 0.2f;
constexpr float kRollSwingDepth = 4.0f;

TransfromMovHelper* FirstRig() {
    return engine::GameObject::FindObjectOfType<TransfromMovHelper>();
}

}  // namespace

void TransfromMovHelper::View::CopyFrom(const View& v) {
    LocalPos = v.LocalPos;
    LocalAngle = v.LocalAngle;
    LocalScale = v.LocalScale;
}

// Scale is not looked at: a view with zero position and angles counts as default even at scale 2.
bool TransfromMovHelper::View::IsDefault() const {
    return glm::dot(LocalPos, LocalPos) < kDefaultEpsilon &&
           glm::dot(LocalAngle, LocalAngle) < kDefaultEpsilon;
}

// UpdateValue is a one-shot request. It is cleared and true is returned even when no rig is found;
// the stored pose then stays as it was.
bool TransfromMovHelper::View::GetValues() {
    if (!UpdateValue)
        return false;
    if (TransfromMovHelper* rig = FirstRig()) {
        engine::Transform* t = rig->GetTransform();
        LocalPos = t->LocalPosition();
        LocalAngle = t->LocalEulerAngles();
        LocalScale = t->LocalScale();
    }
    UpdateValue = false;
    return true;
}

// Moves the rig but leaves the rig's own m_view alone, so its next LateUpdate eases on from here
// toward that view.
bool TransfromMovHelper::View::ApplyValues() {
    if (!ApplyValue)
        return false;
    if (TransfromMovHelper* rig = FirstRig()) {
        engine::Transform* t = rig->GetTransform();
        t->SetLocalPosition(LocalPos);
        t->SetLocalEulerAngles(LocalAngle);
        t->SetLocalScale(LocalScale);
    }
    ApplyValue = false;
    return true;
}

void TransfromMovHelper::View::Fields(engine::FieldList<View>& f) {
    f.Add("LocalPos", &View::LocalPos)
        .Add("LocalAngle", &View::LocalAngle)
        .Add("LocalScale", &View::LocalScale)
        .Add("m_speedFactor", &View::m_speedFactor)
        .Add("UpdateValue", &View::UpdateValue)
        .Add("ApplyValue", &View::ApplyValue);
}

void TransfromMovHelper::Awake() {
    // A rig of its own starts at rest: its view is where it stands.
    m_view = std::make_shared<View>();
    m_view->LocalPos = GetTransform()->LocalPosition();
    m_view->LocalAngle = GetTransform()->LocalEulerAngles();
}

// A null view changes nothing, not even the delay. With reset the rig jumps to the view at once;
// the delay holds back only the easing in LateUpdate.
void TransfromMovHelper::SetDesiredView(const ViewPtr& v, bool reset, float delayTime) {
    if (!v)
        return;
    m_delayTimer = delayTime;
    m_view = v;
    // Written back into the shared view, so its owner sees wrapped angles too. LateUpdate relies
    // on this when it subtracts LocalAngle.z without wrapping it.
    v->LocalAngle = NormalizeAngle(v->LocalAngle);
    if (reset) {
        engine::Transform* t = GetTransform();
        t->SetLocalPosition(v->LocalPos);
        t->SetLocalScale(v->LocalScale);
        t->SetLocalEulerAngles(v->LocalAngle);
    }
    // Has to follow both the change of m_view and the jump: after a reset the roll gap is about 0,
    // so no swing starts.
    TakeRollOffset();
}

// Places the rig away from the view by the two extras and lets LateUpdate ease it in. The delay
// timer is not touched, so a delay still running is waited out first.
void TransfromMovHelper::SetDesiredView(const ViewPtr& v, const Vec3& localPosExtra, const Vec3& localAngle) {
    if (!v)
        return;
    m_view = v;
    v->LocalAngle = NormalizeAngle(v->LocalAngle);
    engine::Transform* t = GetTransform();
    t->SetLocalPosition(v->LocalPos + localPosExtra);
    t->SetLocalScale(v->LocalScale);
    t->SetLocalEulerAngles(NormalizeAngle(v->LocalAngle + localAngle));
    TakeRollOffset();
}

// A difference of plain numbers, like the motion itself: from 170 to -170 it is 340, and the rig
// turns the long way round.
void TransfromMovHelper::TakeRollOffset() {
    m_angleOffset = std::fabs(m_view->LocalAngle.z - NormalizeAngle(GetTransform()->LocalEulerAngles()).z);
}

// Measured to the view's own position, without m_localPosOffset, so the rig can count as not done
// while the swing holds it back.
bool TransfromMovHelper::IsMoveDone(float extra) const {
    return glm::length(GetTransform()->LocalPosition() - m_view->LocalPos) < extra + 0.05f;
}

// One length over all three axes, in degrees: 3 off on x and 4 off on y count as 5.
bool TransfromMovHelper::IsRotateDone(float extra) const {
    Vec3 d = NormalizeAngle(GetTransform()->LocalEulerAngles()) - NormalizeAngle(m_view->LocalAngle);
    return glm::length(d) < extra + 1.0f;
}

bool TransfromMovHelper::IsFinished() const {
    return IsMoveDone(0.0f) && IsRotateDone(0.0f);
}

bool TransfromMovHelper::IsAlmostFinished() const {
    return IsMoveDone(1.0f) && IsRotateDone(5.0f);
}

void TransfromMovHelper::LateUpdate() {
    const float dt = engine::Time::DeltaTime();
    // 1. A delayed view waits.
    if (m_delayTimer > 0.0f) {
        // The frame that uses up the delay still returns, so the motion starts one frame later.
        m_delayTimer -= dt;
        return;
    }
    // 2. The rig's and the view's speeds together.
    const float s = 1.0f / std::max(m_speedFactor * m_view->m_speedFactor, 0.001f);
    engine::Transform* t = GetTransform();
    // 3.-5. Position, angles (as plain numbers in -180..180) and scale, each critically damped.
    Vec3 pos = Tesmoor::SmoothDamp(t->LocalPosition(), m_view->LocalPos + m_localPosOffset, m_vel,
                                   kPositionTime * s, dt);
    // Both ends are wrapped so that a reading of 350 counts as -10 and lies 10 away from a target
    // of 0, not 350.
    Vec3 angle = Tesmoor::SmoothDamp(NormalizeAngle(t->LocalEulerAngles()),
                                     NormalizeAngle(m_view->LocalAngle), m_rotVel, kAngleTime * s, dt);
    Vec3 scale = Tesmoor::SmoothDamp(t->LocalScale(), m_view->LocalScale, m_scaleVel, kScaleTime * s, dt);
    // 6. Applied together.
    t->SetLocalPosition(pos);
    t->SetLocalEulerAngles(angle);
    t->SetLocalScale(scale);
    // 7. The roll swing: back by up to 4 units, most at half-way through the roll change.
    if (m_angleOffset >= 0.001f) {
        // A roll change of 90 gives share 1: with 45 remaining the sine is 1 and the offset -4,
        // and at either end it is 0. A change of 45 peaks at -2. The test above also keeps the
        // division below away from zero.
        const float share = std::clamp(m_angleOffset / 90.0f, 0.0f, 1.0f);
        const float remaining = std::fabs(angle.z - m_view->LocalAngle.z);
        m_localPosOffset.z = -kRollSwingDepth * share * std::sin(float(M_PI) * remaining / m_angleOffset);
    } else {
        m_localPosOffset.z = 0.0f;
    }
}

Vec3 TransfromMovHelper::NormalizeAngle(const Vec3& v) {
    return Vec3(Tesmoor::Helper::GetNormalizeAngle(v.x), Tesmoor::Helper::GetNormalizeAngle(v.y),
                Tesmoor::Helper::GetNormalizeAngle(v.z));
}

Vec3 TransfromMovHelper::GetPositiveAngle(const Vec3& v) {
    return NormalizeAngle(v);
}

void TransfromMovHelper::Fields(engine::FieldList<TransfromMovHelper>& f) {
    f.Add("m_speedFactor", &TransfromMovHelper::m_speedFactor);
}

}  // namespace Potwise
