#pragma once
// The board's screens as the shell has them: the UI controller and the navigator, looked up at each
// call, so the board always reaches those of the current world and scene.

#include "game/board/BoardScreens.h"

namespace game {

class ShellScreens final : public BoardScreens {
public:
    // One is enough: it holds nothing, and each call finds the controllers of the current world.
    static ShellScreens& Shared();

    bool IsUnderPopup() const override;
    void StartGame() override;
    void ShowTitle() override;
    void ShowGameClear() override;
    void LoadGameScene() override;
};

}  // namespace game
