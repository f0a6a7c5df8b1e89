#pragma once
// The game put together on a platform: its world, saved data, plug-in, dialogs, audio and scenes.
// The desktop main, the scripted driver, the autoplay and the scene tests all start it this way.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/bridge/DialogService.h"
#include "engine/bridge/LeaderboardService.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"

namespace eng {
class DataFolderLock;
class HeadlessDialogService;
class HeadlessPlatform;
}  // namespace eng

namespace game {

class RecordingPlugin;
class DesktopNativeManager;

// What the engine learns from the game before anything starts: the file its data folder is known by,
// and the game's sprite art. Every main calls it before a platform opens; each GameApp calls it again.
void RegisterGameContent();

// The exit status of a copy that found another copy of the game running on its data folder.
inline constexpr int EXIT_ALREADY_RUNNING = 4;

struct GameOptions {
    // Saved data: a file store in this folder, or in memory when empty and InMemory is set.
    std::string DataFolder;
    bool InMemory = false;
    // The plug-in stand-in: a recorder (tests, driver) or the desktop overlays.
    bool RecordingPlugin = true;
    uint32_t Seed = 20261223u;
    bool QuietLog = false;
};

class GameApp {
public:
    GameApp(eng::Platform& platform, GameOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Registers the scenes and loads the first one ("Game"); it is built at the end of the next frame.
    // A copy that is already running elsewhere gets the notice scene instead, which only quits.
    void Start();
    // Another copy of the game holds the data folder: this one reads and writes nothing in it.
    bool AlreadyRunning() const { return _alreadyRunning; }
    bool Started() const { return _started; }

    eng::World& World() { return *_world; }
    eng::Platform& Platform() { return _platform; }
    eng::PreferenceStore& Store() { return *_store; }
    game::RecordingPlugin* Recorder() const { return _recorder.get(); }
    game::DesktopNativeManager* DesktopPlugin() const { return _desktop.get(); }
    eng::HeadlessDialogService* HeadlessDialogs() const;
    void SetDialogs(std::shared_ptr<eng::DialogService> dialogs);

    // Everything the scripted driver reports, as one JSON object.
    nlohmann::json State() const;
    const eng::LogCapture& Log() const { return _log; }

    // The process-wide flags start afresh, as in a new process (tests that run several games).
    static void ResetProcessState();

private:
    eng::Platform& _platform;
    GameOptions _options;
    eng::LogCapture _log;
    std::unique_ptr<eng::DataFolderLock> _lock;
    // Beside the file really written, when a link takes the saved data to another folder.
    std::unique_ptr<eng::DataFolderLock> _targetLock;
    bool _alreadyRunning = false;
    std::unique_ptr<eng::PreferenceStore> _store;
    std::unique_ptr<eng::World> _world;
    std::shared_ptr<eng::DialogService> _dialogs;
    std::shared_ptr<game::RecordingPlugin> _recorder;
    std::shared_ptr<game::DesktopNativeManager> _desktop;
    bool _started = false;
};

}  // namespace game
