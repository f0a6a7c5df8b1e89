#pragma once
// Names shared by the game and its platform plug-ins: the class, its methods, its report and the
// analytics event the desktop plug-in reads. Written here only; both sides use these.

namespace game::native_manager {

constexpr const char* CLASS_NAME = "com.telvor.Shuntling.NativeManager";

constexpr const char* REPORT_EVENT = "ReportEvent";
constexpr const char* HIDE_BANNER_ADS = "HideBannerAds";
constexpr const char* SHOW_BANNER_ADS = "ShowBannerAds";
constexpr const char* SHOW_INTERSTITIAL_ADS = "ShowInterstitialAds";
constexpr const char* CAN_SHOW_VIDEO_ADS = "CanShowVideoAds";
constexpr const char* SHOW_VIDEO_ADS = "ShowVideoAds";
constexpr const char* SHOW_RATE_POPUP = "ShowRatePopup";

// The message the plug-in sends when a rewarded video ends: "true" when it was watched to the end.
constexpr const char* VIDEO_COMPLETE_MESSAGE = "OnVideoCompleteNative";
constexpr const char* VIDEO_WATCHED = "true";
constexpr const char* VIDEO_NOT_WATCHED = "false";

// The analytics event of a cleared level: this prefix and the stage number ("CLEAR_LEVEL_12").
constexpr const char* CLEAR_LEVEL_EVENT = "CLEAR_LEVEL_";

// The scene object the plug-in addresses its report to, unless told another.
constexpr const char* DEFAULT_RECEIVER = "NativeController";

}  // namespace game::native_manager
