#include "tools/levels/Progress.h"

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
    const int tenths = _total > 0 ? _done * 10 / _total : 10;
    if (tenths <= _tenthsSaid) return "";
    _tenthsSaid = tenths;
    std::snprintf(text, sizeof(text), "%d/%d boards after %.1f s\n", _done, _total, seconds);
    return text;
}

std::string Progress::Finish() const {
    return _terminal && _done > 0 ? "\n" : "";
}

}  // namespace levels
