/*
 * Runs SetUp(true) on a batch of PreSet components; the base SetUp does nothing and leaves the
 * work to overrides.
 */
#include "framework/ui/PreSet.h"

#include "engine/object/GameObject.h"

namespace KR {

void PreSet::SetUp(bool) {}

void PreSet::SetUpS(engine::GameObject* obj) {
    std::vector<PreSet*> all = obj ? obj->GetComponentsInChildren<PreSet>(true)
                                   : engine::GameObject::FindObjectsOfType<PreSet>(true);
    for (PreSet* p : all)
        p->SetUp(true);
}

}  // namespace KR
