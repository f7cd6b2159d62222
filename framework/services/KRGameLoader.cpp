/*
 * Brings the app's services up in Awake, in an order where later steps build on earlier ones: the
 * audio switches and texts are read before the UI is created. Analytics start-up and the stored ad
 * settings run once per process, while the remaining steps run for each loader that wakes. The
 * purchases and UI objects are created from their templates only if none is present yet.
 */
#include "framework/services/KRGameLoader.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "framework/ads/KRAdsHandler.h"
#include "framework/services/KRGARemoteCfgs.h"
#include "framework/services/KRIAPManager.h"
#include "framework/services/KRMusicSave.h"
#include "framework/services/theLocalizer.h"
#include "framework/ui/UIHandler.h"
#include "platform/analytics/Analytics.h"

namespace KR {

std::shared_ptr<engine::Texture2D> KRGameLoader::GameIcon() {
    return _i ? _i->m_gameIcon : nullptr;
}

void KRGameLoader::ResetForNewRun() {
    _i = nullptr;
    GA_hasInitializeBeenCalled = false;
}

void KRGameLoader::Awake() {
    // 1.
    engine::Application::SetTargetFrameRate(60);
    // 2.
    engine::Log::SetEnabled(false);
    // 3.
    _i = this;
    // 4.
    KRMusicSave::Init();
    // 5.
    theLocalizer::Initialize();
    // 6.
    InitSocialSdk();
    // 7.
    if (!GA_hasInitializeBeenCalled) {
        platform::analytics::Analytics::Initialize();
        // The flag is static, so it outlives this loader: a second loader in the same process
        // skips this block until ResetForNewRun clears it.
        GA_hasInitializeBeenCalled = true;
        KRGARemoteCfgs::Init();
    }
    // 8.
    KRGARemoteCfgs::UpdateConfigs();
    // 9. (the cross-promotion handler)
    // 10.
    theLocalizer::Initialize();
    // 11.
    KRAdsHandler::Initialize();
    // 12.
    if (!KRIAPManager::IsInstalled() && IAPTemplate && IAPTemplate->Root())
        engine::GameObject::Instantiate(IAPTemplate->Root());
    // 13.
    if (!UIHandler::I() && UITemplate && UITemplate->Root())
        engine::GameObject::Instantiate(UITemplate->Root());
}

void KRGameLoader::Start() {
    KRAdsHandler::Initialize();
}

void KRGameLoader::OnDestroy() {
    // A newer loader may already have taken the pointer, so it is cleared only when it still
    // points here; otherwise the newer one would lose its icon lookup.
    if (_i == this)
        _i = nullptr;
}

}  // namespace KR
