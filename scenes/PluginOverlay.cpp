/*
 * Mirrors the desktop manager's current overlay onto one shared panel, and shows share notices in
 * a box of their own. BuildPluginOverlay creates the objects and fills the component's pointers,
 * which has to happen before Start hooks up the buttons. A press only calls the manager; the panel
 * follows when Update next reads Showing(). Notices run independently of the manager, by a serial
 * number and a countdown.
 */
#include "scenes/PluginOverlay.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/bridge/Bridge.h"
#include "engine/bridge/PlatformServices.h"
#include "game/services/DesktopNativeManager.h"
#include "game/services/NativeManager.h"
#include "scenes/UiKit.h"

namespace game {

using Overlay = game::DesktopNativeManager::Overlay;

void PluginOverlay::Start() {
    auto found = eng::Bridge::Of(GetWorld()).Registry().Find(game::native_manager::CLASS_NAME);
    // Null when nothing is registered under the name or when it is another type. Update then reads
    // None for good, which keeps the panel hidden.
    _manager = std::dynamic_pointer_cast<game::DesktopNativeManager>(found);
    // A notice from before this scene was built has had its moment.
    _noticeSerial = eng::PlatformServices::Of(GetWorld()).Share().NoticeSerial();
    if (CloseButton) {
        // One button serves both adverts and videos, so the choice is made at the press, from what
        // is showing then.
        CloseButton->GetComponent<OverlayAction>()->Action = [this] {
            if (!_manager) return;
            if (_manager->Showing() == Overlay::Video)
                _manager->CloseVideoEarly();
            else
                _manager->CloseInterstitial();
        };
    }
    using Answer = game::DesktopNativeManager::RateAnswer;
    for (auto [button, answer] :
         {std::pair{RateButton, Answer::Rate}, std::pair{NoThanksButton, Answer::NoThanks},
          std::pair{LaterButton, Answer::Later}}) {
        if (!button) continue;
        // The answer is copied into each lambda, as the loop variable is gone by the time of a
        // press. The init capture is needed because C++17 cannot capture a structured binding by
        // name.
        button->GetComponent<OverlayAction>()->Action = [this, answer = answer] {
            if (_manager) _manager->AnswerRate(answer);
        };
    }
}

void PluginOverlay::UpdateNotice() {
    const eng::ShareService& share = eng::PlatformServices::Of(GetWorld()).Share();
    // Comparing serials and not texts lets the same words show twice in a row. A new notice
    // replaces the current one and starts the full time again; the countdown begins on the
    // following frame.
    if (share.NoticeSerial() != _noticeSerial) {
        _noticeSerial = share.NoticeSerial();
        _noticeLeft = NOTICE_SECONDS;
        if (NoticeText) NoticeText->Text = share.Notice();
    } else if (_noticeLeft > 0.0) {
        _noticeLeft -= GetWorld().UnscaledDeltaTime();
    }
    bool shown = _noticeLeft > 0.0;
    if (NoticeBox && NoticeBox->ActiveSelf() != shown) NoticeBox->SetActive(shown);
}

void PluginOverlay::Update() {
    UpdateNotice();
    // Read once, so the whole frame works from the same state.
    Overlay showing = _manager ? _manager->Showing() : Overlay::None;
    if (Panel && Panel->ActiveSelf() != (showing != Overlay::None))
        Panel->SetActive(showing != Overlay::None);
    // The labels keep their last texts here, out of sight with the panel.
    if (showing == Overlay::None) return;
    bool video = showing == Overlay::Video;
    bool rate = showing == Overlay::RatePrompt;
    // Close and the three answers share one row of the card, so only one set may be active at a
    // time.
    if (CloseButton) CloseButton->SetActive(!rate);
    for (eng::Object* answer : {RateButton, NoThanksButton, LaterButton})
        if (answer) answer->SetActive(rate);
    if (VideoBar) VideoBar->SetActive(video);
    switch (showing) {
        case Overlay::Interstitial:
            Icon->Text = "gift";
            Title->Text = "A word from our sponsor";
            Message->Text = "Thanks for playing Shuntling!";
            break;
        case Overlay::Video: {
            double left = _manager->VideoSecondsLeft();
            Icon->Text = "film";
            Title->Text = "Rewarded video";
            // Rounded up, so 4.2 seconds left reads "5 s" and zero appears only when the time is
            // up.
            Message->Text = "Your reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
            if (VideoFill) {
                // The floor avoids a division by zero for a video without length. With 10 seconds
                // in total and 4 left, the fill's scale is 0.6; the clamp keeps it on the track.
                double total = std::max(0.001, _manager->VideoSeconds());
                float done = static_cast<float>(1.0 - left / total);
                VideoFill->SetLocalScale(eng::Vec3(std::clamp(done, 0.0f, 1.0f), 1.0f, 1.0f));
            }
            break;
        }
        case Overlay::RatePrompt:
            Icon->Text = "star";
            Title->Text = "Enjoying Shuntling?";
            Message->Text = "A rating helps other players find it.";
            break;
        case Overlay::None:
            break;
    }
}

void BuildPluginOverlay(eng::World& world, eng::Object& uiRoot) {
    using namespace game::ui;
    constexpr int DEPTH = 200;
    // The component sits on an object apart from the panel, because it must keep updating while
    // the panel is inactive in order to switch it on again.
    eng::Object* holder = world.CreateObject("PluginOverlay");
    auto* overlay = holder->AddComponent<PluginOverlay>();
    eng::Object* panel = Dock(uiRoot, "PluginPanel", {0.5f, 0.5f}, {0, 0});
    panel->SetActive(false);
    // Far larger than the card, to cover the screen around it, and it blocks the pointer so that
    // presses there stop at the overlay.
    eng::UISprite* dim = Sprite(*panel, "Dim", "White", {0, 0}, {8000, 8000}, Rgb(20, 16, 40, 0.8f), DEPTH);
    dim->BlocksPointer = true;
    Sprite(*panel, "Card", "Panel", {0, 40}, {620, 520}, Colors::Cream(), DEPTH + 1, true);
    overlay->Icon = Icon(*panel, "Icon", "film", {0, 220}, 90, Colors::Accent(), DEPTH + 2);
    overlay->Title = Label(*panel, "Title", "", {0, 120}, {560, 80}, 46, Colors::Ink(), DEPTH + 2);
    overlay->Message = Label(*panel, "Message", "", {0, 40}, {560, 70}, 32, Colors::Ink(), DEPTH + 2);
    eng::Object* bar = Node(*panel, "VideoBar", {0, -30});
    Sprite(*bar, "Track", "Pill", {0, 0}, {480, 28}, Rgb(220, 212, 230), DEPTH + 2, true);
    // The fill grows from the track's left end.
    eng::UISprite* fill =
        Sprite(*bar, "Fill", "Pill", {-240, 0}, {480, 28}, Colors::Accent(), DEPTH + 3, true);
    // Scaling happens about the pivot, so the left end stays at -240: at a scale of 0.6 the fill
    // is 288 wide and ends at 48.
    fill->Pivot = {0.0f, 0.5f};
    overlay->VideoBar = bar;
    overlay->VideoFill = &fill->GetObject();
    overlay->CloseButton = Button(*panel, "OverlayCloseButton", "Button", {0, -130}, {320, 110},
                                  Colors::Secondary(), DEPTH + 3, "close", "Close", 40);
    overlay->RateButton = Button(*panel, "OverlayRateButton", "Button", {-195, -130}, {180, 110},
                                 Rgb(255, 196, 70), DEPTH + 3, "", "Rate", 34);
    overlay->NoThanksButton = Button(*panel, "OverlayNoThanksButton", "Button", {0, -130}, {180, 110},
                                     Colors::Secondary(), DEPTH + 3, "", "No Thanks !", 27);
    overlay->LaterButton = Button(*panel, "OverlayLaterButton", "Button", {195, -130}, {180, 110},
                                  Colors::Secondary(), DEPTH + 3, "", "Later", 34);
    // Start uses this component on each of the buttons without a null check, so all four need it.
    for (eng::Object* b :
         {overlay->CloseButton, overlay->RateButton, overlay->NoThanksButton, overlay->LaterButton})
        b->AddComponent<OverlayAction>();
    overlay->Panel = panel;

    // A child of the UI root and not of the panel, so a notice can show with no overlay up; its
    // greater depth puts it over the card.
    eng::Object* notice = Node(uiRoot, "ShareNotice", {0, 330});
    notice->SetActive(false);
    Sprite(*notice, "Back", "Panel", {0, 0}, {660, 150}, Rgb(40, 32, 64, 0.92f), DEPTH + 10, true);
    overlay->NoticeText = Label(*notice, "Text", "", {0, 0}, {620, 130}, 26, Colors::Cream(), DEPTH + 11);
    overlay->NoticeBox = notice;
}

}  // namespace game
