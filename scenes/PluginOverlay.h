#pragma once
// The desktop plug-in's adverts, rewarded videos and rating prompt, shown as an overlay the player
// can close. On platforms whose plug-in draws its own (or in tests with a recorder) it stays hidden.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/ClickHandler.h"
#include "engine/ui/UILabel.h"

namespace game {

class DesktopNativeManager;

// Runs an action when the button on its object is clicked.
class OverlayAction : public eng::Component, public eng::ClickHandler {
public:
    std::function<void()> Action;
    void OnClick() override {
        if (Action) Action();
    }
};

class PluginOverlay : public eng::Component {
public:
    // How long a share's notice stays on screen, in real seconds.
    static constexpr double NOTICE_SECONDS = 3.0;

    eng::Object* Panel = nullptr;
    eng::UILabel* Title = nullptr;
    eng::UILabel* Message = nullptr;
    eng::UILabel* Icon = nullptr;
    eng::Object* CloseButton = nullptr;  // closes an advert, or a video before its end
    eng::Object* RateButton = nullptr;   // the rating prompt's three answers
    eng::Object* NoThanksButton = nullptr;
    eng::Object* LaterButton = nullptr;
    eng::Object* VideoBar = nullptr;  // a progress bar under the video
    eng::Object* VideoFill = nullptr;
    // A short line saying where a share went; it takes no presses.
    eng::Object* NoticeBox = nullptr;
    eng::UILabel* NoticeText = nullptr;

    void Start() override;
    void Update() override;

private:
    void UpdateNotice();

    std::shared_ptr<game::DesktopNativeManager> _manager;
    uint64_t _noticeSerial = 0;
    double _noticeLeft = 0.0;
};

// Builds the overlay under a UI root.
void BuildPluginOverlay(eng::World& world, eng::Object& uiRoot);

}  // namespace game
