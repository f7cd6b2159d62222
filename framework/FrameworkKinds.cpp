#include "framework/FrameworkKinds.h"

#include "engine/scene/EngineKinds.h"
#include "framework/motion/MotionKinds.h"
#include "framework/services/BootKinds.h"

namespace KR {

void RegisterFrameworkKinds() {
    engine::RegisterEngineKinds();
    RegisterMotionKinds();
    RegisterBootKinds();
}

}  // namespace KR
