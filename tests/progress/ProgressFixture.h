#pragma once
// A headless world for the shell and progress components: a memory store, the recording plug-in,
// a layout root for widgets, and builders for the few objects each test needs.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/bridge/Bridge.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/board/GameController.h"
#include "game/common/ButtonAssisstant.h"
#include "game/common/GameData.h"
#include "game/common/UserData.h"
#include "game/services/NativeController.h"
#include "game/services/RecordingPlugin.h"
#include "game/shell/ShellScreens.h"

namespace progress_test {

constexpr int FPS = 60;

// Records the coin total at every coin-change event while it lives.
class CoinLog {
public:
    CoinLog() {
        _token = game::UserData::OnCoinChange.Add([this] { Totals.push_back(game::UserData::TotalCoin()); });
    }
    ~CoinLog() { game::UserData::OnCoinChange.Remove(_token); }
    CoinLog(const CoinLog&) = delete;
    CoinLog& operator=(const CoinLog&) = delete;

    std::vector<int> Totals;

private:
    int _token;
};

// Counts the raises of an argument-free static event while it lives.
class EventCounter {
public:
    explicit EventCounter(eng::Event<>& event) : _event(event) {
        _token = _event.Add([this] { ++Count; });
    }
    ~EventCounter() { _event.Remove(_token); }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;

    int Count = 0;

private:
    eng::Event<>& _event;
    int _token;
};

inline std::vector<int> Climb(int from, int to) {
    std::vector<int> out;
    for (int v = from; v <= to; ++v) out.push_back(v);
    return out;
}

class ProgressTest : public ::testing::Test {
protected:
    ProgressTest() {
        eng::Log::SetEcho(false);  // the lines are captured in Log
        eng::World::SetCurrent(&World);
        World.SetApp(&Platform);
        game::UserData::SetStore(&Store);
        game::GameData::StartGame = false;
        game::GameData::DailyReward = false;
        game::GameData::DailyRewardValue = 0;
        game::GameData::ReplayLevel = 0;
        eng::Random::Seed(12345u);
        eng::Audio(World);  // the recording backend, the default
        Plugin = game::RecordingPlugin::Install(eng::Bridge::Of(World).Registry(),
                                                game::NativeController::PLUGIN_CLASS);
        World.RegisterScene("Game", [](eng::World&) {});
    }
    ~ProgressTest() override {
        World.Clear();
        game::UserData::SetStore(nullptr);
        eng::World::SetCurrent(nullptr);
        eng::Log::SetEcho(true);
    }

    void Frames(int n = 1) { Platform.Step(World, n); }
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * FPS))); }

    // The layout root every widget of a test sits under (made on first use).
    eng::Object* Ui() {
        if (!_ui || !World.IsAlive(_uiId)) {
            _ui = World.CreateObject("UI Root");
            _ui->AddComponent<eng::UIRoot>();
            _uiId = _ui->Id();
        }
        return _ui;
    }

    // A button widget carrying T, built inactive so `setup` sees it as the scene would set it,
    // then switched on (unless the parent is off).
    template <class T>
    T* MakeButton(const std::string& name, eng::Vec2 layout, const std::function<void(T&)>& setup = {},
                  eng::Object* parent = nullptr) {
        eng::Object* o = World.CreateObject(name, parent ? parent : Ui());
        o->SetActive(false);
        o->SetLocalPosition({layout.x, layout.y, 0.0f});
        auto* sprite = o->AddComponent<eng::UISprite>();
        sprite->Width = 120.0f;
        sprite->Height = 80.0f;
        sprite->SpriteName = name;
        o->AddComponent<eng::UIButton>();
        T* component = o->AddComponent<T>();
        if (setup) setup(*component);
        o->SetActive(true);
        return component;
    }

    eng::UILabel* MakeLabel(const std::string& name, eng::Object* parent = nullptr) {
        eng::Object* o = World.CreateObject(name, parent ? parent : Ui());
        return o->AddComponent<eng::UILabel>();
    }

    // A player's tap on the button's widget: down and up at its centre in one frame.
    void Click(const eng::Component& button) {
        eng::Vec2 centre = button.GetObject().GetComponent<eng::Widget>()->ScreenCenter();
        World.QueuePointerDown(centre);
        World.QueuePointerUp(centre);
        Frames(1);
    }

    // The bridge's controller, with its plug-in object made (its first frame has run).
    game::NativeController* MakeNative() {
        auto* native =
            World.CreateObject(game::NativeController::OBJECT_NAME)->AddComponent<game::NativeController>();
        Frames(1);
        return native;
    }

    // A board controller with its two roots and no templates: resets and skips run, nothing is built.
    game::GameController* MakeGameController() {
        eng::Object* o = World.CreateObject("GameController");
        o->SetActive(false);
        auto* controller = o->AddComponent<game::GameController>();
        controller->Root = World.CreateObject("Root");
        controller->RootR = World.CreateObject("RootR");
        controller->Screens = &game::ShellScreens::Shared();
        o->SetActive(true);
        return controller;
    }

    // Back to a fresh install: every object and every stored key gone.
    void FreshStart() {
        World.Clear();
        nlohmann::json saved = Store.Snapshot();
        for (auto& item : saved.items()) Store.DeleteKey(item.key());
    }

    size_t PluginCalls(const std::string& call) const { return Plugin->CallCount(call); }

    eng::HeadlessPlatform Platform;
    eng::World World;
    eng::MemoryPreferenceStore Store;
    std::shared_ptr<game::RecordingPlugin> Plugin;
    eng::LogCapture Log;

private:
    eng::Object* _ui = nullptr;
    uint64_t _uiId = 0;
};

}  // namespace progress_test
