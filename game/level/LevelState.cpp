#include "game/level/LevelState.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include "engine/core/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/StateDump.h"
#include "game/level/LevelEntity.h"
#include "game/level/LevelManager.h"
#include "game/pottery/ObjectFinal.h"
#include "game/pottery/ObjectPart.h"
#include "game/pottery/PotteryObject.h"
#include "game/screens/UIHud.h"
#include "game/stages/FiringController.h"
#include "game/stages/KRPaintTexOnTop.h"
#include "game/stages/SprayController.h"

namespace Potwise {

using Json = nlohmann::ordered_json;

namespace {

// Pixels from the bottom-left corner, as a player's finger would touch the point.
Json ScreenOf(const engine::Vec3& world) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return nullptr;
    const engine::Vec3 p = camera->WorldToScreenPoint(world);
    return Json::array({p.x, p.y});
}

// The screen rectangle [left, bottom, right, top] that the finished pot covers.
Json ScreenRectOf(engine::MeshRenderer* renderer) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera || !renderer)
        return nullptr;
    const engine::Bounds b = renderer->WorldBounds();
    // The range starts inverted, so the first projected corner replaces both ends.
    engine::Vec2 lo(1e9f), hi(-1e9f);
    // Bits 0, 1 and 2 of i pick max or min for x, y and z, so 0 to 7 visits all eight corners: i =
    // 5 takes max x, min y, max z. All are projected because, depending on the view, a different
    // corner can be outermost on screen.
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 corner((i & 1) ? b.Max().x : b.Min().x, (i & 2) ? b.Max().y : b.Min().y,
                                  (i & 4) ? b.Max().z : b.Min().z);
        const engine::Vec3 p = camera->WorldToScreenPoint(corner);
        lo = glm::min(lo, engine::Vec2(p));
        hi = glm::max(hi, engine::Vec2(p));
    }
    return Json::array({lo.x, lo.y, hi.x, hi.y});
}

// Whether a point of the assembled pot lies on its side toward the camera (a player sees its gap).
bool FacesCamera(const LevelManager& m, const engine::Vec3& point) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return true;
    engine::Vec3 out = point - m.m_object->GetTransform()->Position();
    engine::Vec3 toCamera = camera->GetTransform()->Position() - m.m_object->GetTransform()->Position();
    // With the height dropped from both offsets, only the direction around the pot's vertical axis
    // counts; a camera looking down from above does not change the answer.
    out.y = 0.0f;
    toCamera.y = 0.0f;
    // A camera offset of (0, 5, 10) and a point offset of (1, 2, -3) flatten to a product of -30:
    // the far side. Zero counts as facing, which covers a point on the axis itself.
    return glm::dot(out, toCamera) >= 0.0f;
}

// An empty reference counts as inactive.
bool Active(const engine::Ref<engine::GameObject>& o) {
    return o && o->ActiveSelf();
}

}  // namespace

Json LevelStateSection() {
    LevelManager* m = LevelManager::I;
    if (!m || !m->m_object)
        return nullptr;
    Json j;
    j["template"] = m->m_currLevel ? m->m_currLevel->GetGameObject()->Name() : std::string();
    j["special"] = LevelManager::_specialLevelID;
    j["stage"] = StateName(m->m_state);
    j["group"] = m->m_currGroup;
    j["placed"] = m->m_object->GetPercentage();
    j["started"] = m->m_isGameStarted;
    // The finished pot can be absent, as can the controllers and views read below. Each such field
    // then falls back to 0, false or null, so the section has the same keys at every stage.
    ObjectFinal* finalObject = m->m_object->m_finalObject.Get();
    j["firingFactor"] = finalObject ? finalObject->m_firingFactor : 0.0f;
    j["heat"] = m->m_firingController ? m->m_firingController->m_lightIntensity : 0.0f;
    KRPaintTexOnTop* painter =
        finalObject ? finalObject->GetGameObject()->GetComponent<KRPaintTexOnTop>() : nullptr;
    j["paintFull"] = painter ? painter->m_whiteCount : 0;
    j["paintTarget"] = m->m_object->m_pixelCount;
    j["cameraFinished"] = m->m_cameraView ? m->m_cameraView->IsFinished() : false;
    j["continueShown"] = m->m_hudUI ? m->m_hudUI->IsContinueUIShowing() : false;
    j["loseShown"] = m->m_hudUI ? Active(m->m_hudUI->m_loseUI) : false;
    // The two screen fields below are filled only in the spray stage and only when the controller,
    // its gun and the finished pot all exist, so the dereferences behind this flag need no checks
    // of their own.
    const bool spraying = m->m_state == LevelManager::STATE::SPRAY && m->m_sprayController &&
                          m->m_sprayController->m_paintGun && finalObject;
    j["gunScreen"] = spraying ? ScreenOf(m->m_sprayController->m_paintGun->Position()) : Json(nullptr);
    j["potScreen"] = spraying ? ScreenRectOf(finalObject->GetMeshRenderer()) : Json(nullptr);
    j["lost"] = m->IsLost();
    j["won"] = m->IsWon();
    return j;
}

Json ShardsStateSection() {
    Json list = Json::array();
    LevelManager* m = LevelManager::I;
    if (!m || !m->m_objParts || !m->m_object)
        return list;
    for (const auto& part : m->m_objParts->m_parts) {
        // Shards of other groups are left out. Once m_currGroup is past the last group, as
        // OpenAtStage leaves it, the list is empty.
        if (!part || part->m_groupID != m->m_currGroup)
            continue;
        Json s;
        s["index"] = part->m_index;
        s["group"] = part->m_groupID;
        s["shown"] = part->IsShowing();
        s["picked"] = part->IsSelecting();
        s["dragged"] = part->IsDragging();
        s["screen"] = ScreenOf(part->GetTransform()->Position());
        // A loose shard and its place in the assembled pot share the same index. Without a
        // matching part the place is reported as null and not facing.
        ObjectPart* place = m->m_object->GetPartByIndex(part->m_index);
        s["placeScreen"] = place ? ScreenOf(place->GetTransform()->Position()) : Json(nullptr);
        s["placeFacing"] = place ? FacesCamera(*m, place->GetTransform()->Position()) : false;
        list.push_back(s);
    }
    return list;
}

void AddLevelStateSections() {
    engine::StateDump::AddSection("level", &LevelStateSection);
    engine::StateDump::AddSection("shards", &ShardsStateSection);
}

}  // namespace Potwise
