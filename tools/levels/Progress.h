#pragma once
// What `generate` says while it works: on a terminal one line redrawn as each board is done; into a
// pipe or a log a plain line at each tenth of the work, with the time so far.

#include <string>

namespace levels {

class Progress {
public:
    Progress(int total, bool terminal) : _total(total), _terminal(terminal) {}

    // The text to write once another board is done (empty when there is nothing to say yet).
    std::string Board(int level, bool right, int moves, double seconds);
    // The text that ends the progress: a terminal's redrawn line needs its line break.
    std::string Finish() const;

private:
    int _total;
    bool _terminal;
    int _done = 0;
    int _tenthsSaid = 0;
};

}  // namespace levels
