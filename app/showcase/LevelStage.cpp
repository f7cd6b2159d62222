/*
 * Turns a baked level template into a lit, framed scene and switches which of its pieces are
 * visible. StageLevel instantiates the prefab and adds the camera and two lights; ShowLevelView
 * then frames the level again and toggles the pieces for one view. Pieces are told apart by their
 * authored component kind, read through Authored, and the copies of the pot are found by the child
 * names Pot and Parts. Nothing is cached here: each call looks everything up again from the
 * level's root, which must not be null for ShowLevelView.
 */
#include "app/showcase/LevelStage.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/trigonometric.hpp>

#include "engine/core/AssetPaths.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/AuthoredData.h"
#include "engine/scene/GltfTemplate.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;

constexpr const char* kCameraName = "Main Camera";

// A component's authored fields, whether its kind is registered (the game's own classes) or kept
// as plain data.
std::optional<nlohmann::json> Authored(GameObject* o, const char* type) {
    for (auto* data : o->GetComponents<engine::AuthoredData>()) {
        if (data->m_type == type)
            return data->m_fields;
    }
    for (const auto& c : o->Components()) {
        // The dump and parse turn what WriteFields returns into the plain json type handed out
        // here.
        if (!c->IsDestroyed() && engine::ComponentRegistry::TypeOf(*c) == type)
            return nlohmann::json::parse(engine::ComponentRegistry::WriteFields(*c).dump());
    }
    // No value means the object has no such component, which is why callers also use this as a
    // test of a piece's kind.
    return std::nullopt;
}

GameObject* Child(GameObject* level, const char* name) {
    engine::Transform* t = level->GetTransform()->Find(name);
    return t ? t->GetGameObject() : nullptr;
}

// Shows the pieces of one copy of the pot: base, shards of a group (-1: all, -2: none), finished pot.
void ShowCopy(GameObject* copy, bool base, int group, bool finished) {
    if (!copy)
        return;
    // The Assembled and Finished views switch the whole Parts copy off, so it has to be switched
    // on again here.
    copy->SetActive(true);
    for (int i = 0; i < copy->ChildCount(); ++i) {
        GameObject* piece = copy->GetChild(i);
        // A piece with none of the three kinds stays hidden.
        bool show = false;
        if (Authored(piece, "ObjectRoot")) {
            show = base;
        } else if (Authored(piece, "ObjectFinal")) {
            show = finished;
        } else if (const auto part = Authored(piece, "ObjectPart")) {
            // A part without m_groupID counts as -1, so it shows only when all groups are asked
            // for. Group 1 shows just the parts with m_groupID 1; -2 fails both tests.
            show = group == -1 || (group >= 0 && part->value("m_groupID", -1) == group);
        }
        piece->SetActive(show);
    }
}

engine::Bounds WorldBoundsOf(GameObject* root) {
    engine::Bounds bounds;
    // The first box replaces the default one instead of growing it, so the union holds nothing but
    // renderers. With no renderer the default Bounds is returned.
    bool first = true;
    for (auto* renderer : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        engine::Bounds b = renderer->WorldBounds();
        if (first) {
            bounds = b;
            first = false;
        } else {
            bounds.Encapsulate(b);
        }
    }
    return bounds;
}

// Only the rotation is set: a directional light has a direction, but its position does not matter.
void AddLight(const char* name, engine::LightType type, const Vec4& color, float intensity,
              const Vec3& euler) {
    GameObject* o = GameObject::Create(name);
    auto* light = o->AddComponent<engine::Light>();
    light->m_type = type;
    light->m_color = color;
    light->m_intensity = intensity;
    o->GetTransform()->SetEulerAngles(euler);
}

}  // namespace

const char* LevelViewName(LevelView view) {
    switch (view) {
        case LevelView::Assembled:
            return "assembled";
        case LevelView::Loose:
            return "loose";
        case LevelView::Finished:
            return "finished";
    }
    return "assembled";
}

// A special number of 0 or more wins and the level is then ignored: (7, 2) gives "SLevel2", (7,
// -1) gives "Level7".
std::string LevelTemplateName(int level, int special) {
    return special >= 0 ? "SLevel" + std::to_string(special) : "Level" + std::to_string(level);
}

std::shared_ptr<engine::Prefab> LoadLevelTemplate(const std::string& name, std::string& error) {
    auto file = engine::AssetPaths::Find("Levels/" + name + ".gltf");
    if (!file) {
        error = "no baked template " + name + " among the assets";
        return nullptr;
    }
    return engine::GltfTemplate::Load(*file, error, engine::GltfTemplate::Options{true});
}

namespace {

// The staged camera. While a scene is being built its components are not awake yet, so there is no
// main camera to ask for: the one StageLevel made is found by its name.
engine::Camera* StageCamera() {
    if (engine::Camera* camera = engine::Camera::Main())
        return camera;
    GameObject* named = GameObject::Find(kCameraName);
    return named ? named->GetComponent<engine::Camera>() : nullptr;
}

}  // namespace

// Places the main camera so it frames the whole template (the loose layout included) or just the pot.
void FrameLevel(GameObject* level, bool potOnly) {
    engine::Camera* camera = StageCamera();
    if (!camera || !level)
        return;
    // A template without a Pot is framed whole.
    GameObject* framed = potOnly && Child(level, "Pot") ? Child(level, "Pot") : level;
    // Bounds of every piece, shown or not, so the frame does not jump from one group to the next.
    engine::Bounds bounds = WorldBoundsOf(framed);
    const float vfov = glm::radians(camera->m_fieldOfView);
    // The lower limit keeps hfov above zero, as fitWidth divides by its tangent.
    const float aspect = std::max(0.1f, camera->Aspect());
    // The field of view is vertical, so the horizontal one follows from the aspect: 40 degrees at
    // 720 x 1280 (0.5625) gives about 23.1 degrees.
    const float hfov = 2.0f * std::atan(std::tan(vfov * 0.5f) * aspect);
    const Vec3 size = bounds.Size();
    const float fitHeight = size.y * 0.5f / std::tan(vfov * 0.5f);
    const float fitWidth = size.x * 0.5f / std::tan(hfov * 0.5f);
    // The larger fit wins so that neither side is cut off, and half the depth is added because the
    // front face is nearer than the centre. A pot of 2 x 2 x 2 at that aspect needs 2.75 for
    // height and 4.88 for width, so the distance is 4.88 * 1.45 + 1, about 8.1.
    const float distance = std::max(fitHeight, fitWidth) * (potOnly ? 1.45f : 1.15f) + size.z * 0.5f;
    const Vec3 centre = bounds.center;
    // The camera stands on the negative z side, raised by 12% of the height, and so looks slightly
    // down.
    camera->GetTransform()->SetPosition(centre + Vec3(0.0f, size.y * 0.12f, -distance));
    camera->GetTransform()->LookAt(centre);
}

GameObject* StageLevel(const engine::Prefab& prefab) {
    GameObject* level = GameObject::Instantiate(prefab.Root());
    GameObject* cameraObject = GameObject::Create(kCameraName);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->m_isMain = true;
    camera->m_fieldOfView = 40.0f;
    camera->m_backgroundColor = Vec4(0.95f, 0.88f, 0.78f, 1.0f);
    AddLight("Key Light", engine::LightType::Directional, Vec4(1.0f, 0.96f, 0.9f, 1.0f), 1.0f,
             {40.0f, 35.0f, 0.0f});
    AddLight("Fill Light", engine::LightType::Directional, Vec4(0.75f, 0.8f, 1.0f, 1.0f), 0.35f,
             {20.0f, -120.0f, 0.0f});
    // Framing comes last: it finds the camera by name and computes the distance from its field of
    // view, so both must be set by now.
    FrameLevel(level, false);
    return level;
}

void ShowLevelView(GameObject* level, LevelView view, int group) {
    const int groups = std::max(1, LevelGroupCount(level));
    // The second modulo brings negative numbers into range: with 3 groups, -1 becomes 2 and 4
    // becomes 1. The minimum of 1 above avoids a modulo by zero.
    group = ((group % groups) + groups) % groups;
    GameObject* pot = Child(level, "Pot");
    GameObject* parts = Child(level, "Parts");
    FrameLevel(level, view != LevelView::Loose);
    switch (view) {
        case LevelView::Assembled:
            ShowCopy(pot, true, -1, false);
            if (parts)
                parts->SetActive(false);
            break;
        case LevelView::Loose:
            // As a level offers a group: the base stands, earlier groups are placed, this one lies loose.
            ShowCopy(pot, true, -2, false);
            if (pot) {
                for (int i = 0; i < pot->ChildCount(); ++i) {
                    GameObject* piece = pot->GetChild(i);
                    if (const auto part = Authored(piece, "ObjectPart")) {
                        // ShowCopy has just hidden every shard; this brings back the earlier ones.
                        // For group 2, groups 0 and 1 stand on the pot; for group 0, no numbered
                        // group does.
                        piece->SetActive(part->value("m_groupID", -1) < group);
                    }
                }
            }
            // The base of this copy stays hidden, since the one in the pot copy already stands.
            ShowCopy(parts, false, group, false);
            break;
        case LevelView::Finished:
            ShowCopy(pot, false, -2, true);
            if (parts)
                parts->SetActive(false);
            break;
    }
}

// The count is the highest m_groupID plus one, so gaps count too: ids 0 and 2 give 3. A null
// level, a missing Pot or no numbered parts give 0.
int LevelGroupCount(GameObject* level) {
    GameObject* pot = level ? Child(level, "Pot") : nullptr;
    int groups = 0;
    if (!pot)
        return 0;
    for (int i = 0; i < pot->ChildCount(); ++i) {
        if (const auto part = Authored(pot->GetChild(i), "ObjectPart")) {
            groups = std::max(groups, part->value("m_groupID", -1) + 1);
        }
    }
    return groups;
}

// Only direct children of Pot are counted, so the shards laid out under Parts are not counted
// twice.
int LevelShardCount(GameObject* level) {
    GameObject* pot = level ? Child(level, "Pot") : nullptr;
    int shards = 0;
    if (!pot)
        return 0;
    for (int i = 0; i < pot->ChildCount(); ++i)
        shards += Authored(pot->GetChild(i), "ObjectPart") ? 1 : 0;
    return shards;
}

}  // namespace app
