#include "game/services/NativeController.h"

#include "engine/bridge/MessageReceivers.h"
#include "game/services/VideoRequest.h"

namespace game {

void NativeController::Awake() {
    _isCopy = KeepFirstPersistent();
    // Set again by a copy that has just removed itself, as by the first.
    GetWorld().SetTargetFrameRate(TARGET_FRAME_RATE);
    eng::MessageReceivers::Register(GetObject(), native_manager::VIDEO_COMPLETE_MESSAGE,
                                    [this](const std::string& result) { OnVideoCompleteNative(result); });
}

void NativeController::Start() {
    // One plug-in for the run: a copy that removed itself never makes one, whatever the engine runs.
    if (_isCopy || _androidPlugin) return;
    _androidPlugin = eng::Bridge::Of(GetWorld()).New(PLUGIN_CLASS);
}

void NativeController::ReportEvent(const std::string& message) {
    _androidPlugin.Call(native_manager::REPORT_EVENT, message);
}
void NativeController::HideBannerAds() {
    _androidPlugin.Call(native_manager::HIDE_BANNER_ADS);
}
void NativeController::ShowBannerAds() {
    _androidPlugin.Call(native_manager::SHOW_BANNER_ADS);
}
void NativeController::ShowIntersititalAds() {
    _androidPlugin.Call(native_manager::SHOW_INTERSTITIAL_ADS);
}

bool NativeController::CanShowVideo() {
    return eng::Bridge::Of(GetWorld()).CallStaticBool(PLUGIN_CLASS, native_manager::CAN_SHOW_VIDEO_ADS);
}

void NativeController::ShowVideoAds() {
    eng::Application* app = GetWorld().App();
    if (app && app->IsEditor()) {
        OnVideoCompleteNative(native_manager::VIDEO_WATCHED);
        return;
    }
    _androidPlugin.Call(native_manager::SHOW_VIDEO_ADS);
}

void NativeController::ShowRatePopup() {
    _androidPlugin.Call(native_manager::SHOW_RATE_POPUP);
}

void NativeController::OnVideoCompleteNative(const std::string& result) {
    if (result == native_manager::VIDEO_WATCHED) {
        OnVideoComplete.Raise();
        return;
    }
    // Closed early or failed: the video that was asked for is over and pays nobody, ever.
    VideoRequest::End();
}

}  // namespace game
