/*
 * Ties component classes to the names scene files use for them. The strings are part of the data
 * format: a class can be renamed freely, but changing its string leaves scene files naming a kind
 * that is no longer registered here.
 */
#include "framework/services/BootKinds.h"

#include "engine/object/FieldList.h"
#include "engine/render/Texture.h"
#include "framework/services/DPGameManager.h"
#include "framework/services/DelayedActivation.h"
#include "framework/services/FadeOutScreen.h"
#include "framework/services/GameLoader.h"
#include "framework/services/KRFirstLoader.h"
#include "framework/services/KRGameLoader.h"
#include "framework/services/KRGameManager.h"
#include "framework/services/KRIAPManager.h"
#include "framework/services/KRLogoHandler.h"
#include "framework/services/SplashGoneDetector.h"

namespace KR {

void RegisterBootKinds() {
    engine::RegisterKind<KRFirstLoader>("KRFirstLoader");
    engine::RegisterKind<KRGameLoader>("KRGameLoader");
    // The names carry no namespace, so Potwise classes share one set of names with the KR ones and
    // each string has to stay distinct.
    engine::RegisterKind<Potwise::GameLoader>("GameLoader");
    engine::RegisterKind<KRLogoHandler>("KRLogoHandler");
    engine::RegisterKind<KorvellLogo>("KorvellLogo");
    engine::RegisterKind<FadeOutScreen>("FadeOutScreen");
    engine::RegisterKind<SplashGoneDetector>("SplashGoneDetector");
    engine::RegisterKind<DelayedActivation>("DelayedActivation");
    engine::RegisterKind<KRIAPManager>("KRIAPManager");
    engine::RegisterKind<KRGameManager>("KRGameManager");
    engine::RegisterKind<Potwise::DPGameManager>("DPGameManager");
}

}  // namespace KR
