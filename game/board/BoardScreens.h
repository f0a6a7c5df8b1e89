#pragma once
// What the board asks of the screens and the navigation above it. The board never names them: the
// scene builder gives GameController::Screens the shell's (ShellScreens), and blocks, pets and the
// hint marker reach them through the controller.

#include "engine/core/Event.h"

namespace game {

class BoardScreens {
public:
    // The clear sequence's first beat, which the pets celebrate; raised by the screens.
    static inline eng::Event<> OnGameClear;

    virtual ~BoardScreens() = default;
    // A popup (clear panel, daily reward, skin screen) covers the boards: they take no touch.
    virtual bool IsUnderPopup() const = 0;
    // A block took the first touch of play.
    virtual void StartGame() = 0;
    // Play has opened after the build.
    virtual void ShowTitle() = 0;
    // Both pets are out.
    virtual void ShowGameClear() = 0;
    // The level is done with (skipped): the game scene is loaded again for the saved stage.
    virtual void LoadGameScene() = 0;
};

}  // namespace game
