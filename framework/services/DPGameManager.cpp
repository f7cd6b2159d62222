/*
 * Extends the base manager with a "no video" message and a global pointer, I, that is set in Awake
 * and cleared in OnDestroy.
 */
#include "framework/services/DPGameManager.h"

#include "engine/core/Log.h"
#include "framework/ui/UITextPopupMenu.h"

namespace Potwise {

void DPGameManager::Awake() {
    KRGameManager::Awake();
    I = this;
}

void DPGameManager::OnDestroy() {
    KRGameManager::OnDestroy();
    // A manager that woke later may have replaced I, so only the current holder clears it.
    if (I == this)
        I = nullptr;
}

void DPGameManager::Update() {
    KRGameManager::Update();
}

bool DPGameManager::ShowVideoAds(int p, int extraData, OnRewaredCallBack callBack) {
    // The callback is moved into the base call and must not be used afterwards.
    const bool shown = KRGameManager::ShowVideoAds(p, extraData, std::move(callBack));
    if (!shown)
        ShowNoVideoMessage();
    return shown;
}

void DPGameManager::OnRewared(bool success) {
    KRGameManager::OnRewared(success);
}

void DPGameManager::ShowNoVideoMessage() {
    if (KR::UITextPopupMenu* popup = KR::UITextPopupMenu::instance())
        popup->ShowText("ADS NOT AVAILABLE!", "OK", nullptr);
}

void DPGameManager::TransactionsRestored(bool) {
    engine::Log::Info("OnTransactionsRestored");
}

}  // namespace Potwise
