/*
 * Takes one copy of a pot through assembly, firing, painting and reveal by switching its pieces on
 * and off and swapping materials. SetUp comes first, because it stores the base, the finished mesh
 * and the shard list that the other stages work on. During assembly OnMouse marks a loose shard as
 * selected, and CheckResult on the assembled copy looks up the counterpart with the same index,
 * shows it and hides the loose one. That hiding is how progress is recorded: IsGroupFinished and
 * GetPercentage only ask which shards are showing. The later stages replace the pieces with the
 * finished mesh, and Death brings the pieces back.
 */
#include "game/pottery/PotteryObject.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "framework/motion/MovOnEnable.h"
#include "framework/services/KRAudioManager.h"

namespace Potwise {

using engine::Vec3;
using engine::Vec4;

namespace {

void SetRendererColor(engine::GameObject& o, const Vec4& c) {
    auto* r = o.GetComponent<engine::MeshRenderer>();
    if (r && r->GetMaterial())
        r->GetMaterial()->SetColor(c);
}

// Falls under physics, its collider taking part again.
void LetFall(engine::GameObject& o) {
    // The check keeps a piece that already has a rigidbody from getting a second one.
    if (!o.GetComponent<engine::Rigidbody>())
        o.AddComponent<engine::Rigidbody>();
    if (auto* collider = o.GetComponent<engine::MeshCollider>())
        collider->SetEnabled(true);
}

}  // namespace

void PotteryObject::SetUp(bool isObjectPart) {
    engine::GameObject* self = GetGameObject();
    // The true argument includes inactive objects, so the finished pot and the base are found even
    // when they are already switched off, as SetUp itself leaves them.
    m_finalObject = self->GetComponentInChildren<ObjectFinal>(true);
    m_rootObject = self->GetComponentInChildren<ObjectRoot>(true);
    if (m_finalObject)
        m_finalObject->SetUp();
    if (isObjectPart && m_rootObject)
        m_rootObject->GetGameObject()->SetActive(false);
    if (m_finalObject)
        m_finalObject->GetGameObject()->SetActive(false);

    // List and sum start from empty, so setting up again does not list a shard twice or count its
    // weight twice.
    m_parts.clear();
    m_totalWeight = 0.0f;
    for (ObjectPart* part : self->GetComponentsInChildren<ObjectPart>(true)) {
        m_parts.emplace_back(part);
        part->SetUp(this);
        m_totalWeight += part->m_weight;
    }
    if (m_rootObject)
        m_rootObject->SetUp();
    // The loose shards drop in from 5 units above, after half a second. The slide starts when it is
    // enabled, so it is set up on the hidden copy and starts as the copy shows again.
    if (isObjectPart) {
        // The copy's own active state is put back afterwards, so a copy that was hidden before
        // this step stays hidden.
        const bool shown = self->ActiveSelf();
        self->SetActive(false);
        auto* slide = self->AddComponent<Tesmoor::MovOnEnable>();
        slide->m_delayTimer = 0.5f;
        slide->m_offsetOut = Vec3(0.0f, 5.0f, 0.0f);
        slide->m_speedFactor = 0.2f;
        self->SetActive(shown);
    }
}

void PotteryObject::HideAll() {
    for (ObjectPart* part : m_parts)
        part->Hide();
}

// Each shard is either shown or hidden here, so nothing from an earlier group stays visible. For a
// group number that no shard carries, the whole copy ends up hidden and the result is false.
bool PotteryObject::SetUpGroup(int groupID) {
    bool any = false;
    for (ObjectPart* part : m_parts) {
        if (part->m_groupID == groupID) {
            part->ResetValues();
            part->SetUp(this);
            part->Show(nullptr);
            any = true;
        } else {
            part->Hide();
        }
    }
    return any;
}

// Meant for the loose copy, where CheckResult hides each shard once it is placed: the group is
// done when none of its shards still shows. A group without shards counts as finished too.
bool PotteryObject::IsGroupFinished(int groupID) const {
    for (ObjectPart* part : m_parts) {
        if (part->m_groupID == groupID && part->IsShowing())
            return false;
    }
    return true;
}

// The sphere of radius 0.5 gives the pointer some tolerance, so a shard is picked even when the
// ray passes just beside it. An earlier selection is not cleared here; ResetSelectingParts does
// that.
bool PotteryObject::OnMouse(const Vec3&) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return false;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::MousePosition());
    const engine::RaycastHit hit = engine::Physics::SphereCast(ray.origin, 0.5f, ray.direction);
    if (!hit)
        return false;
    // A hit on the assembled pot or a base piece blocks the pick.
    ObjectPart* part = hit.collider->GetGameObject()->GetComponent<ObjectPart>();
    // The other copy's shards carry the same component, so membership in this copy's list is
    // checked as well.
    if (!part || !ContainsPart(part))
        return false;
    part->SetSelecting(true);
    return true;
}

bool PotteryObject::ContainsPart(const ObjectPart* p) const {
    for (ObjectPart* part : m_parts) {
        if (part == p)
            return true;
    }
    return false;
}

// The index is the shard's own m_index, not its position in m_parts. The first match wins, and an
// unknown index gives null.
ObjectPart* PotteryObject::GetPartByIndex(int index) const {
    for (ObjectPart* part : m_parts) {
        if (part && part->m_index == index)
            return part;
    }
    return nullptr;
}

ObjectPart* PotteryObject::GetDraggingPart() const {
    for (ObjectPart* part : m_parts) {
        if (part && part->IsDragging())
            return part;
    }
    return nullptr;
}

ObjectPart* PotteryObject::GetSelectingPart() const {
    for (ObjectPart* part : m_parts) {
        if (part && part->IsSelecting())
            return part;
    }
    return nullptr;
}

void PotteryObject::ResetSelectingParts() {
    for (ObjectPart* part : m_parts)
        part->SetSelecting(false);
}

// The tests run in order: a counterpart exists, its supports are showing, the shard accepts the
// place, and it touches the pot. Each failure returns before Show and Hide, so a refused shard is
// not swapped.
bool PotteryObject::CheckResult(ObjectPart* part) {
    if (!part)
        return false;
    ObjectPart* org = GetPartByIndex(part->m_index);
    if (!org)
        return false;
    // A shard can only be placed once the shards it rests on are in place.
    for (ObjectPart* support : org->m_conntectedParts) {
        // An empty entry in the support list counts as a support that is not in place, so it
        // refuses the drop.
        if (!support || !support->IsShowing())
            return false;
    }
    if (!part->CanDrop(*org))
        return false;
    if (!CanDropPart(*part))
        return false;
    // Placing is a swap: this copy's shard appears and the loose one disappears, so the shard is
    // visible in one copy at a time.
    org->Show(part);
    part->Hide();
    return true;
}

// The dragged shard has to touch the base or at least one shard already showing, tested where it
// is held now and not at its counterpart's place. Hidden shards are passed over, because they are
// not part of the pot yet.
bool PotteryObject::CanDropPart(const ObjectPart& draggingPart) const {
    const engine::Collider* dragged = draggingPart.GetCollier();
    if (m_rootObject && IsOverlap(dragged, m_rootObject->GetCollider()))
        return true;
    for (ObjectPart* part : m_parts) {
        if (part->IsShowing() && IsOverlap(dragged, part->GetCollier()))
            return true;
    }
    return false;
}

// Bounding boxes that do not meet rule out contact cheaply, so the exact penetration test runs
// only for close pairs. A missing collider, or a collider compared with itself, counts as no
// overlap.
bool PotteryObject::IsOverlap(const engine::Collider* thisCollider, const engine::Collider* otherCollider) {
    if (!thisCollider || !otherCollider || thisCollider == otherCollider)
        return false;
    if (!thisCollider->GetBounds().Intersects(otherCollider->GetBounds()))
        return false;
    const engine::Transform* a = thisCollider->GetTransform();
    const engine::Transform* b = otherCollider->GetTransform();
    return engine::Physics::ComputePenetration(*thisCollider, a->Position(), a->Rotation(), *otherCollider,
                                               b->Position(), b->Rotation())
        .overlapping;
}

// Meant for the assembled copy, where a showing shard is a placed one. With shards of weight 1, 1
// and 2 and only the last one showing, the result is 2 / 4 = 0.5.
float PotteryObject::GetPercentage() const {
    float placed = 0.0f;
    for (ObjectPart* part : m_parts) {
        if (part->IsShowing())
            placed += part->m_weight;
    }
    return placed / m_totalWeight;
}

void PotteryObject::ShowFiringObject() {
    if (m_rootObject)
        m_rootObject->GetGameObject()->SetActive(false);
    for (ObjectPart* part : m_parts)
        part->GetGameObject()->SetActive(false);
    if (!m_finalObject)
        return;
    m_finalObject->GetGameObject()->SetActive(true);
    // The clay look is borrowed from the first shard; without one the finished mesh keeps the
    // material it has.
    if (m_parts.empty() || !m_parts.front()->Renderer())
        return;
    // The raw clay look. Firing starts from the spray material's colour, so that colour becomes the
    // clay's: the pot does not jump from clay to the spray material's white at the first touch.
    const std::shared_ptr<engine::Material>& clay = m_parts.front()->Renderer()->GetMaterial();
    m_finalObject->GetMeshRenderer()->SetMaterial(clay);
    if (clay && m_finalObject->m_sprayMat)
        m_finalObject->m_sprayMat->SetColor(m_parts.front()->m_mainColor);
}

void PotteryObject::ShowSprayObject() {
    if (m_finalObject)
        m_finalObject->EnableSpray();
}

void PotteryObject::ShowFinalObject() {
    // The flag goes up before the coroutine starts, and both ways out of OnShowFinalObj lower it
    // again, so it marks the time the reveal is running.
    m_showingFinalObj = true;
    if (m_rootObject)
        m_rootObject->GetGameObject()->SetActive(false);
    for (ObjectPart* part : m_parts)
        part->GetGameObject()->SetActive(false);
    if (m_finalObject)
        m_finalObject->GetGameObject()->SetActive(true);
    KR::KRAudioManager::Play("reveal");
    StartCoroutine(OnShowFinalObj());
}

engine::Routine PotteryObject::OnShowFinalObj() {
    engine::MeshRenderer* r = m_finalObject ? m_finalObject->GetMeshRenderer() : nullptr;
    if (!r) {
        m_showingFinalObj = false;
        co_return;
    }
    // Kept so that the renderer can get its own material back once the sweep is over.
    const std::shared_ptr<engine::Material> orgMat = r->SharedMaterial();
    float factor = 0.0f;
    engine::Vec2 to(0.0f);
    std::shared_ptr<engine::Material> light = engine::Resources::Load<engine::Material>("CeramicLight");
    if (!light) {
        engine::Log::Error(
            "PotteryObject: the material CeramicLight is missing; the pot shows without its light band");
        light = std::make_shared<engine::Material>("Potwise/Lit");
    }
    r->SetMaterial(light);
    const std::shared_ptr<engine::Material> mat = r->GetMaterial();
    mat->SetMainTexture(m_finalObject->m_finalMat ? m_finalObject->m_finalMat->MainTexture() : nullptr);
    // A band of light sweeps up over the pot in about 0.9 s.
    while (factor <= 1.0f) {
        r->SetMaterial(mat);
        // The offset is taken before factor advances, so the first frame shows 0 and no frame goes
        // past 1, although factor itself ends above 1.
        to.y = factor;
        factor += engine::Time::DeltaTime() * 1.1f;
        mat->SetTextureOffset("_Illum", to);
        co_await engine::NextFrame();
    }
    // Offset and material are restored before EnableFinal, which therefore starts from the look
    // the pot had before the sweep.
    mat->SetTextureOffset("_Illum", engine::Vec2(0.0f));
    r->SetMaterial(orgMat);
    m_showingFinalObj = false;
    m_finalObject->EnableFinal();
}

// The vector from the finished pot's pivot to the middle of its world bounds. With the pivot at
// height 1 and the middle of the bounds at height 2.5 it is (0, 1.5, 0). Without a finished pot or
// a renderer it is zero.
Vec3 PotteryObject::GetOffsetFromCenter() const {
    if (!m_finalObject)
        return Vec3(0.0f);
    engine::MeshRenderer* r = m_finalObject->m_meshRenderer;
    // The stored renderer can be empty here, so it is then looked up on the object directly.
    if (!r)
        r = m_finalObject->GetGameObject()->GetComponent<engine::MeshRenderer>();
    const Vec3 position = m_finalObject->GetTransform()->Position();
    return r ? r->WorldBounds().center - position : Vec3(0.0f);
}

void PotteryObject::Death() {
    // The pieces take over the colour the finished mesh has at the moment it bursts; white stands
    // in when there is no material to read.
    Vec4 c(1.0f);
    if (m_finalObject) {
        engine::MeshRenderer* r = m_finalObject->GetMeshRenderer();
        if (r && r->GetMaterial())
            c = r->GetMaterial()->Color();
        m_finalObject->GetGameObject()->SetActive(false);
    }
    if (m_rootObject) {
        engine::GameObject* base = m_rootObject->GetGameObject();
        // ShowFiringObject switched the base off, so it has to be active again before it can be
        // seen falling.
        base->SetActive(true);
        LetFall(*base);
        SetRendererColor(*base, c);
    }
    for (ObjectPart* part : m_parts) {
        part->SetEnabled(false);
        part->ShowImmediate();
        LetFall(*part->GetGameObject());
        part->SetColor(c);
    }
    KR::KRAudioManager::Play("pot_break");
}

// The two amounts are rounded separately, and nearbyint takes halves to the even number in the
// default rounding mode. Five shards with a total weight of 10 give 42.5, rounded to 42, plus 15,
// so 57 coins.
int PotteryObject::GetCoins() const {
    const float parts = static_cast<float>(m_parts.size()) * COINS_PER_PART;
    const float weight = m_totalWeight * WEIGHT_COINS;
    return static_cast<int>(std::nearbyint(parts)) + static_cast<int>(std::nearbyint(weight));
}

// Searches the hierarchy itself, so it does not depend on SetUp. CheckResult pairs shards by
// index, so both copies need their shards in the same hierarchy order. Existing group and index
// values are overwritten.
void PotteryObject::Validate() {
    int index = 0;
    for (ObjectPart* part : GetGameObject()->GetComponentsInChildren<ObjectPart>(true)) {
        part->m_groupID = 0;
        part->m_index = index++;
    }
}

}  // namespace Potwise
