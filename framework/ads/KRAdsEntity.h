#pragma once

#include <functional>

namespace KR {

enum class VIDEO_AD_STATUS { INVALID = -1, WAITTING = 0, FAILED = 1, SUCCESS = 2 };

// Banner positions.
enum class AD_POS {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

// The base of every ad network adapter the facade drives (a plain object, not a component).
class KRAdsEntity {
  public:
    enum class Ads {
        Invalid = -1,
        Google = 0,
        Network1 = 1,
        Network2 = 2,
        Network3 = 3,
        Network4 = 4,
        Network5 = 5,
        Network6 = 6
    };
    // How an adapter reports the rewarded video: (true, false) when the reward is earned,
    // (false, true) when the video closed or failed to show.
    using OnVideoResult = std::function<void(bool sussces, bool finished)>;

    virtual ~KRAdsEntity() = default;

    virtual void RequestInterstitial() = 0;
    virtual bool IsInterstitialLoaded() = 0;
    virtual bool ShowInterstitial(bool bRequestNew) = 0;
    virtual bool IsInterstitialShowing() = 0;
    virtual bool RequestRewardBasedVideo() = 0;
    virtual bool ShowRewardBasedVideo(bool bRequestNew) = 0;
    virtual bool IsRewardedVideoLoaded() = 0;
    virtual bool RequestAndLoadAppOpenAd() = 0;
    virtual bool ShowAppOpenAd() = 0;
    virtual bool ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void Start() = 0;
    virtual void Update() = 0;
    virtual void OnApplicationPause(bool isPaused) = 0;

    // Adapters call this when an interstitial closes: the facade's countdown starts again.
    void OnInterstitialEnd();

    Ads m_adsType = Ads::Invalid;
    OnVideoResult m_OnVideoResult;
};

}  // namespace KR
