#include "tools/levels/Progress.h"

#include <algorithm>
#include <cstdio>

namespace levels {

std::string Progress::Board(int level, bool right, int moves, double seconds) {
    ++_done;
    char text[160];
    if (_terminal) {
        std::snprintf(text, sizeof(text), "\r%d/%d boards (level %d %s: %d moves)   ", _done, _total, level,
                      right ? "right" : "left", moves);
        return text;
    }
    // Boards made again (a repeat or a near-copy of one before them) come past the total: the last
    // tenth is said once.
    const int tenths = _total > 0 ? std::min(10, _done * 10 / _total) : 10;
    if (tenths <= _tenthsSaid) return "";
    _tenthsSaid = tenths;
    std::snprintf(text, sizeof(text), "%d/%d boards after %.1f s\n", _done, _total, seconds);
    return text;
}

std::string Progress::Finish() const {
    return _terminal && _done > 0 ? "\n" : "";
}

}  // namespace levels
