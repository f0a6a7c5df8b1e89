/*
 * Drives a real game without a window, either from script commands or by dragging solved moves
 * level after level. A script is parsed in full into DriverCommands, then a Session that owns
 * platform, game and pointer runs them in order until one returns a nonzero status. RunDriver does
 * this in one call, while DriverRun keeps the same Session between calls to Step. The autoplay
 * functions skip the script: PlayFresh builds a game at a chosen level, and PlayShownLevel and
 * GoToNextLevel take it from one clear panel to the next. Waiting is done by running frames up to
 * a fixed limit, so a game that gets stuck ends in a failure and not in an endless loop.
 */
#include "app/Driver.h"

#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/DriverScript.h"
#include "app/GameApp.h"
#include "app/PointerDriver.h"
#include "engine/bridge/HeadlessDialogService.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/board/GameController.h"
#include "game/board/model/Board.h"
#include "game/board/model/Solver.h"
#include "game/common/UserData.h"
#include "game/services/GameIdentity.h"
#include "game/services/RecordingPlugin.h"
#include "game/shell/UIController.h"

namespace game {
namespace {

constexpr int UNTIL_PLAY_FRAMES = 600;   // 10 s
constexpr int UNTIL_CLEAR_FRAMES = 300;  // 5 s
// 1.5 s at the 60 frames a second that the limits above use.
constexpr int NEXT_PRESS_AGAIN_FRAMES = 90;
constexpr int ADVERT_WATCH_FRAMES = 10;  // after play opens, for an advert that comes up late

// One game and what it needs to run, kept alive across commands so that each command acts on the
// state left by the one before.
class Session {
public:
    // The process-wide state is reset before GameApp is built, so nothing from an earlier game in
    // this process carries over. An empty DataFolder selects saves in memory. The screen size and
    // safe area are set here, before any start command can run.
    Session(std::ostream& out, std::ostream& err, const DriverOptions& options)
        : _out(out), _err(err), _platform(options.DataFolder, options.Editor) {
        _platform.SetPackageName(GameIdentity::PACKAGE_NAME);
        GameApp::ResetProcessState();
        GameOptions game;
        game.DataFolder = options.DataFolder;
        game.InMemory = options.DataFolder.empty();
        game.QuietLog = true;
        _app = std::make_unique<GameApp>(_platform, game);
        _app->World().SetScreenSize(options.Window);
        _app->World().SetSafeArea(options.SafeArea);
        _pointer = std::make_unique<PointerDriver>(_app->World(), _platform);
    }

    bool AlreadyRunning() const { return _app->AlreadyRunning(); }

    // 0 to go on; otherwise the exit status.
    int Run(const DriverCommand& c) {
        using K = DriverCommand::Kind;
        // Reports the error itself, so the commands that use it just return 2.
        auto needStarted = [&]() {
            if (_app->Started()) return true;
            Fail(c, "the game has not started (use 'start' first)");
            return false;
        };
        switch (c.Type) {
            // Needs no started game, so a script can seed saved values before start. The cast to
            // int loses nothing because the parser refuses values outside 32 bits.
            case K::Pref:
                _app->Store().SetInt(c.Key, static_cast<int>(c.Int));
                _app->Store().Flush();
                return 0;
            case K::PrefString:
                _app->Store().SetString(c.Key, c.Text);
                _app->Store().Flush();
                return 0;
            case K::Clock:
                if (!_platform.SetWallClock(c.UnixSeconds, c.OffsetSeconds))
                    return Fail(c, std::string("the clock holds dates from 1685 to 2254 only"));
                return 0;
            case K::AdvanceClock:
                // The script gives minutes and the clock takes seconds: 1.5 becomes 90. A negative
                // value moves the clock back.
                if (!_platform.AdvanceWallClock(c.X * 60.0))
                    return Fail(c,
                                "advance-clock would take the clock past what it holds (years 1685 to 2254)");
                return 0;
            case K::Start:
                if (_app->Started()) return Fail(c, "the game has already started");
                _app->Start();
                // One frame runs at once, so the next command meets a game that has already
                // updated.
                _pointer->Frames(1);
                return 0;
            case K::Frames:
                if (!needStarted()) return 2;
                _pointer->Frames(static_cast<int>(c.Int));
                return 0;
            case K::Seconds:
                if (!needStarted()) return 2;
                // Rounds to the nearest whole frame at 60 a second: 0.51 s is 30.6 and runs 31
                // frames, while 0.005 s is 0.3 and runs none.
                _pointer->Frames(static_cast<int>(std::lround(c.X * 60.0)));
                return 0;
            case K::UntilPlay: {
                if (!needStarted()) return 2;
                // Play is tested before each frame, so no frame is spent when it is already open.
                // The test after the loop catches play that opened on the very last frame.
                for (int i = 0; i < UNTIL_PLAY_FRAMES && !PlayOpen(); ++i) _pointer->Frames(1);
                if (PlayOpen()) return 0;
                _err << "line " << c.Line << ": play did not open within 10 s\n";
                _out << _app->State().dump() << "\n";
                // Status 1 means the game did not do what the script waited for; status 2 is kept
                // for commands that could not run.
                return 1;
            }
            case K::Press:
                if (!needStarted()) return 2;
                _pointer->Press({static_cast<float>(c.X), static_cast<float>(c.Y)});
                return 0;
            case K::Move:
                if (!needStarted()) return 2;
                _pointer->Move({static_cast<float>(c.X), static_cast<float>(c.Y)});
                return 0;
            case K::Release:
                if (!needStarted()) return 2;
                _pointer->Release();
                return 0;
            case K::Drag:
                if (!needStarted()) return 2;
                if (!_pointer->Drag(static_cast<int>(c.Int), static_cast<float>(c.X)))
                    return Fail(c, "there is no board object " + std::to_string(c.Int));
                return 0;
            case K::Tap:
                if (!needStarted()) return 2;
                if (!_pointer->Tap(static_cast<int>(c.Int)))
                    return Fail(c, "there is no board object " + std::to_string(c.Int));
                return 0;
            case K::Click: {
                if (!needStarted()) return 2;
                std::string why;
                if (!_pointer->ClickReachable(c.Key, &why)) return Fail(c, c.Key + ": " + why);
                return 0;
            }
            case K::UntilClickable: {
                if (!needStarted()) return 2;
                // An empty reason means the button can be clicked. The reason is asked for again
                // after each frame, so the message below gives the latest obstacle and not the
                // first one.
                std::string why = _pointer->WhyNotClickable(c.Key);
                for (int i = 0; i < UNTIL_PLAY_FRAMES && !why.empty(); ++i) {
                    _pointer->Frames(1);
                    why = _pointer->WhyNotClickable(c.Key);
                }
                if (why.empty()) return 0;
                _err << "line " << c.Line << ": " << c.Key << " did not become clickable within 10 s: " << why
                     << "\n";
                _out << _app->State().dump() << "\n";
                return 1;
            }
            case K::KeyBack:
                if (!needStarted()) return 2;
                // The back key is queued as Escape, and the frame after it lets the game handle
                // the key before the next command.
                _app->World().QueueKeyDown(eng::KeyCode::Escape);
                _pointer->Frames(1);
                return 0;
            case K::Dialog: {
                if (!needStarted()) return 2;
                auto* dialogs = _app->HeadlessDialogs();
                // The parser lets through three answers only, so whatever is not positive or
                // negative here is neutral.
                eng::DialogResult answer = c.Key == "positive"   ? eng::DialogResult::Positive
                                           : c.Key == "negative" ? eng::DialogResult::Negative
                                                                 : eng::DialogResult::Neutral;
                if (!dialogs || !dialogs->Answer(answer)) return Fail(c, "no dialog is open");
                _pointer->Frames(1);
                return 0;
            }
            case K::Video:
                if (!needStarted()) return 2;
                if (!_app->Recorder()->CompleteVideo(c.Flag)) return Fail(c, "no video is in progress");
                _pointer->Frames(1);
                return 0;
            // Allowed before start, unlike video, so a script can decide on video availability
            // before the game opens.
            case K::VideoReady:
                _app->Recorder()->SetVideoReady(c.Flag);
                return 0;
            case K::Pause:
            case K::Resume:
                if (!needStarted()) return 2;
                // Both commands share this path: the flag is true for pause and false for resume.
                _app->World().QueuePause(c.Type == K::Pause);
                _pointer->Frames(1);
                return 0;
            case K::Dump:
                _out << _app->State().dump() << "\n";
                return 0;
            case K::Expect: {
                // The state is taken once, so the dump printed on failure is exactly the state
                // that was compared.
                nlohmann::json state = _app->State();
                nlohmann::json actual = LookUp(state, c.Key);
                if (Compare(actual, c.Text, c.Value)) return 0;
                _err << "line " << c.Line << ": expected " << c.Key << " " << c.Text << " " << c.Value.dump()
                     << ", got " << actual.dump() << "\n";
                _out << state.dump() << "\n";
                return 1;
            }
        }
        return 0;
    }

private:
    // The controller is looked up on every call and never kept, because loading a scene can
    // replace it. No controller counts as play not being open.
    bool PlayOpen() {
        GameController* controller = _app->World().FindObjectOfType<GameController>();
        return controller && controller->CanPlay();
    }

    // Returns the status as well as printing, so a command can report and leave in one statement.
    int Fail(const DriverCommand& c, const std::string& why) {
        _err << "line " << c.Line << ": " << why << "\n";
        return 2;
    }

    std::ostream& _out;
    std::ostream& _err;
    // Members are destroyed in reverse order: the pointer goes first, then the game, and last the
    // platform they were built on. Keep this order when adding members.
    eng::HeadlessPlatform _platform;
    std::unique_ptr<GameApp> _app;
    std::unique_ptr<PointerDriver> _pointer;
};

}  // namespace

int RunDriver(std::istream& script, std::ostream& out, std::ostream& err, const DriverOptions& options) {
    // The whole script is checked before anything runs, so a typo on line 90 costs no waiting.
    std::vector<DriverCommand> commands;
    std::string line;
    // Blank and comment lines give no command but still advance the number, so messages match the
    // lines of the script.
    for (int number = 1; std::getline(script, line); ++number) {
        DriverParseResult parsed = ParseDriverLine(line, number);
        if (!parsed.Error.empty()) {
            err << parsed.Error << "\n";
            return 2;
        }
        if (parsed.Command) commands.push_back(*parsed.Command);
    }
    return RunDriverCommands(commands, out, err, options);
}

int RunDriverCommands(const std::vector<DriverCommand>& commands, std::ostream& out, std::ostream& err,
                      const DriverOptions& options) {
    Session session(out, err, options);
    // Checked before the first command, so a script never acts on saved data that another copy of
    // the game holds.
    if (session.AlreadyRunning()) {
        err << "shuntling: the game is already running on the data folder " << options.DataFolder << "\n";
        return EXIT_ALREADY_RUNNING;
    }
    for (const DriverCommand& c : commands)
        if (int status = session.Run(c)) return status;
    return 0;
}

namespace {
// The desktop plug-in's prompt and advert sit over everything until closed, as on a phone.
bool CloseOverlay(PointerDriver& pointer) {
    // Presses at most one button a call; the close button is tried when the later button cannot be
    // reached. True means something was pressed, and callers then look again before running a
    // frame of their own.
    return pointer.ClickReachable("OverlayLaterButton") || pointer.ClickReachable("OverlayCloseButton");
}
}  // namespace

// Needs a started game. Every early return leaves Cleared false, so callers can test that one
// field for any kind of failure.
LevelPlay PlayShownLevel(GameApp& app, PointerDriver& pointer) {
    LevelPlay result;
    auto controller = [&] { return app.World().FindObjectOfType<GameController>(); };
    // A closed overlay uses up a turn of the loop too, so overlays that keep coming back cannot
    // hold it forever.
    for (int i = 0; i < UNTIL_PLAY_FRAMES && !(controller() && controller()->CanPlay()); ++i)
        if (!CloseOverlay(pointer)) pointer.Frames(1);
    // The advert asked for by the last level's next button may come up as this one opens.
    for (int i = 0; i < ADVERT_WATCH_FRAMES; ++i)
        if (!CloseOverlay(pointer)) pointer.Frames(1);
    // Play never opened or there is no level data; Level stays 0 in the result.
    if (!controller() || !controller()->Data()) return result;
    // The saved stage counts from zero: stage 4 is level 5.
    result.Level = UserData::GetCurrentStage() + 1;

    for (bool right : {false, true}) {
        int moves = pointer.DragSolution(right);
        // A negative count means the board's solution was not carried out, so waiting for the
        // clear panel would be pointless.
        if (moves < 0) return result;
        result.OptimalMoves += moves;
    }
    // What the game itself recorded: one history entry per finished drag.
    if (controller()) result.MovesMade = static_cast<int>(controller()->MoveList.size());
    // The second pet's jump, then the clear sequence up to its panel.
    for (int i = 0; i < UNTIL_CLEAR_FRAMES && !result.Cleared; ++i) {
        // Looked up afresh each turn; a missing UIController or panel just means not cleared yet.
        UIController* ui = app.World().FindObjectOfType<UIController>();
        result.Cleared = ui && ui->GameClear && ui->GameClear->ActiveSelf();
        if (!result.Cleared) pointer.Frames(1);
    }
    return result;
}

bool GoToNextLevel(GameApp& app, PointerDriver& pointer) {
    eng::World& world = app.World();
    // A change in this count is the sign that the press worked. It must be read before the first
    // press, or a quick load would be missed.
    int loads = world.SceneLoadCount();
    // A press that a prompt opening at the same moment swallowed is simply made again, as a player
    // would; the button pays its coins only once.
    int sincePress = NEXT_PRESS_AGAIN_FRAMES;
    for (int i = 0; i < UNTIL_PLAY_FRAMES && world.SceneLoadCount() == loads; ++i) {
        // Overlays go first because they cover the next button. This turn runs no frame here and
        // does not count towards the wait since the last press.
        if (CloseOverlay(pointer)) continue;
        if (sincePress >= NEXT_PRESS_AGAIN_FRAMES && pointer.ClickReachable("NextButton")) {
            sincePress = 0;
            continue;
        }
        ++sincePress;
        pointer.Frames(1);
    }
    return world.SceneLoadCount() != loads;
}

std::string DescribePlay(const LevelPlay& play) {
    return "level " + std::to_string(play.Level) + ": moves " + std::to_string(play.MovesMade) +
           ", optimal " + std::to_string(play.OptimalMoves) + ", " +
           (play.Cleared ? "cleared" : "NOT CLEARED");
}

namespace {
// A fresh game kept in memory on the headless platform, opened at a level, handed to play with a
// pointer; what play returns is returned.
template <typename Play>
auto PlayFresh(int level, const DriverOptions& options, Play&& play) {
    // Everything here lives until play returns and is then destroyed, so play must return a value
    // that does not refer to the game or the pointer.
    GameApp::ResetProcessState();
    eng::HeadlessPlatform platform(options.DataFolder, options.Editor);
    platform.SetPackageName(GameIdentity::PACKAGE_NAME);
    GameOptions game;
    // Set whatever DataFolder holds, so autoplay keeps its saves in memory even when a folder is
    // given.
    game.InMemory = true;
    game.QuietLog = true;
    GameApp app(platform, game);
    // Written before Start so the game opens at this level; level 1 is stored as 0.
    app.Store().SetInt("CURRENT_STAGE", level - 1);
    PointerDriver pointer(app.World(), platform);
    app.Start();
    pointer.Frames(1);
    return play(app, pointer);
}
}  // namespace

LevelPlay PlayLevel(int level, const DriverOptions& options) {
    return PlayFresh(level, options, [level](GameApp& app, PointerDriver& pointer) {
        LevelPlay result = PlayShownLevel(app, pointer);
        // PlayShownLevel leaves Level at 0 when play never opens, so the number asked for is put
        // back for the report.
        result.Level = level;
        return result;
    });
}

int RunAutoplay(int count, std::ostream& out, const DriverOptions& options, int first) {
    // One game from the first level on, through each clear panel's next button as a player goes, so
    // past the last level the game's own loop rule picks what comes next.
    return PlayFresh(first, options, [&](GameApp& app, PointerDriver& pointer) {
        for (int n = 0; n < count; ++n) {
            LevelPlay play = PlayShownLevel(app, pointer);
            out << DescribePlay(play) << "\n";
            out.flush();
            if (!play.Cleared) return 1;
            // No next level is opened after the last one asked for. With a count of 3, next is
            // pressed twice.
            if (n + 1 < count && !GoToNextLevel(app, pointer)) {
                out << "the next level did not open after level " << play.Level << "\n";
                return 1;
            }
        }
        return 0;
    });
}

// Defined here because it holds a Session, which exists only inside this source file. Run stays
// null after a parse error, and Over then keeps Step from using it.
struct DriverRun::State {
    std::vector<DriverCommand> Commands;
    size_t Next = 0;
    int Status = 0;
    bool Over = false;
    std::unique_ptr<Session> Run;
};

// The game is built after the last line has parsed, so a bad script leaves a run that is already
// over with status 2.
DriverRun::DriverRun(std::istream& script, std::ostream& out, std::ostream& err, const DriverOptions& options)
    : _state(std::make_unique<State>()) {
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        DriverParseResult parsed = ParseDriverLine(line, number);
        if (!parsed.Error.empty()) {
            err << parsed.Error << "\n";
            _state->Status = 2;
            _state->Over = true;
            return;
        }
        if (parsed.Command) _state->Commands.push_back(*parsed.Command);
    }
    _state->Run = std::make_unique<Session>(out, err, options);
}

// Must stay in this file: destroying the unique_ptr needs the full definition of State.
DriverRun::~DriverRun() = default;

// A successful last command still returns true, and the following call finds the end. Two good
// commands give true, true, false; a failing one gives false at once.
bool DriverRun::Step() {
    State& s = *_state;
    if (s.Over) return false;
    if (s.Next >= s.Commands.size()) {
        s.Over = true;
        return false;
    }
    s.Status = s.Run->Run(s.Commands[s.Next++]);
    if (s.Status != 0) s.Over = true;
    return !s.Over;
}

// Reads 0 while commands are still succeeding, so it is the final result only once Step has
// returned false.
int DriverRun::Status() const {
    return _state->Status;
}

}  // namespace game
