/*
 * Runs the pop-up as a per-frame state machine around the ad handler's interstitial. ShowAd
 * prepares and enables an instance that already exists, so I, Init or Awake must have set it
 * first. OnEnable rewinds the state; Update then counts down, asks for the ad, waits for it to end
 * and closes. An inactive m_holder is what tells Update that the showing is forced.
 */
#include "framework/ads/KRShowAdPopUp.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Image.h"
#include "framework/ads/KRAdsHandler.h"

namespace KR {
namespace {

KRAdsHandler* Ads() {
    return KRAdsHandler::Exists() ? KRAdsHandler::Instance() : nullptr;
}

}  // namespace

void KRShowAdPopUp::Fields(engine::FieldList<KRShowAdPopUp>& f) {
    PageFields(f);
    f.Add("m_holder", &KRShowAdPopUp::m_holder)
        .Add("m_showAdsText", &KRShowAdPopUp::m_showAdsText)
        .Add("m_countText", &KRShowAdPopUp::m_countText);
}

void RegisterAdsKinds() {
    engine::RegisterKind<KRShowAdPopUp>("KRShowAdPopUp");
}

// A failed load is not remembered: each later call tries the template again and logs the warning
// again.
KRShowAdPopUp* KRShowAdPopUp::I() {
    if (_i)
        return _i;
    auto prefab = engine::Resources::Load<engine::Prefab>(TEMPLATE);
    if (!prefab || !prefab->Root()) {
        engine::Log::System(engine::LogLevel::Warning, std::string("The ad pop-up template ") + TEMPLATE +
                                                           " is missing; interstitials show unannounced");
        return nullptr;
    }
    engine::GameObject* clone = engine::GameObject::Instantiate(prefab->Root());
    engine::GameObject::DontDestroyOnLoad(clone);
    _i = clone->GetComponentInChildren<KRShowAdPopUp>(true);
    return _i;
}

// True means that the pop-up was opened, not that an ad appeared; Update requests the ad later.
// The string is ignored.
bool KRShowAdPopUp::ShowAd(const std::string&, bool forceShow) {
    KRAdsHandler* ads = Ads();
    if (!_i || !ads || ads->m_noadsActived || !ads->IsInterstitialLoaded())
        return false;
    // Forcing skips this check of the handler's, but not the no-ads and loaded checks above.
    if (!forceShow && !ads->ShouldShowInsterstitial())
        return false;
    // 1.
    if (_i->m_holder)
        _i->m_holder->SetActive(!forceShow);
    // 2.
    if (_i->m_darkBG) {
        // Starts from the colour saved in Awake, so the near-zero alpha of a forced showing does
        // not carry over into the next normal one.
        engine::Vec4 colour = _i->m_darkCol;
        if (forceShow)
            colour.a = 0.0001f;
        _i->m_darkBG->SetColor(colour);
    }
    // 3.
    _i->Enable(true);
    // 4.
    if (_i->m_showAdsText)
        _i->m_showAdsText->SetText("Showing Ads!");
    return true;
}

void KRShowAdPopUp::Awake() {
    UIPage::Awake();
    if (m_darkBG)
        m_darkCol = m_darkBG->Color();
    if (!_i)
        _i = this;
}

// m_thankCount is left alone, so the messages keep rotating from one showing to the next.
void KRShowAdPopUp::OnEnable() {
    m_timer = 0.0f;
    m_adShown = false;
    m_changedText = false;
    // Must follow the resets: a stale m_adShown would make it return early and leave the last
    // thank-you in place of "3".
    UpdateCountText();
    m_timeSinceAdShown = engine::Time::TimeSinceStart();
}

void KRShowAdPopUp::Update() {
    UIPage::Update();
    m_timer += engine::Time::DeltaTime();
    if (!IsEnabled())
        return;
    KRAdsHandler* ads = Ads();
    // 1.
    UpdateCountText();
    if (!ads)
        return;
    if (m_adShown) {
        // 2.
        if (engine::Time::TimeSinceStart() - m_timeSinceAdShown >= 3.0f || !ads->IsInterstitialShowing()) {
            UpdateThankText();
            Close();
            ads->ResetTimer(0);
            ads->RequestInterstitial();
        }
        return;
    }
    // 3. A normal showing counts down first; a forced one asks for the ad at once.
    if (m_timer > 1.25f || (m_holder && !m_holder->ActiveSelf())) {
        // The countdown text ends at 0.9 s, so a normal showing leaves the thank-you up for about
        // 0.35 s before this. A refusal closes without resetting the handler's timer or requesting
        // another ad.
        m_adShown = ads->ShowInterstitial(true, true);
        if (!m_adShown)
            Close();
        else
            m_timeSinceAdShown = engine::Time::TimeSinceStart();
    }
}

void KRShowAdPopUp::Close() {
    Enable(false);
    Show(false);
}

// Destroying a second instance leaves the registered one in place; destroying the registered one
// lets I() clone afresh.
void KRShowAdPopUp::OnDestroy() {
    UIPage::OnDestroy();
    if (_i == this)
        _i = nullptr;
}

void KRShowAdPopUp::UpdateCountText() {
    if (m_adShown)
        return;
    // Each number lasts 0.9 / 3 = 0.3 s. At 0.7 s, floor(2.33) = 2 shows "1"; from 0.9 s n is 3
    // and the thank-you takes over.
    const int n = static_cast<int>(std::floor(m_timer / (COUNT_TIME / 3.0f)));
    if (n <= 2) {
        if (m_countText)
            m_countText->SetText(std::to_string(3 - n));
    } else if (!m_changedText) {
        // Without this flag, GetThankString would run every frame and the message would keep
        // changing.
        m_changedText = true;
        const std::string thanks = GetThankString();
        if (m_countText)
            m_countText->SetText(thanks);
    }
}

// Takes the next message in the rotation, so a normal showing that gets its ad uses two: one after
// the countdown, one here.
void KRShowAdPopUp::UpdateThankText() {
    const std::string thanks = GetThankString();
    if (m_countText)
        m_countText->SetText(thanks);
}

std::string KRShowAdPopUp::GetThankString() {
    m_thankCount += 1;
    switch (m_thankCount % 3) {
        case 1:
            return "Thank you SOOOO much.";
        case 2:
            return "We appreciate the support.";
        default:
            return "Have a nice day.";
    }
}

}  // namespace KR
