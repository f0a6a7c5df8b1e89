/*
 * Holds the table of known boss boards and turns boards into text and back. BossLayout looks for a
 * seed, level and side and passes the stored text through ParseLayout, so an entry that does not
 * parse looks the same to the caller as one that is absent. FormatLayout and FormatBossTable go
 * the other way and write the text the table is made of.
 */
#include "tools/levels/BossBoards.h"

#include "game/board/model/BoardGeometry.h"

namespace levels {

const std::vector<BossBoard>& BossBoards() {
    static const std::vector<BossBoard> boards = {
#include "tools/levels/BossBoards.inc"
    };
    return boards;
}

std::optional<Layout> BossLayout(std::uint64_t seed, int level, bool right) {
    for (const BossBoard& board : BossBoards()) {
        if (board.Seed == seed && board.Level == level && board.Right == right)
            return ParseLayout(board.Pieces);
    }
    return std::nullopt;
}

std::string FormatLayout(const Layout& layout) {
    std::string text;
    for (const PiecePlace& p : layout) {
        if (!text.empty()) text += ' ';
        // Each value gets one character, so the text is readable only for values from 0 to 9.
        text += static_cast<char>('0' + static_cast<int>(p.Type));
        text += static_cast<char>('0' + p.Column);
        text += static_cast<char>('0' + p.Row);
    }
    return text;
}

std::optional<Layout> ParseLayout(const std::string& text) {
    Layout layout;
    for (size_t i = 0; i < text.size(); i += 4) {
        // Groups start every four characters: "012 345" is read at 0 and 4, with the space at 3
        // between them.
        if (i + 3 > text.size() || (i + 3 < text.size() && text[i + 3] != ' ')) return std::nullopt;
        const int type = text[i] - '0';
        const int column = text[i + 1] - '0';
        const int row = text[i + 2] - '0';
        if (type < 0 || type > static_cast<int>(game::BlockDisplayType::Block_Obstacle) || column < 0 ||
            column >= game::BOARD_COLUMNS || row < 0 || row >= game::BOARD_ROWS) {
            return std::nullopt;
        }
        layout.push_back({static_cast<game::BlockDisplayType>(type), column, row});
    }
    // Emptiness is tested first, as front() needs an element.
    if (layout.empty() || layout.front().Type != game::BlockDisplayType::Player_L) return std::nullopt;
    return layout;
}

std::string FormatBossTable(const std::vector<BossBoard>& boards) {
    std::string out;
    for (const BossBoard& board : boards) {
        out += "    {" + std::to_string(board.Seed) + ", " + std::to_string(board.Level) + ", " +
               (board.Right ? "true" : "false") + ", \"" + board.Pieces + "\", " +
               std::to_string(board.Moves) + "},\n";
    }
    return out;
}

}  // namespace levels
