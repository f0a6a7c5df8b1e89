#pragma once
// Runs the real game on the headless platform from a script of commands, one a line.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

class GameApp;
class PointerDriver;
struct DriverCommand;

struct DriverOptions {
    std::string DataFolder;  // empty: saved data in memory
    bool Editor = false;
    // The screen the headless game is laid out for, in pixels, and its safe-area insets.
    eng::Vec2 Window{540, 960};
    eng::EdgeInsets SafeArea;
};

// Exit status: 0 when every line ran, 1 when an expectation failed (the state is printed), 2 for a
// bad line or a command that cannot run, EXIT_ALREADY_RUNNING (GameApp.h) when another copy of the
// game holds the data folder.
int RunDriver(std::istream& script, std::ostream& out, std::ostream& err, const DriverOptions& options);
// The commands of a script already parsed (ParseDriverLine), run on a fresh game; the same statuses.
int RunDriverCommands(const std::vector<DriverCommand>& commands, std::ostream& out, std::ostream& err,
                      const DriverOptions& options);

struct LevelPlay {
    int Level = 0;
    int MovesMade = 0;
    int OptimalMoves = 0;
    bool Cleared = false;  // both pets jumped out and the clear panel opened
};

// Plays one level (number 1 ... 320) from its start in a fresh game, dragging the solver's moves
// through the pointer.
LevelPlay PlayLevel(int level, const DriverOptions& options);

// Plays `count` levels in one game from level `first`, each with the solver's moves through the pointer
// and on to the next through the clear panel, as a player would (after the last level the game's loop
// rule picks the next); one line per level. Stops at the first level that does not clear.
int RunAutoplay(int count, std::ostream& out, const DriverOptions& options, int first = 1);

// In a running game: waits for play to open on the level shown, drags both boards' solutions and
// waits for the clear panel.
LevelPlay PlayShownLevel(GameApp& app, PointerDriver& pointer);
// From the clear panel: closes what the plug-in shows over the game (rating prompt, advert), presses
// next and waits until the next level's scene is loaded. False when that does not happen.
bool GoToNextLevel(GameApp& app, PointerDriver& pointer);
// The autoplay line of one level.
std::string DescribePlay(const LevelPlay& play);

// The same run one command at a time, for a caller that lets its event loop have a turn between
// commands (the browser's page, stepping with timers).
class DriverRun {
public:
    DriverRun(std::istream& script, std::ostream& out, std::ostream& err, const DriverOptions& options);
    ~DriverRun();
    DriverRun(const DriverRun&) = delete;
    DriverRun& operator=(const DriverRun&) = delete;
    // Runs the next command; false once the run is over, with its exit status in Status().
    bool Step();
    int Status() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace game
