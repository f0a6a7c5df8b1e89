#include "game/services/NativeController.h"

#include "engine/bridge/MessageReceivers.h"
#include "game/services/VideoRequest.h"

namespace game {

void NativeController::Awake() {
    _isCopy = KeepFirstPersistent();
    // Set again by a copy that has just removed itself, as by the first.
    GetWorld().SetTargetFrameRate(TARGET_FRAME_RATE);
    eng::MessageReceivers::Register(GetObject(), "OnVideoCompleteNative",
                                    [this](const std::string& result) { OnVideoCompleteNative(result); });
}

void NativeController::Start() {
    // One plug-in for the run: a copy that removed itself never makes one, whatever the engine runs.
    if (_isCopy || _androidPlugin) return;
    _androidPlugin = eng::Bridge::Of(GetWorld()).New(PLUGIN_CLASS);
}

void NativeController::ReportEvent(const std::string& message) {
    _androidPlugin.Call("ReportEvent", message);
}
void NativeController::HideBannerAds() {
    _androidPlugin.Call("HideBannerAds");
}
void NativeController::ShowBannerAds() {
    _androidPlugin.Call("ShowBannerAds");
}
void NativeController::ShowIntersititalAds() {
    _androidPlugin.Call("ShowInterstitialAds");
}

bool NativeController::CanShowVideo() {
    return eng::Bridge::Of(GetWorld()).CallStaticBool(PLUGIN_CLASS, "CanShowVideoAds");
}

void NativeController::ShowVideoAds() {
    eng::Application* app = GetWorld().App();
    if (app && app->IsEditor()) {
        OnVideoCompleteNative("true");
        return;
    }
    _androidPlugin.Call("ShowVideoAds");
}

void NativeController::ShowRatePopup() {
    _androidPlugin.Call("ShowRatePopup");
}

void NativeController::OnVideoCompleteNative(const std::string& result) {
    if (result == "true") {
        OnVideoComplete.Raise();
        return;
    }
    // Closed early or failed: the video that was asked for is over and pays nobody, ever.
    VideoRequest::End();
}

}  // namespace game
