// libFuzzer target: the level file parser, and the board building and solving behind it, on any bytes.

#include "game/board/model/Board.h"
#include "game/board/model/LevelDataObject.h"
#include "game/board/model/Solver.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Small enough that a wide-open fuzzed board cannot stall a run.
constexpr size_t FUZZ_MAX_STATES = size_t{1} << 14;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::LevelParseResult parsed = game::ParseLevel(text);
    if (!parsed.Ok()) return 0;

    // Whatever parses must write back to text that parses to the same level.
    const game::LevelParseResult again = game::ParseLevel(game::WriteLevel(*parsed.Level));
    if (!again.Ok() || !(*again.Level == *parsed.Level)) std::abort();

    static game::Solver solver(FUZZ_MAX_STATES);
    for (const bool right : {false, true}) {
        const game::BoardBuildResult built = game::Board::FromLevel(*parsed.Level, right);
        if (!built.Ok()) continue;
        const game::Solution solution = solver.Solve(*built.Built);
        if (solution.Solved() && static_cast<int>(solution.Path.size()) != solution.Moves) std::abort();
    }
    return 0;
}
