#pragma once
// Runs the real game on the headless platform from a script of commands, one a line.

#include <iosfwd>
#include <string>

namespace game {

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

}  // namespace game
