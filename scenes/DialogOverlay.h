#pragma once
// Alert dialogs drawn in the game itself: the open dialog of the world's dialog service, with its
// title, message and up to three buttons. Used where the platform's own message box cannot be had.

#include "engine/core/Component.h"
#include "engine/ui/UILabel.h"

namespace game {

class DialogOverlay : public eng::Component {
public:
    eng::Object* Panel = nullptr;
    eng::UILabel* Title = nullptr;
    eng::UILabel* Message = nullptr;
    eng::Object* Buttons[3] = {nullptr, nullptr, nullptr};  // positive, negative, neutral
    // From one button's centre to the next, in layout units.
    static constexpr float BUTTON_SPACING = 200.0f;

    void Start() override;
    void Update() override;
};

void BuildDialogOverlay(eng::World& world, eng::Object& uiRoot);

}  // namespace game
