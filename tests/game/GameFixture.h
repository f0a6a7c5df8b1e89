#pragma once
// The real game scene on the headless platform, driven through the pointer and the buttons.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/GameApp.h"
#include "app/PointerDriver.h"
#include "engine/bridge/HeadlessDialogService.h"
#include "engine/core/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/board/Block.h"
#include "game/board/GameController.h"
#include "game/common/UserData.h"
#include "game/services/GameIdentity.h"
#include "game/services/RecordingPlugin.h"
#include "game/shell/UIController.h"

namespace game {

class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        _platform.SetPackageName(GameIdentity::PACKAGE_NAME);  // as every main names the game
        Restart();
    }

    // A new game in a new world, as after a restart of the process; saved data in memory unless a
    // folder is given.
    void Restart(bool recordingPlugin = true, const std::string& dataFolder = {}) {
        _pointer.reset();
        _app.reset();
        GameApp::ResetProcessState();
        GameOptions options;
        options.InMemory = dataFolder.empty();
        options.DataFolder = dataFolder;
        options.RecordingPlugin = recordingPlugin;
        options.QuietLog = true;
        _app = std::make_unique<GameApp>(_platform, options);
        _pointer = std::make_unique<PointerDriver>(_app->World(), _platform);
    }

    // Starts the game at a stage and waits until play opens.
    void StartAt(int stage) {
        Store().SetInt("CURRENT_STAGE", stage);
        _app->Start();
        Frames(1);
        UntilPlay();
    }
    void UntilPlay() {
        for (int i = 0; i < 600 && !(Controller() && Controller()->CanPlay()); ++i) Frames(1);
        ASSERT_TRUE(Controller() && Controller()->CanPlay());
    }

    // Presses on board object `index`, moves the pointer so the block follows `steps` (world units
    // along its axis, one step a frame) and releases; then waits for the settle.
    void DragPath(int index, const std::vector<float>& steps) {
        Block* block = BlockOf(index);
        eng::Vec2 start = Pointer().ScreenOf(block->GetObject(), Pos(index) + eng::Vec3(0, 0.6f, 0));
        eng::Camera* camera = World().CameraAt(start);
        // The finger's point in the plane it holds, moved along the block's axis step by step.
        eng::Vec3 held;
        float height = World().System<eng::Physics>().PressHeight(start, block->GetObject());
        ASSERT_TRUE(camera && camera->ScreenToPlaneAtHeight(start, height, held));
        eng::Vec3 axis = block->SlidesAlongZ() ? eng::Vec3(0, 0, 1) : eng::Vec3(1, 0, 0);
        Pointer().Press(start);
        for (float step : steps) {
            held += axis * step;
            eng::Vec3 s = camera->WorldToScreenPoint(held);
            Pointer().Move({s.x, s.y});
        }
        Pointer().Release();
        Pointer().WaitSettled(index);
    }

    // Away from the game for a while: paused, the wall clock moved on, back again and half a second
    // played.
    void AwayFor(double seconds) {
        World().QueuePause(true);
        Frames(1);
        _platform.AdvanceWallClock(seconds);
        World().QueuePause(false);
        Seconds(0.5);
    }

    void Frames(int n) { _pointer->Frames(n); }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    eng::World& World() { return _app->World(); }
    eng::PreferenceStore& Store() { return _app->Store(); }
    GameController* Controller() { return World().FindObjectOfType<GameController>(); }
    UIController* Ui() { return World().FindObjectOfType<UIController>(); }
    eng::Object* Entry(int i) { return Controller()->AdditionBlockList[static_cast<size_t>(i)]; }
    Block* BlockOf(int i) { return Entry(i)->GetComponent<Block>(); }
    eng::Vec3 Pos(int i) { return Entry(i)->Position(); }
    PointerDriver& Pointer() { return *_pointer; }
    game::RecordingPlugin& Plugin() { return *_app->Recorder(); }
    eng::HeadlessDialogService& Dialogs() { return *_app->HeadlessDialogs(); }
    GameApp& App() { return *_app; }

    eng::HeadlessPlatform _platform;
    std::unique_ptr<GameApp> _app;
    std::unique_ptr<PointerDriver> _pointer;
};

}  // namespace game
