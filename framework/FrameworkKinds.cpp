#include "framework/FrameworkKinds.h"

#include "engine/scene/EngineKinds.h"
#include "framework/motion/MotionKinds.h"
#include "framework/services/BootKinds.h"
#include "framework/services/ServicesKinds.h"
#include "framework/ui/UIKinds.h"

namespace KR {

void RegisterFrameworkKinds() {
    engine::RegisterEngineKinds();
    RegisterMotionKinds();
    RegisterUIKinds();
    RegisterServicesKinds();
    RegisterBootKinds();
}

}  // namespace KR
