#include "framework/FrameworkKinds.h"

#include "engine/scene/EngineKinds.h"
#include "engine/ui/UIDump.h"
#include "framework/ads/KRShowAdPopUp.h"
#include "framework/motion/MotionKinds.h"
#include "framework/services/BootKinds.h"
#include "framework/services/ServicesKinds.h"
#include "framework/ui/UIKinds.h"
#include "framework/ui/UIPage.h"

namespace KR {

void RegisterFrameworkKinds() {
    engine::RegisterEngineKinds();
    RegisterMotionKinds();
    RegisterUIKinds();
    RegisterServicesKinds();
    RegisterBootKinds();
    RegisterAdsKinds();
    // The state dump names each button's page: the nearest object above it holding a UIPage.
    static const bool pagesMarked = [] {
        engine::ui::UIDump::MarkPageKind<UIPage>();
        return true;
    }();
    (void)pagesMarked;
}

}  // namespace KR
