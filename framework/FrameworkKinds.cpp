#include "framework/FrameworkKinds.h"

#include "framework/motion/MotionKinds.h"
#include "framework/services/ServicesKinds.h"
#include "framework/ui/UIKinds.h"

namespace KR {

void RegisterFrameworkKinds() {
    RegisterMotionKinds();
    RegisterUIKinds();
    RegisterServicesKinds();
}

}  // namespace KR
