#pragma once
// The game's single door to its platform plug-in: adverts, rewarded videos, analytics and the rating
// prompt go out as calls; a completed video comes back as OnVideoComplete.

#include <string>

#include "engine/bridge/Bridge.h"
#include "engine/core/Event.h"
#include "game/common/Singleton.h"
#include "game/services/NativeManager.h"

namespace game {

class NativeController : public Singleton<NativeController> {
public:
    static constexpr const char* PLUGIN_CLASS = native_manager::CLASS_NAME;
    // The scene object the plug-in addresses its messages to.
    static constexpr const char* OBJECT_NAME = native_manager::DEFAULT_RECEIVER;
    static constexpr int TARGET_FRAME_RATE = 60;

    static inline eng::Event<> OnVideoComplete;

    void Awake() override;
    void Start() override;

    void ReportEvent(const std::string& message);
    void HideBannerAds();
    void ShowBannerAds();
    void ShowIntersititalAds();
    bool CanShowVideo();
    void ShowVideoAds();
    void ShowRatePopup();
    void OnVideoCompleteNative(const std::string& result);

    bool HasPlugin() const { return static_cast<bool>(_androidPlugin); }

private:
    eng::JavaObject _androidPlugin;
    bool _isCopy = false;
};

// Share and rating operations of the platform: the shares go to the platform's share service of the
// current world (on the desktop, the pictures folder and the clipboard); the rating dialog does nothing.
struct Native {
    static void ShareScreenshot(const std::string& message, const std::string& imagePath);
    static void ShareMessage(const std::string& message);
    static void ShowRatingDialog() {}
};

}  // namespace game
