// The end of a level: the win with its reveal and the selling screen, the skip for a rewarded video,
// and the exit through the loading scene.

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "framework/ads/KRAdsHandler.h"
#include "framework/motion/CombineEffect.h"
#include "framework/motion/MovOnEnable.h"
#include "framework/services/DPGameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/LoadLevel.h"
#include "game/level/StateMarker.h"
#include "game/level/UserData.h"
#include "game/pottery/ObjectFinal.h"
#include "game/pottery/PotteryObject.h"
#include "game/screens/UIHud.h"
#include "game/screens/UIOffer.h"
#include "game/screens/UIProgress.h"
#include "game/screens/VideoButtonBehavior.h"
#include "game/stages/SprayController.h"
#include "platform/analytics/Analytics.h"

namespace Potwise {

void LevelManager::Win() {
    // 1.-3.
    m_hudUI->m_skipLevelButtonMovHelper->m_desiredFactor = 0.0f;
    m_isGameStarted = true;
    m_sprayController->DisableSpray();
    m_objParts->GetGameObject()->SetActive(false);
    bool showOffer = true;
    if (_specialLevelID == -1) {
        // 4. A normal level moves the stored level on.
        platform::analytics::Analytics::NewProgressionEvent(
            platform::analytics::Analytics::ProgressionStatus::Complete, UserData::GetCurrLevelID());
        UserData::NextLevel();
    } else {
        // 5. A special level pays only the first time it is finished.
        const bool wasFinished = UserData::IsSpecialLevelFinished(_specialLevelID);
        UserData::SetSpecialLevelFinished(_specialLevelID);
        showOffer = !wasFinished;
    }
    m_won = true;
    // 6.
    StartCoroutine(OnWin(showOffer));
}

engine::Routine LevelManager::OnWin(bool showOffer) {
    // 1.-2.
    m_hudUI->m_progress->SetPercentage(1.0f, true);
    co_await engine::EndOfFrame();
    // 3. A dust puff at the pot's centre, and the reveal of the finished pot.
    m_potteryDustEffect->Stop(true);
    m_potteryDustEffect->Play(m_object->GetTransform()->Position() + m_object->GetOffsetFromCenter(),
                              nullptr);
    m_object->ShowFinalObject();
    // 4.
    while (m_object->m_showingFinalObj)
        co_await engine::NextFrame();
    // 5. Light behind and in front of the won pot, the final light, the win view.
    m_lightWinBehideEffect->Play(m_object->GetOffsetFromCenter(), m_object->m_finalObject->GetTransform());
    m_lightWinFrontEffect->Play();
    m_winEffect->Play();
    m_potteryDustEffect->Stop(true);
    m_potteryDustEffect->GetGameObject()->SetActive(false);
    m_gameplayLight->SetActive(false);
    m_finalLight->SetActive(true);
    m_cameraView->SetDesiredView(m_winView, false, -1.0f);
    if (KR::KRAdsHandler* ads = KR::KRAdsHandler::Instance())
        ads->ShowInterstitial(true, false);
    // 6. The buyers bid, or the sold screen of a special level already finished.
    if (showOffer)
        m_offerUI->ShowCost(m_object->GetCoins());
    else
        m_offerUI->ShowSold();
    // 7. The next load after a win is the next normal level.
    _specialLevelID = -1;
}

void LevelManager::SkipLevelClicked() {
    SkipLevel();
}

void LevelManager::SkipLevel() {
    KR::KRAdsHandler* ads = KR::KRAdsHandler::Instance();
    if (ads && ads->IsRewardBasedVideoLoaded() && DPGameManager::I) {
        engine::Ref<LevelManager> self(this);
        DPGameManager::I->ShowVideoAds(DPGameManager::VideoPlace::SkipLevel, -1, [self](bool success) {
            if (self)
                self->OnSkipLevelRewaredCallBack(success);
        });
    } else {
        m_hudUI->m_skipButtonBehavior->StartBehaviour();
    }
}

void LevelManager::OnSkipLevelRewaredCallBack(bool success) {
    if (success)
        StartCoroutine(OnSkipLevel());
}

engine::Routine LevelManager::OnSkipLevel() {
    SkipAllState();
    // The first check is made at once.
    while (!m_cameraView->IsFinished())
        co_await engine::NextFrame();
    Win();
}

void LevelManager::SkipAllState() {
    if (m_state != STATE::SPRAY) {
        m_state = STATE::SPRAY;
        for (const engine::Ref<StateMarker>& marker : m_markers)
            marker->GetGameObject()->SetActive(false);
        m_cameraView->SetDesiredView(MarkerView(STATE::SPRAY), false, -1.0f);
        MarkerObject(STATE::SPRAY)->SetActive(true);
        Anchor(STATE::SPRAY)->SetActive(true);
        m_objectMarker = Anchor(STATE::SPRAY)->GetTransform();
    }
    m_sprayController->DisableSpray();
    m_state = STATE::INVALID;
}

void LevelManager::ReloadScene() {
    LoadLevel::Load(_specialLevelID);
}

}  // namespace Potwise
