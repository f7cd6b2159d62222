/*
 * Registers the motion components with the engine, pairing each class with a text name. It is one
 * flat run of calls with no state of its own, and a new component of this kind needs its own line
 * here.
 */
#include "framework/motion/MotionKinds.h"

#include "engine/object/FieldList.h"
#include "framework/motion/ButtonAnimBehaviour.h"
#include "framework/motion/CombineEffect.h"
#include "framework/motion/GameSetUp.h"
#include "framework/motion/HopperAnimation.h"
#include "framework/motion/KRShowOnEnable.h"
#include "framework/motion/MovOnEnable.h"
#include "framework/motion/ScaleOnEnable.h"
#include "framework/motion/UIFadeIn.h"

namespace KR {

void RegisterMotionKinds() {
    // The names leave out the namespace, although the classes come from more than one, so two
    // classes with the same short name would collide here.
    engine::RegisterKind<Tesmoor::CombineEffect>("CombineEffect");
    engine::RegisterKind<Tesmoor::MovOnEnable>("MovOnEnable");
    engine::RegisterKind<Tesmoor::ScaleOnEnable>("ScaleOnEnable");
    engine::RegisterKind<ButtonAnimBehaviour>("ButtonAnimBehaviour");
    engine::RegisterKind<UIFadeIn>("UIFadeIn");
    engine::RegisterKind<Tesmoor::HopperPushAnimation>("HopperPushAnimation");
    engine::RegisterKind<Tesmoor::HopperSpriteAnimation>("HopperSpriteAnimation");
    engine::RegisterKind<Tesmoor::GameSetUp>("GameSetUp");
    engine::RegisterKind<Tesmoor::Marker>("Marker");
    engine::RegisterKind<KRMovOnEnable>("KRMovOnEnable");
    engine::RegisterKind<KRUIMovOnEnable>("KRUIMovOnEnable");
    engine::RegisterKind<KRScaleOnEnable>("KRScaleOnEnable");
    engine::RegisterKind<KRScaleOnEnableIgnoreTimeScale>("KRScaleOnEnableIgnoreTimeScale");
    engine::RegisterKind<KRRotateOnEnable>("KRRotateOnEnable");
    // Registered separately although it derives from HopperSpriteAnimation, since it has its own
    // Fields and OnValidate. The plain base HopperAnimation has no entry.
    engine::RegisterKind<KRSpriteAnimation>("KRSpriteAnimation");
}

}  // namespace KR
