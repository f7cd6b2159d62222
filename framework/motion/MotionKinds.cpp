#include "framework/motion/MotionKinds.h"

#include "engine/core/FieldList.h"
#include "framework/motion/CombineEffect.h"
#include "framework/motion/MovOnEnable.h"

namespace KR {

void RegisterMotionKinds() {
    engine::RegisterKind<Tesmoor::CombineEffect>("CombineEffect");
    engine::RegisterKind<Tesmoor::MovOnEnable>("MovOnEnable");
}

}  // namespace KR
