/*
 * Moves a shard each frame once SetUp has given it an owner: toward the pointer marker while it is
 * dragged with a connected part, otherwise back to the local pose in m_data. SetSelecting and
 * SetDrag set that state, CanDrop tests a placing and Show carries it out on the assembled shard.
 * DragStep smooths in world space and RestStep in local space, and both use m_vel.
 */
#include "game/pottery/ObjectPart.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "framework/motion/Smoothing.h"
#include "framework/services/KRAudioManager.h"
#include "game/level/HapticFeedback.h"
#include "game/level/LevelManager.h"
#include "game/level/TransfromMovHelper.h"
#include "game/pottery/ColliderAuthoring.h"
#include "game/pottery/PotteryObject.h"

namespace Potwise {

using engine::Vec3;
using engine::Vec4;

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The level's pointer marker, which a dragged shard follows; none while no level runs.
engine::Transform* PointerMarker() {
    return LevelManager::I ? LevelManager::I->m_mouseMarker.Get() : nullptr;
}

}  // namespace

void ObjectPart::Data::GetData(const engine::Transform& tm) {
    Pos = tm.LocalPosition();
    Rot = tm.LocalEulerAngles();
    Scale = tm.LocalScale();
}

engine::MeshRenderer* ObjectPart::Renderer() const {
    if (m_meshRenderer)
        return m_meshRenderer;
    return GetGameObject()->GetComponent<engine::MeshRenderer>();
}

void ObjectPart::SetColor(const Vec4& c) const {
    engine::MeshRenderer* r = Renderer();
    if (r && r->GetMaterial())
        r->GetMaterial()->SetColor(c);
}

// The pose at this moment becomes the rest place, so call it before anything moves the shard.
void ObjectPart::SetUp(PotteryObject* owned) {
    m_owned = owned;
    m_data.GetData(*GetTransform());
    m_startPos = m_data.Pos;
    m_startScale = 1.0f;
    engine::MeshRenderer* r = Renderer();
    if (r && r->GetMaterial())
        m_mainColor = r->GetMaterial()->Color();
    m_collider = GetGameObject()->GetComponent<engine::MeshCollider>();
}

void ObjectPart::SetDrag(bool drag, ObjectPart* connectedPart) {
    m_isDragging = drag;
    m_connectedPart = connectedPart;
}

void ObjectPart::SetSelecting(bool isSelecting) {
    // Sound and haptic come only on the change to selected. Hide clears both flags, so letting go
    // of a shard it has hidden stays silent.
    if (isSelecting && !m_isSelecting) {
        HapticFeedback::Selection();
        KR::KRAudioManager::Play("pick");
    } else if (!isSelecting && (m_isDragging || m_isSelecting) && IsShowing()) {
        // Let go without fitting: the shard glides back to its place.
        KR::KRAudioManager::Play("wrong_drop");
    }
    m_isSelecting = isSelecting;
    // Every call ends the drag, even one that selects, so SetDrag has to come after SetSelecting.
    m_isDragging = false;
    m_connectedPart = nullptr;
}

bool ObjectPart::IsShowing() const {
    return GetGameObject()->ActiveSelf();
}

void ObjectPart::Hide() {
    m_isDragging = false;
    m_isSelecting = false;
    GetGameObject()->SetActive(false);
}

void ObjectPart::ShowImmediate() {
    m_isDragging = false;
    m_isSelecting = false;
    GetGameObject()->SetActive(true);
    ResetValues();
}

void ObjectPart::ResetValues() {
    engine::Transform* t = GetTransform();
    t->SetLocalPosition(m_data.Pos);
    t->SetLocalEulerAngles(m_data.Rot);
    t->SetLocalScale(m_data.Scale);
}

void ObjectPart::Show(ObjectPart* p) {
    engine::Transform* t = GetTransform();
    GetGameObject()->SetActive(true);
    if (p) {
        // The dropped shard's position and size are put on only for a moment, to express them as
        // m_startPos and m_startScale in this shard's local space.
        t->SetPosition(p->GetTransform()->Position());
        t->SetLocalScale(m_data.Scale);
        // Needs the rest scale set just before. A loose shard of world scale 1 over a place of
        // world scale 2 gives 0.5; only x is compared.
        m_startScale = p->GetTransform()->LossyScale().x / t->LossyScale().x;
        t->SetLocalScale(m_startScale * m_data.Scale);
        m_startPos = t->LocalPosition();
        KR::KRAudioManager::Play("snap");
    }
    // The shard stands at its place at once, whether or not a loose one was given.
    t->SetLocalPosition(m_data.Pos);
    t->SetLocalScale(m_data.Scale);
    t->SetLocalEulerAngles(m_data.Rot);
    StartCoroutine(OnShow());
}

engine::Routine ObjectPart::OnShow() {
    // The clamp limits bright channels: 0.6 starts at 0.81, but 0.8 would give 1.08 and starts at
    // 1.
    Vec4 c = glm::clamp(m_mainColor * 1.35f, Vec4(0.0f), Vec4(1.0f));
    SetColor(c);
    while (true) {
        const Vec4 d = c - m_mainColor;
        // Each step closes only part of the gap, so a tiny squared distance ends the fade and the
        // exact colour is then set.
        if (glm::dot(d, d) < 9.9999994e-11f) {
            SetColor(m_mainColor);
            co_return;
        }
        // At 60 frames a second a sixth of the gap closes per frame. The clamp keeps a frame
        // longer than 0.1 seconds from overshooting.
        c += (m_mainColor - c) * Clamp01(10.0f * engine::Time::DeltaTime());
        SetColor(c);
        co_await engine::NextFrame();
    }
}

bool ObjectPart::CanDrop(const ObjectPart& orgPart) const {
    // Euler angles as the engine reports them, each in [0, 360), compared without wrapping.
    const Vec3 angles = GetTransform()->EulerAngles() - orgPart.GetTransform()->EulerAngles();
    // DragStep tilts the shard 45 degrees per unit of sideways distance, so this test reacts to
    // that distance too: 1 unit beside a place without roll is refused.
    if (glm::length(angles) > 10.0f)
        return false;
    // Positive when the dragged shard is below its place. It may be less than 0.25 below or less
    // than 0.5 above.
    const float d = orgPart.GetTransform()->Position().y - GetTransform()->Position().y;
    if (d > 0.0f)
        return d < 0.25f;
    return -d < 0.5f;
}

Vec3 ObjectPart::GetBottomOffset() const {
    engine::MeshRenderer* r = Renderer();
    const float y = GetTransform()->Position().y;
    return Vec3(0.0f, r ? y - r->WorldBounds().Min().y : 0.0f, 0.0f);
}

void ObjectPart::SetToGlobal(engine::Transform& tm, const Vec3& globalScale) {
    // With local scale 1, LossyScale gives what the parents contribute: under parents of scale 2,
    // a wanted 1 becomes a local 0.5. No axis of the parents' scale may be 0.
    tm.SetLocalScale(Vec3(1.0f));
    tm.SetLocalScale(globalScale / tm.LossyScale());
}

void ObjectPart::AddCollider() {
    AddMeshCollider(*GetGameObject(), true);
}

void ObjectPart::Validate() {
    m_meshRenderer = GetGameObject()->GetComponent<engine::MeshRenderer>();
    // Without a mesh the earlier weight is kept.
    if (!m_meshRenderer || !m_meshRenderer->GetMesh())
        return;
    const float volume = LevelManager::VolumeOfMesh(*m_meshRenderer->GetMesh());
    // Rounds after scaling: a volume of 0.12346 becomes 1234.6, then 1235, then a weight of 12.35.
    m_weight = std::nearbyint(volume * 100.0f * 100.0f) / 100.0f;
}

void ObjectPart::Update() {
    // A shard moves itself once a pot has set it up (its place is known from then on).
    if (!m_owned)
        return;
    const float dt = engine::Time::DeltaTime();
    if (m_isDragging && m_connectedPart)
        DragStep(dt);
    else
        RestStep(dt);
}

void ObjectPart::DragStep(float dt) {
    engine::Transform* marker = PointerMarker();
    // With no marker the shard stays where it is for this frame.
    if (!marker)
        return;
    engine::Transform* t = GetTransform();
    engine::Transform* place = m_connectedPart->GetTransform();
    const Vec3 m = marker->Position();
    const Vec3 c = place->Position();
    // Full lift at or below the place's height, none from 3 units above it.
    const float a = Clamp01((m.y - c.y) / -3.0f + 1.0f);
    const float h = GetBottomOffset().y;
    // Adding h puts the shard's lowest point, not its origin, at the marker's height. With the
    // marker 1.5 above the place, a is 0.5 and the extra lift 0.25. Depth comes from the place, so
    // the drag stays in its plane.
    const Vec3 target(m.x, m.y + h + 0.5f * a, c.z);
    // The smoothing time is two frames, whatever the frame rate.
    const Vec3 p = Tesmoor::SmoothDamp(t->Position(), target, m_vel, 2.0f * dt, dt);
    t->SetPosition(p);
    const Vec3 e = place->EulerAngles();
    // Leans by sideways distance and comes upright over the place: 0.2 to the right gives -9
    // degrees.
    t->SetEulerAngles(Vec3(e.x, e.y, (p.x - c.x) * -45.0f));
    SetToGlobal(*t, place->LossyScale());
}

void ObjectPart::RestStep(float dt) {
    engine::Transform* t = GetTransform();
    const Vec3 p = Tesmoor::SmoothDamp(t->LocalPosition(), m_data.Pos, m_vel, 2.0f * dt, dt);
    t->SetLocalPosition(p);
    // The share of the way travelled from m_startPos sets the size: with m_startScale 0.5,
    // half-way gives 0.75 of the rest scale. A span near zero, as after SetUp, counts as arrived
    // and avoids dividing by it.
    const float span = glm::length(m_startPos - m_data.Pos);
    const float f = span < 0.01f ? 1.0f : glm::length(p - m_startPos) / span;
    t->SetLocalScale((m_startScale + f * (1.0f - m_startScale)) * m_data.Scale);
    // Takes out the tilt a drag left behind, with both ends wrapped so they compare in one range.
    const Vec3 rot =
        Tesmoor::SmoothDamp(TransfromMovHelper::GetPositiveAngle(t->LocalEulerAngles()),
                            TransfromMovHelper::GetPositiveAngle(m_data.Rot), m_rotVel, 2.0f * dt, dt);
    t->SetLocalEulerAngles(rot);
}

}  // namespace Potwise
