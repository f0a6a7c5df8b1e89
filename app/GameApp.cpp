/*
 * Puts the game together on a platform the caller owns, reports its state as JSON and takes it
 * apart again. The constructor's order matters: folder locks are settled before a preference store
 * is made, the store is handed to UserData before the world exists, and the plug-in, dialogs and
 * leaderboard are then attached to that world. Start only registers and loads a scene; the caller
 * runs the frames. When another copy holds the data, the same assembly runs on a memory store and
 * leads to the notice scene. The store and the current world are shared through statics, which the
 * destructor withdraws.
 */
#include "app/GameApp.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/HeadlessDialogService.h"
#include "engine/bridge/LocalLeaderboard.h"
#include "engine/bridge/PlatformServices.h"
#include "engine/core/Camera.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widget.h"
#include "game/board/Block.h"
#include "game/board/GameController.h"
#include "game/common/GameData.h"
#include "game/common/UserData.h"
#include "game/progress/LevelProgress.h"
#include "game/progress/ParState.h"
#include "game/services/DesktopNativeManager.h"
#include "game/services/GameIdentity.h"
#include "game/services/GameSettings.h"
#include "game/services/RecordingPlugin.h"
#include "game/shell/UIController.h"
#include "scenes/GameScene.h"
#include "scenes/GameSprites.h"
#include "scenes/LayoutState.h"
#include "scenes/NoticeOverlay.h"

namespace game {

void RegisterGameContent() {
    // The first level: every copy of the game's data holds it, and nothing else is likely to.
    eng::Assets::SetRootMarker(GameController::LevelPath(0) + ".json");
    RegisterGameSprites();
}

GameApp::GameApp(eng::Platform& platform, GameOptions options)
    : _platform(platform), _options(std::move(options)) {
    RegisterGameContent();
    if (_options.QuietLog) eng::Log::SetEcho(false);
    eng::Random::Seed(_options.Seed);
    // Stays null for a memory store. The store is made before the world, so this pointer carries
    // it down to where its notice handler can be set.
    eng::FilePreferenceStore* fileStore = nullptr;
    // Either condition is enough for saved data in memory, and no lock is taken then.
    if (_options.InMemory || _options.DataFolder.empty()) {
        _store = std::make_unique<eng::MemoryPreferenceStore>();
    } else {
        // The lock comes first: a second copy must not even load, since loading may set a
        // damaged file aside.
        _lock = std::make_unique<eng::DataFolderLock>(_options.DataFolder, GameIdentity::LOCK_FILE);
        // Only HeldElsewhere stops this copy. Unavailable means no lock could be had, and the game
        // goes on with the log line below.
        _alreadyRunning = _lock->GetState() == eng::DataFolderLock::State::HeldElsewhere;
        // Two folders whose saves are links to one file are one save: its own folder is locked too.
        const std::filesystem::path folder = _options.DataFolder;
        // If the save in folder A is a link to a file in folder B, this is B. A copy started on B
        // itself would lock only B, so A's lock alone would not stop it.
        const std::filesystem::path targetFolder =
            eng::FilePreferenceStore::ResolveTarget(folder / eng::FilePreferenceStore::DEFAULT_FILE_NAME)
                .parent_path();
        std::error_code sameError;
        // On failure equivalent returns false and sets sameError, so the last test keeps a failed
        // comparison from passing for two different folders. It must stay after the call that sets
        // it.
        if (!_alreadyRunning && !std::filesystem::equivalent(folder, targetFolder, sameError) && !sameError) {
            _targetLock = std::make_unique<eng::DataFolderLock>(targetFolder, GameIdentity::LOCK_FILE, false);
            _alreadyRunning = _targetLock->GetState() == eng::DataFolderLock::State::HeldElsewhere;
        }
        if (_lock->GetState() == eng::DataFolderLock::State::Unavailable &&
            std::filesystem::is_directory(_options.DataFolder))
            eng::Log::Info("Could not lock the data folder '" + _options.DataFolder + "' (" +
                           _lock->Problem() + "); a second copy of the game on it would not be noticed");
        if (_alreadyRunning) {
            eng::Log::Error("Shuntling is already running on the data folder '" + _options.DataFolder +
                            "'; this copy quits without touching it");
            // Gives UserData and State a store to work on while the held folder is neither read
            // nor written.
            _store = std::make_unique<eng::MemoryPreferenceStore>();
        } else {
            auto store = std::make_unique<eng::FilePreferenceStore>(_options.DataFolder);
            fileStore = store.get();
            _store = std::move(store);
        }
    }
    // UserData gets a plain pointer to a store this object owns, so the destructor has to take it
    // back before _store is destroyed.
    UserData::SetStore(_store.get());

    _world = std::make_unique<eng::World>(&_platform);
    eng::World::SetCurrent(_world.get());
    if (_alreadyRunning)
        NoticeBoard::Of(*_world).Post(
            "Shuntling is already running with the same saved data. Close this window and play on in the "
            "other one.");
    // Set only now because a notice needs the world's board to be posted on.
    if (fileStore) {
        eng::World* world = _world.get();
        fileStore->SetNoticeHandler([world](const std::string& text) { NoticeBoard::Of(*world).Post(text); });
    }
    _world->System<eng::Physics>();
    _world->SetPointerInterceptor(&_world->System<eng::UISystem>());

    eng::Bridge& bridge = eng::Bridge::Of(*_world);
    // One of _recorder and _desktop is set and the other stays null, so Recorder() or
    // DesktopPlugin() returns null accordingly.
    if (_options.RecordingPlugin)
        _recorder = game::RecordingPlugin::Install(bridge.Registry());
    else
        _desktop = game::DesktopNativeManager::Install(bridge.Registry(), _platform);
    if (_desktop) _desktop->SetRestraint(GameSettings::Restraint());

    SetDialogs(std::make_shared<eng::HeadlessDialogService>(*_world));
    // The leaderboard is given the data folder too, so a copy that found the folder held goes
    // without it.
    if (!_options.DataFolder.empty() && !_alreadyRunning)
        eng::PlatformServices::Of(*_world).SetLeaderboard(
            std::make_shared<eng::LocalLeaderboard>(*_world, _options.DataFolder));
}

GameApp::~GameApp() {
    // Objects go first, while the services they may call in their last callbacks still exist.
    _world->Clear();
    // A GameApp made later may have put its own world in place; that one is left alone.
    if (eng::World::Current() == _world.get()) eng::World::SetCurrent(nullptr);
    // The world goes while UserData still has its store, since what is destroyed with it may still
    // read saved data.
    _world.reset();
    UserData::SetStore(nullptr);
    if (_options.QuietLog) eng::Log::SetEcho(true);
}

// Keeps a share for HeadlessDialogs before the argument is moved into the services. Calling it
// again replaces the service set by the constructor.
void GameApp::SetDialogs(std::shared_ptr<eng::DialogService> dialogs) {
    _dialogs = dialogs;
    eng::PlatformServices::Of(*_world).SetDialogs(std::move(dialogs));
}

// Null once a dialog service of another kind has been set; State then reports no dialog.
eng::HeadlessDialogService* GameApp::HeadlessDialogs() const {
    return dynamic_cast<eng::HeadlessDialogService*>(_dialogs.get());
}

// A second call does nothing, so the first scene is not loaded twice.
void GameApp::Start() {
    if (_started) return;
    _started = true;
    RegisterScenes(*_world);
    if (_alreadyRunning) {
        _world->RegisterScene(NOTICE_SCENE, BuildNoticeScene);
        _world->LoadScene(NOTICE_SCENE);
        // Leaves before the game scene is loaded, so this copy never begins play.
        return;
    }
    _world->LoadScene(GAME_SCENE);
}

// These statics outlive a GameApp. The store and the current world are not reset here, as the
// destructor withdraws them.
void GameApp::ResetProcessState() {
    GameData::StartGame = false;
    GameData::DailyReward = false;
    GameData::DailyRewardValue = 0;
    GameData::ReplayLevel = 0;
}

// Works at any moment after construction: with no controller or UIController in the scene, canPlay
// and the screens read false and blocks is an empty array, so the keys set here are present either
// way.
nlohmann::json GameApp::State() const {
    using nlohmann::json;
    eng::World& world = *_world;
    json state;
    state["scene"] = world.ActiveSceneName();
    state["frame"] = world.FrameCount();
    state["time"] = world.Time();
    state["stage"] = UserData::GetCurrentStage();
    state["coins"] = UserData::TotalCoin();
    state["prefs"] = _store->Snapshot();

    GameController* controller = world.FindObjectOfType<GameController>();
    state["canPlay"] = controller ? controller->CanPlay() : false;
    json blocks = json::array();
    if (controller) {
        const auto& data = controller->Data();
        // Inactive entries are listed too, so an index here is the same one PointerDriver::Drag
        // and Tap take.
        for (size_t i = 0; i < controller->AdditionBlockList.size(); ++i) {
            eng::Object* o = controller->AdditionBlockList[i];
            Block* block = o->GetComponent<Block>();
            eng::Vec3 p = o->Position();
            // Where a finger would press it: the top of the block, in screen pixels, and how far that
            // point moves on the screen for one cell along the block's axis.
            json screen = nullptr, cell = nullptr;
            // An object that no camera shows keeps null for both values.
            if (eng::Camera* camera = world.CameraShowing(*o)) {
                eng::Vec3 top = p + eng::Vec3(0, 0.6f, 0);
                eng::Vec3 axis = block && block->SlidesAlongZ() ? eng::Vec3(0, 0, 1) : eng::Vec3(1, 0, 0);
                eng::Vec3 s = camera->WorldToScreenPoint(top), next = camera->WorldToScreenPoint(top + axis);
                screen = {s.x, s.y};
                // With the top at (270, 480) and the point one unit along the axis at (330, 480),
                // cell is [60, 0].
                cell = {next.x - s.x, next.y - s.y};
            }
            // A type of -1 means there is no level data or the entry lies past its Type list.
            blocks.push_back({{"index", i},
                              {"screen", screen},
                              {"cell", cell},
                              {"type", data && i < data->Type.size() ? data->Type[i] : -1},
                              {"pos", {p.x, p.y, p.z}},
                              {"active", o->ActiveInHierarchy()},
                              {"moving", block ? block->IsMoving() : false}});
        }
    }
    state["blocks"] = blocks;

    UIController* ui = world.FindObjectOfType<UIController>();
    // Reads the object's own active flag, not its parents'; a missing object counts as closed.
    auto open = [](eng::Object* o) { return o && o->ActiveSelf(); };
    // "play" is stricter than canPlay: it also needs play to have started and no popup on top, so
    // it can be false while canPlay is true.
    state["screens"] = {
        {"title", ui && open(ui->Help)},
        {"play", ui && controller && ui->PlayStarted() && controller->CanPlay() && !ui->IsUnderPopup()},
        {"clear", ui && open(ui->GameClear)},
        {"daily", ui && open(ui->DailyReward)},
        {"skin", ui && open(ui->Skin)},
        {"levels", ui && open(ui->Levels)},
    };

    // Every button shown now, by name, with the centre of its hit area in screen pixels.
    json buttons = json::object();
    // Buttons without a hit widget are left out. The name is the key, so of two buttons sharing a
    // name the later one's centre remains.
    for (eng::UIButton* button : world.FindObjectsOfType<eng::UIButton>()) {
        if (eng::Widget* widget = button->HitWidget()) {
            eng::Vec2 centre = widget->ScreenCenter();
            buttons[button->GetObject().Name] = {centre.x, centre.y};
        }
    }
    state["buttons"] = buttons;
    AddLayoutState(world, state);

    state["dialog"] = nullptr;
    if (auto* dialogs = HeadlessDialogs()) {
        if (auto current = dialogs->Current())
            state["dialog"] = {{"title", current->Title},
                               {"message", current->Message},
                               {"buttons", {current->Positive, current->Negative, current->Neutral}}};
    }
    json plugin = json::array();
    if (_recorder)
        for (const auto& call : _recorder->Calls())
            plugin.push_back({{"call", call.Call}, {"arg", call.Arg}});
    state["plugin"] = plugin;
    json urls = json::array();
    bool quit = _platform.QuitRequested();
    // Opened addresses are read from the headless platform alone; on another platform the array
    // stays empty.
    if (auto* headless = dynamic_cast<eng::HeadlessPlatform*>(&_platform))
        for (const auto& url : headless->OpenedUrls()) urls.push_back(url);
    state["urls"] = urls;
    state["settings"] = GameSettings::Describe();
    state["quit"] = quit;
    json log = json::array();
    // Every level other than Error is marked as info.
    for (const auto& line : _log.Lines())
        log.push_back((line.Level == eng::LogLevel::Error ? "[error] " : "[info] ") + line.Text);
    state["log"] = log;
    const NoticeBoard& notices = NoticeBoard::Of(world);
    state["notices"] = notices.Posted();
    // A posted notice is in "notices" at once, but "notice" stays null while its shown-since time
    // is negative.
    state["notice"] =
        notices.Current() && notices.CurrentShownSince() >= 0.0 ? json(*notices.Current()) : json();
    AddParState(world, state);
    AddLevelState(world, state);
    return state;
}

}  // namespace game
