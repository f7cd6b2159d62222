#include "engine/scene/EngineKinds.h"

#include "engine/core/FieldList.h"
#include "engine/physics/MeshCollider.h"

namespace engine {

void RegisterEngineKinds() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterKind<MeshCollider>("MeshCollider");
}

}  // namespace engine
