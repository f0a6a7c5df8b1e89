// shuntling-levels: solve, generate, check and plot the game's level files.

#include "game/board/model/Board.h"
#include "game/board/model/Solver.h"
#include "tools/levels/BossBoards.h"
#include "tools/levels/Checker.h"
#include "tools/levels/Curve.h"
#include "tools/levels/Generator.h"
#include "tools/levels/Plot.h"
#include "tools/levels/Progress.h"
#include "tools/levels/PuzzleIdentity.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Command-line entry for the level tools: main picks a subcommand by its first argument and
// returns that function's result as the exit status. Each subcommand reads its arguments or files,
// hands the real work to the game and levels libraries, and reports the outcome. Status 0 means
// success, EXIT_FAULTS means that input, output or a level failed, and EXIT_USAGE means that the
// command line itself was wrong. Results go to stdout, while errors and running progress go to
// stderr, so the output can be piped on its own.
constexpr int EXIT_FAULTS = 1;
constexpr int EXIT_USAGE = 2;

// Returns the status as well as printing, so a caller can reject its arguments with a plain
// `return Usage()`.
int Usage() {
    std::cerr << "usage:\n"
                 "  shuntling-levels solve FILE\n"
                 "  shuntling-levels generate --seed S --out DIR [--threads N] [--first L] [--last L]"
                 " [--budget-scale X] [--keep DIR [--keep-bosses]]\n"
                 "  shuntling-levels search-bosses --seed S --out FILE [--threads N] [--budget-scale X]"
                 " [--fresh]\n"
                 "  shuntling-levels check DIR\n"
                 "  shuntling-levels plot DIR OUT.png\n";
    return EXIT_USAGE;
}

// Only a positive delta needs its sign added, since to_string already writes the minus: entry 3
// with delta 2 gives "3 +2", with delta -2 it gives "3 -2".
std::string FormatMove(const game::SolverMove& move) {
    return std::to_string(move.Entry) + (move.Delta > 0 ? " +" : " ") + std::to_string(move.Delta);
}

// Solves the left and right boards of one level file independently. A board that cannot be built
// or has no solution sets the failing status but does not stop the other from being tried, so one
// run reports on both.
int Solve(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << path << ": cannot read\n";
        return EXIT_FAULTS;
    }
    std::ostringstream text;
    text << file.rdbuf();
    const game::LevelParseResult parsed = game::ParseLevel(text.str());
    if (!parsed.Ok()) {
        std::cerr << path << ": " << parsed.Error << "\n";
        return EXIT_FAULTS;
    }
    int status = 0;
    game::Solver solver;
    for (const bool right : {false, true}) {
        const char* name = right ? "right board" : "left board";
        const game::BoardBuildResult built = game::Board::FromLevel(*parsed.Level, right);
        if (!built.Ok()) {
            for (const std::string& error : built.Errors) std::cerr << path << ": " << error << "\n";
            status = EXIT_FAULTS;
            continue;
        }
        // The clock covers the search alone; reading, parsing and building the board are left out
        // of the printed time.
        const auto start = std::chrono::steady_clock::now();
        const game::Solution solution = solver.Solve(*built.Built);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!solution.Solved()) {
            std::cout << name << ": no solution (" << solution.StatesVisited << " states)\n";
            status = EXIT_FAULTS;
            continue;
        }
        std::cout << name << ": " << solution.Moves << " moves (" << solution.StatesVisited << " states, "
                  << ms << " ms)\n  moves (entry data-delta):";
        for (const game::SolverMove& move : solution.Path) std::cout << "  " << FormatMove(move);
        std::cout << "\n";
    }
    return status;
}

// Loads one level for Generate's --keep, reporting the reason on stderr and returning nullopt on
// failure. Draining rdbuf into the string stream leaves the state of `file` alone, so testing it
// afterwards still tells whether the open succeeded and which of the two messages applies.
std::optional<game::LevelDataObject> ReadLevel(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    game::LevelParseResult parsed = game::ParseLevel(text.str());
    if (!file || !parsed.Ok()) {
        std::cerr << path << ": " << (file ? parsed.Error : "cannot read") << "\n";
        return std::nullopt;
    }
    // The level sits inside the optional of a local result, so it would be copied without the
    // explicit move.
    return std::move(*parsed.Level);
}

// Parses the options, prepares the output folder and the kept levels, runs the generator, then
// writes the files. Everything that can be refused early is checked before GenerateLevels, the
// long step.
int Generate(const std::vector<std::string>& args) {
    levels::GeneratorOptions options;
    std::string out;
    std::string keep;
    bool seedGiven = false;
    std::vector<std::string> pairs;
    for (const std::string& arg : args) {
        // The one flag without a value is taken out first, so the rest can be read strictly two by
        // two: `--seed 5 --keep-bosses --out d` leaves `--seed 5 --out d`.
        if (arg == "--keep-bosses") {
            options.RemakeShortBosses = false;
        } else {
            pairs.push_back(arg);
        }
    }
    // Comparing i + 1 with the size keeps the value index in range, also for an empty list, where
    // size() - 1 would wrap round. A flag left without a value is not reached here and is refused
    // by the odd-count test below. When a flag is repeated, the last value wins.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const std::string& flag = pairs[i];
        const std::string& value = pairs[i + 1];
        try {
            if (flag == "--seed") {
                options.Seed = std::stoull(value);
                seedGiven = true;
            } else if (flag == "--out") {
                out = value;
            } else if (flag == "--threads") {
                options.Threads = std::stoi(value);
            } else if (flag == "--first") {
                options.FirstLevel = std::stoi(value);
            } else if (flag == "--last") {
                options.LastLevel = std::stoi(value);
            } else if (flag == "--budget-scale") {
                options.BudgetScale = std::stod(value);
            } else if (flag == "--keep") {
                keep = value;
            } else {
                return Usage();
            }
        } catch (const std::exception&) {
            std::cerr << "bad value for " << flag << ": " << value << "\n";
            return EXIT_USAGE;
        }
    }
    if (pairs.size() % 2 != 0 || !seedGiven || out.empty()) return Usage();
    // The folder is made before the minutes of work, not found missing after them.
    std::error_code made;
    std::filesystem::create_directories(out, made);
    // The error code form reports failure without throwing, and a folder that already exists is no
    // error. The second test makes sure that the path really is a folder.
    if (made || !std::filesystem::is_directory(out)) {
        std::cerr << "cannot make the folder " << out << ": "
                  << (made ? made.message() : std::string("a file of that name is in the way")) << "\n";
        return EXIT_FAULTS;
    }
    if (!keep.empty()) {
        // The range is clamped to levels 1 to LEVEL_COUNT, and every level in it must be readable
        // from the keep folder: one failure ends the run before any generating starts.
        for (int level = std::max(1, options.FirstLevel);
             level <= std::min(options.LastLevel, levels::LEVEL_COUNT); ++level) {
            std::optional<game::LevelDataObject> data =
                ReadLevel(keep + "/Level_" + std::to_string(level) + ".json");
            if (!data) return EXIT_FAULTS;
            options.Keep.emplace(level, std::move(*data));
        }
    }
    std::mutex printing;
    // Two boards per level, over the same clamped range as above: levels 3 to 5 give (5 - 3 + 1) *
    // 2 = 6. A reversed range such as 5 to 3 gives -2, which the max below turns into 0.
    const int total =
        (std::min(options.LastLevel, levels::LEVEL_COUNT) - std::max(1, options.FirstLevel) + 1) * 2;
    // A redrawn line suits a terminal only: in a pipe or a CI log its updates pile up into one line.
    levels::Progress progress(std::max(0, total), isatty(fileno(stderr)) != 0);
    const auto start = std::chrono::steady_clock::now();
    // Called as boards are finished, possibly from several worker threads, so the lock guards both
    // the progress state and the order of output. The time is read under the lock, so the elapsed
    // times shown never run backwards. The captures are references to locals here, valid for the
    // whole GenerateLevels call.
    options.OnBoard = [&](int level, bool right, int moves) {
        std::lock_guard lock(printing);
        const double soFar = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fputs(progress.Board(level, right, moves, soFar).c_str(), stderr);
    };
    const std::vector<levels::GeneratedLevel> generated = levels::GenerateLevels(options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fputs(progress.Finish().c_str(), stderr);
    std::string error;
    if (!levels::WriteLevelFiles(out, generated, error)) {
        std::cerr << error << "\n";
        return EXIT_FAULTS;
    }
    int longest = 0;
    for (const auto& level : generated) {
        longest = std::max({longest, level.LeftMoves, level.RightMoves});
        // Kept boards still count towards the longest, which is why this skip comes after the max.
        // Without --keep nothing is listed; with it, only levels where at least one side was
        // replaced, as in "level 12 made anew: right 30".
        if (keep.empty() || (level.LeftKept && level.RightKept)) continue;
        std::printf("level %d made anew:%s%s\n", level.Level,
                    level.LeftKept ? "" : (" left " + std::to_string(level.LeftMoves)).c_str(),
                    level.RightKept ? "" : (" right " + std::to_string(level.RightMoves)).c_str());
    }
    std::printf("wrote %zu levels to %s in %.1f s; longest board %d moves\n", generated.size(), out.c_str(),
                seconds, longest);
    return 0;
}

// Writes the boss table: the seed's boss boards as generation makes them (the table's own boards of the
// seed taken where they keep the rules, unless --fresh), the other seeds' boards as the table has them.
int SearchBosses(const std::vector<std::string>& args) {
    // Same pairwise parsing as in Generate, with --fresh as the flag that takes no value.
    levels::GeneratorOptions options;
    std::string out;
    bool seedGiven = false;
    std::vector<std::string> pairs;
    for (const std::string& arg : args) {
        if (arg == "--fresh") {
            options.UseBossTable = false;
        } else {
            pairs.push_back(arg);
        }
    }
    if (pairs.size() % 2 != 0) return Usage();
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const std::string& flag = pairs[i];
        const std::string& value = pairs[i + 1];
        try {
            if (flag == "--seed") {
                options.Seed = std::stoull(value);
                seedGiven = true;
            } else if (flag == "--out") {
                out = value;
            } else if (flag == "--threads") {
                options.Threads = std::stoi(value);
            } else if (flag == "--budget-scale") {
                options.BudgetScale = std::stod(value);
            } else {
                return Usage();
            }
        } catch (const std::exception&) {
            std::cerr << "bad value for " << flag << ": " << value << "\n";
            return EXIT_USAGE;
        }
    }
    if (!seedGiven || out.empty()) return Usage();
    options.OnBoss = [](const levels::MadeBoss& boss) {
        std::fprintf(stderr, "level %d %s: %d moves, stream %d, searched in %.1f s\n", boss.Level,
                     boss.Right ? "right" : "left", boss.Moves, boss.Stream, boss.Seconds);
    };
    const auto start = std::chrono::steady_clock::now();
    const std::vector<levels::MadeBoss> made = levels::GenerateBosses(options);
    // Rows are joined in three steps: lower seeds, this seed's new boards, higher seeds. With
    // seeds 1, 2 and 3 in the table and --seed 2, the rows of 1 and 3 are carried over around the
    // new rows of 2. Both comparisons are strict, so the old rows of the given seed are replaced
    // rather than duplicated, and a table sorted by seed stays sorted.
    std::vector<levels::BossBoard> table;
    for (const levels::BossBoard& board : levels::BossBoards()) {
        if (board.Seed < options.Seed) table.push_back(board);
    }
    for (const levels::MadeBoss& boss : made)
        table.push_back({options.Seed, boss.Level, boss.Right, levels::FormatLayout(boss.Board), boss.Moves});
    for (const levels::BossBoard& board : levels::BossBoards()) {
        if (board.Seed > options.Seed) table.push_back(board);
    }
    // Opened only once the table is complete, since truncating earlier would empty an existing
    // file before there was anything to put in it.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << "// Written by `shuntling-levels search-bosses`: seed, level, right board, pieces, optimal "
            "moves.\n"
         << levels::FormatBossTable(table);
    // Closing flushes what is still buffered and marks the stream on failure, so the single test
    // after it covers opening, writing and flushing.
    file.close();
    if (!file) {
        std::cerr << "cannot write " << out << "\n";
        return EXIT_FAULTS;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("wrote %s in %.0f s\n", out.c_str(), seconds);
    return 0;
}

// Prints the table and figures to stdout and each fault to stderr; the exit status follows the
// check result, so a script can rely on it without reading the text.
int Check(const std::string& directory) {
    const auto start = std::chrono::steady_clock::now();
    const levels::CheckResult result = levels::CheckLevelDirectory(directory);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << levels::FormatTable(result) << levels::FormatFigures(result);
    for (const std::string& fault : result.Faults) std::cerr << fault << "\n";
    std::printf("%zu levels checked in %.2f s, %zu faults\n", result.Levels.size(), seconds,
                result.Faults.size());
    return result.Ok() ? 0 : EXIT_FAULTS;
}

// Runs the same directory check as Check, and draws the curve even when faults were found. The
// status can therefore be EXIT_FAULTS although the image was written.
int Plot(const std::string& directory, const std::string& out) {
    const levels::CheckResult result = levels::CheckLevelDirectory(directory);
    for (const std::string& fault : result.Faults) std::cerr << fault << "\n";
    std::string error;
    if (!levels::PlotCurve(result.Levels, out, error)) {
        std::cerr << error << "\n";
        return EXIT_FAULTS;
    }
    std::printf("wrote %s\n", out.c_str());
    return result.Ok() ? 0 : EXIT_FAULTS;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // The generator's workers hold buffers of many megabytes that come and go. Once one is freed glibc
    // raises its mmap threshold past that size and keeps later ones in its heaps after they are freed
    // (some 50 MB more at the peak of a two-thread run); a fixed threshold gives them back.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string& command = args[0];
    // Commands with fixed operands match only on the exact count, so a missing or extra operand
    // falls through to Usage. The two option-driven commands receive everything after their name
    // and judge it themselves.
    if (command == "solve" && args.size() == 2) return Solve(args[1]);
    if (command == "generate") return Generate({args.begin() + 1, args.end()});
    if (command == "search-bosses") return SearchBosses({args.begin() + 1, args.end()});
    if (command == "check" && args.size() == 2) return Check(args[1]);
    if (command == "plot" && args.size() == 3) return Plot(args[1], args[2]);
    return Usage();
}
