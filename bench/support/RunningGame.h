/*
 * Builds a whole game in the constructor: process state is reset first, the stage is stored before
 * Start, and frames are then run until play opens. App and Pointer are built on the members
 * declared above them, so reverse destruction tears them down in a valid order.
 */
#pragma once
// A new game on the headless platform at a stage, with play open, for the benchmarks.

#include <memory>

#include "app/GameApp.h"
#include "app/PointerDriver.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/board/GameController.h"
#include "game/services/GameIdentity.h"

namespace game {

struct RunningGame {
    eng::HeadlessPlatform Platform;
    std::unique_ptr<GameApp> App;
    std::unique_ptr<PointerDriver> Pointer;

    explicit RunningGame(int stage) {
        Platform.SetPackageName(GameIdentity::PACKAGE_NAME);
        GameApp::ResetProcessState();
        GameOptions options;
        options.InMemory = true;
        options.QuietLog = true;
        App = std::make_unique<GameApp>(Platform, options);
        Pointer = std::make_unique<PointerDriver>(App->World(), Platform);
        App->Store().SetInt("CURRENT_STAGE", stage);
        App->Start();
        WaitForPlay();
    }
    GameController* Controller() { return App->World().FindObjectOfType<GameController>(); }
    bool Playing() { return Controller() && Controller()->CanPlay(); }
    // Gives up after 600 frames without reporting it, so Playing() tells whether play opened.
    void WaitForPlay() {
        for (int i = 0; i < 600 && !Playing(); ++i) Pointer->Frames(1);
    }
};

}  // namespace game
