#include "framework/FrameworkKinds.h"

#include "engine/scene/EngineKinds.h"
#include "framework/motion/MotionKinds.h"

namespace KR {

void RegisterFrameworkKinds() {
    engine::RegisterEngineKinds();
    RegisterMotionKinds();
}

}  // namespace KR
