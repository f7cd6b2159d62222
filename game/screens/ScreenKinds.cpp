/*
 * Makes the screens known to the engine: component types under string names, then the state dump
 * sections, then the sliced sprites. It has to run before screen files that use these names are
 * loaded.
 */
#include "game/screens/ScreenKinds.h"

#include "engine/object/FieldList.h"
#include "game/screens/ScreenSprites.h"
#include "game/screens/ScreenState.h"
#include "game/screens/SoldTextAnim.h"
#include "game/screens/UICoinsText.h"
#include "game/screens/UIFlyCoin.h"
#include "game/screens/UIHud.h"
#include "game/screens/UIItemCost.h"
#include "game/screens/UILevelButton.h"
#include "game/screens/UIOffer.h"
#include "game/screens/UIParticles.h"
#include "game/screens/UIProgress.h"
#include "game/screens/UIProgressNumber.h"
#include "game/screens/UISelectSpecialLevel.h"
#include "game/screens/VideoButtonBehavior.h"

namespace Potwise {

void RegisterScreenKinds() {
    // The string is a key of its own, separate from the C++ class name, so renaming a class does
    // not change it. Data that uses a key has to spell it exactly as it is written here.
    engine::RegisterKind<UIHud>("UIHud");
    engine::RegisterKind<UIProgress>("UIProgress");
    engine::RegisterKind<UIProgressNumber>("UIProgressNumber");
    engine::RegisterKind<UIOffer>("UIOffer");
    engine::RegisterKind<UICoinsText>("UICoinsText");
    engine::RegisterKind<UIFlyCoin>("UIFlyCoin");
    engine::RegisterKind<SoldTextAnim>("SoldTextAnim");
    engine::RegisterKind<UIItemCost>("UIItemCost");
    engine::RegisterKind<UILevelButton>("UILevelButton");
    engine::RegisterKind<UISelectSpecialLevel>("UISelectSpecialLevel");
    engine::RegisterKind<VideoButtonBehavior>("VideoButtonBehavior");
    engine::RegisterKind<UIParticleSystem>("UIParticleSystem");
    engine::RegisterKind<UIParticleImage>("UIParticleImage");
    AddScreenStateSections();
    // Registers the sprites under their picture paths, so a screen file loaded afterwards gets the
    // version with borders.
    RegisterScreenSprites();
}

}  // namespace Potwise
