#include "game/pottery/PotteryObjectDrag.h"

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"

namespace Potwise {

namespace {

// Active itself and under active parents, up to this copy's root (templates are in no scene, so
// "active in the hierarchy" cannot be asked of them).
bool ActiveUpTo(const engine::GameObject* o, const engine::GameObject* root) {
    for (; o; o = o->Parent()) {
        if (!o->ActiveSelf())
            return false;
        if (o == root)
            return true;
    }
    return true;
}

}  // namespace

void PotteryObjectDrag::SetUp() {
    engine::GameObject* root = GetGameObject();
    for (engine::BoxCollider* box : root->GetComponentsInChildren<engine::BoxCollider>(true)) {
        if (ActiveUpTo(box->GetGameObject(), root))
            engine::GameObject::Destroy(box);
    }
}

}  // namespace Potwise
