#include "framework/FrameworkKinds.h"

#include "engine/scene/EngineKinds.h"

namespace KR {

void RegisterFrameworkKinds() {
    engine::RegisterEngineKinds();
}

}  // namespace KR
