/*
 * Mirrors the dialog service's current dialog onto a panel every frame and sends presses back as
 * answers. The builder creates the panel, labels and buttons, Start gives each button its answer,
 * and Update shows or hides the panel and lays out the buttons in use. No dialog state is kept
 * here, so the panel closes once the service reports none open.
 */
#include "scenes/DialogOverlay.h"

#include "engine/bridge/HeadlessDialogService.h"
#include "engine/bridge/PlatformServices.h"
#include "scenes/PluginOverlay.h"
#include "scenes/UiKit.h"

namespace game {
namespace {

eng::HeadlessDialogService* HeldDialogs(eng::World& world) {
    // Gives null when the world uses another kind of dialog service; the panel then stays hidden
    // and presses do nothing.
    return dynamic_cast<eng::HeadlessDialogService*>(&eng::PlatformServices::Of(world).Dialogs());
}

}  // namespace

void DialogOverlay::Start() {
    const eng::DialogResult answers[3] = {eng::DialogResult::Positive, eng::DialogResult::Negative,
                                          eng::DialogResult::Neutral};
    for (int i = 0; i < 3; ++i) {
        if (!Buttons[i]) continue;
        eng::DialogResult answer = answers[i];
        // The answer is captured by value, so each button keeps its own after the loop ends.
        Buttons[i]->GetComponent<OverlayAction>()->Action = [this, answer] {
            if (auto* dialogs = HeldDialogs(GetWorld())) dialogs->Answer(answer);
        };
    }
}

void DialogOverlay::Update() {
    eng::HeadlessDialogService* dialogs = HeldDialogs(GetWorld());
    std::optional<eng::AlertDialog> open = dialogs ? dialogs->Current() : std::nullopt;
    if (Panel->ActiveSelf() != open.has_value()) Panel->SetActive(open.has_value());
    if (!open) return;
    Title->Text = open->Title;
    Message->Text = open->Message;
    // These point into the local dialog held by this call, so they must not be kept beyond it.
    const std::string* labels[3] = {&open->Positive, &open->Negative, &open->Neutral};
    int shown = 0;
    for (int i = 0; i < 3; ++i) {
        if (!Buttons[i]) continue;
        // An empty label means the dialog lacks that button; it is hidden and left out of the
        // centring.
        Buttons[i]->SetActive(!labels[i]->empty());
        shown += !labels[i]->empty();
        if (auto* caption = Buttons[i]->FindChild("Caption"))
            caption->GetComponent<eng::UILabel>()->Text = *labels[i];
    }
    // The shown buttons stand centred on the card, in the phone's order: neutral, negative, positive.
    float x = BUTTON_SPACING * static_cast<float>(shown - 1) * 0.5f;
    // Goes from right to left: three buttons stand at 200, 0 and -200, two at 100 and -100, and a
    // single one at 0.
    for (int i = 0; i < 3; ++i) {
        if (!Buttons[i] || !Buttons[i]->ActiveSelf()) continue;
        eng::Vec3 at = Buttons[i]->LocalPosition();
        Buttons[i]->SetLocalPosition({x, at.y, at.z});
        x -= BUTTON_SPACING;
    }
}

void BuildDialogOverlay(eng::World& world, eng::Object& uiRoot) {
    using namespace game::ui;
    constexpr int DEPTH = 300;
    // The component sits on its own object, not on the panel, so hiding the panel does not stop
    // the Update that must show it again.
    auto* overlay = world.CreateObject("DialogOverlay")->AddComponent<DialogOverlay>();
    eng::Object* panel = Dock(uiRoot, "DialogPanel", {0.5f, 0.5f}, {0, 0});
    panel->SetActive(false);
    eng::UISprite* dim = Sprite(*panel, "Dim", "White", {0, 0}, {8000, 8000}, Rgb(20, 16, 40, 0.6f), DEPTH);
    dim->BlocksPointer = true;
    Sprite(*panel, "Card", "Panel", {0, 0}, {640, 420}, Colors::Cream(), DEPTH + 1, true);
    overlay->Title = Label(*panel, "Title", "", {0, 130}, {580, 80}, 48, Colors::Ink(), DEPTH + 2);
    overlay->Message = Label(*panel, "Message", "", {0, 40}, {580, 90}, 30, Colors::Ink(), DEPTH + 2);
    // Laid out as on the phone: neutral on the left, then negative, positive on the right.
    const char* names[3] = {"DialogPositiveButton", "DialogNegativeButton", "DialogNeutralButton"};
    const float xs[3] = {DialogOverlay::BUTTON_SPACING, 0, -DialogOverlay::BUTTON_SPACING};
    const eng::Color colors[3] = {Colors::Success(), Colors::Primary(), Colors::Secondary()};
    for (int i = 0; i < 3; ++i) {
        overlay->Buttons[i] =
            Button(*panel, names[i], "Button", {xs[i], -110}, {180, 100}, colors[i], DEPTH + 3, "", "-", 30);
        // Added here because Start fetches this component without a null check and fills in its
        // action.
        overlay->Buttons[i]->AddComponent<OverlayAction>();
    }
    overlay->Panel = panel;
}

}  // namespace game
