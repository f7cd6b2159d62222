#include "framework/FrameworkKinds.h"

#include "framework/motion/MotionKinds.h"

namespace KR {

void RegisterFrameworkKinds() {
    RegisterMotionKinds();
}

}  // namespace KR
