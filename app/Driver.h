#pragma once
// Runs the real game on the headless platform from a script of commands, one a line.

#include <iosfwd>
#include <memory>
#include <string>

namespace game {

class GameApp;
class PointerDriver;

struct DriverOptions {
    std::string DataFolder;  // empty: saved data in memory
    bool Editor = false;
};

// Exit status: 0 when every line ran, 1 when an expectation failed (the state is printed), 2 for a
// bad line or a command that cannot run.
int RunDriver(std::istream& script, std::ostream& out, std::ostream& err, const DriverOptions& options);

struct LevelPlay {
    int Level = 0;
    int MovesMade = 0;
    int OptimalMoves = 0;
    bool Cleared = false;  // both pets jumped out and the clear panel opened
};

// Plays one level (number 1 ... 320) from its start in a fresh game, dragging the solver's moves
// through the pointer.
LevelPlay PlayLevel(int level, const DriverOptions& options);

// Plays levels first .. first+count-1 with the solver's moves through the pointer; one line per level.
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
