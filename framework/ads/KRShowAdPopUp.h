#pragma once

#include <string>

#include "engine/object/FieldList.h"
#include "engine/ui/Label.h"
#include "framework/ui/UIPage.h"

namespace KR {

// Announces an interstitial: "Showing Ads!" with a short countdown, then the ad, then a thank-you.
// Forced, it shows only an almost clear backdrop that catches touches while the ad comes up.
class KRShowAdPopUp : public UIPage {
  public:
    static constexpr float COUNT_TIME = 0.9f;
    static constexpr const char* TEMPLATE = "UIs/ShowAdCanvas";

    engine::Ref<engine::GameObject> m_holder;
    engine::Ref<engine::ui::RichLabel> m_showAdsText;
    engine::Ref<engine::ui::RichLabel> m_countText;
    bool m_adShown = false;
    float m_timeSinceAdShown = 0.0f;
    engine::Vec4 m_darkCol{0.0f, 0.0f, 0.0f, 0.6f};
    float m_timer = 0.0f;  // this pop-up's countdown (the page has a timer of its own)
    bool m_changedText = false;
    int m_thankCount = 0;

    // The pop-up, cloned from its template and kept across scenes on first use.
    static KRShowAdPopUp* I();
    static void Init() { (void)I(); }
    static bool ShowAd(const std::string& s, bool forceShow);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void UpdateCountText();
    void UpdateThankText();
    std::string GetThankString();

    static void Fields(engine::FieldList<KRShowAdPopUp>& f);

  private:
    void Close();
    static inline KRShowAdPopUp* _i = nullptr;
};

// The ad kinds that scene and prefab files name.
void RegisterAdsKinds();

}  // namespace KR
