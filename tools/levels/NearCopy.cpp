/*
 * Turns each board into a sorted list of piece codes, then judges likeness by counting the codes
 * two lists have in common. The count is a single merge pass, so lists must come sorted, as
 * PlacesOf leaves them.
 */
#include "tools/levels/NearCopy.h"

#include "tools/levels/Curve.h"

#include "game/board/model/BoardGeometry.h"

#include <algorithm>

namespace levels {

Places PlacesOf(const Layout& layout) {
    Places places;
    places.Codes.reserve(layout.size());
    for (const PiecePlace& p : layout) {
        const game::BlockDisplayType kind =
            p.Type == game::BlockDisplayType::Player_R ? game::BlockDisplayType::Player_L : p.Type;
        // Kind, row and column pack into one number, unique only while Row stays below BOARD_ROWS,
        // Column below BOARD_COLUMNS and the result fits 16 bits.
        places.Codes.push_back(static_cast<std::uint16_t>(
            (static_cast<int>(kind) * game::BOARD_ROWS + p.Row) * game::BOARD_COLUMNS + p.Column));
    }
    std::sort(places.Codes.begin(), places.Codes.end());
    return places;
}

int SharedPlaces(const Places& a, const Places& b) {
    int shared = 0;
    auto i = a.Codes.begin();
    auto j = b.Codes.begin();
    while (i != a.Codes.end() && j != b.Codes.end()) {
        if (*i < *j) {
            ++i;
        } else if (*j < *i) {
            ++j;
        } else {
            // Both sides advance, so a repeated code pairs off once per copy: 5,5,8 against 5,8,8
            // shares 2.
            ++shared;
            ++i;
            ++j;
        }
    }
    return shared;
}

bool IsNearCopy(const Places& a, const Places& b) {
    const size_t larger = std::max(a.Codes.size(), b.Codes.size());
    // Without this, two empty boards would pass as near-copies, since 0 >= 0.
    if (larger == 0) return false;
    // Fewer shared pieces than the share asks for cannot make a near-copy: most pairs stop here.
    const size_t smaller = std::min(a.Codes.size(), b.Codes.size());
    // Whole-number arithmetic avoids rounding: at 70 percent, 6 against 9 pieces stops here (600 <
    // 630), while 7 against 10 goes on (700 >= 700).
    if (100 * smaller < static_cast<size_t>(NEAR_COPY_PERCENT) * larger) return false;
    return 100 * static_cast<size_t>(SharedPlaces(a, b)) >= static_cast<size_t>(NEAR_COPY_PERCENT) * larger;
}

std::string BoardName::Text() const {
    return std::to_string(Level) + (Right ? "R" : "L");
}

std::vector<NearCopyPair> FindNearCopies(const std::vector<BoardName>& names,
                                         const std::vector<Places>& boards) {
    std::vector<NearCopyPair> pairs;
    // Names and boards run in parallel, so names needs an entry for each board.
    for (size_t i = 0; i < boards.size(); ++i) {
        for (size_t j = i + 1; j < boards.size(); ++j) {
            if (names[i].Level == TEACH_MIRROR_LEVEL && names[j].Level == TEACH_MIRROR_LEVEL) continue;
            if (!IsNearCopy(boards[i], boards[j])) continue;
            pairs.push_back({names[i], names[j], SharedPlaces(boards[i], boards[j]),
                             static_cast<int>(std::max(boards[i].Codes.size(), boards[j].Codes.size()))});
        }
    }
    return pairs;
}

}  // namespace levels
