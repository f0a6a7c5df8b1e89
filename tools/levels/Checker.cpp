/*
 * Checks a folder of level files and collects its findings as readable faults instead of stopping
 * at the first. CheckLevelText parses and solves one file into a LevelReport and marks it Sound if
 * it added no fault. CheckLevelDirectory does so for each level, then compares the reports with
 * each other, with the bars for loop and boss levels, and with par.json. These later checks rely
 * on the solved move counts, so they leave out reports that are not Sound. The format functions
 * turn the same reports into text for people.
 */
#include "tools/levels/Checker.h"

#include "tools/levels/Curve.h"
#include "tools/levels/Generator.h"
#include "tools/levels/NearCopy.h"
#include "tools/levels/PuzzleIdentity.h"

#include "game/board/model/LevelRules.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace levels {

namespace {

// False means the file could not be opened, and text is then left as it was. Binary mode keeps the
// byte count true for the size check.
bool ReadFile(const std::filesystem::path& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream buffer;
    buffer << file.rdbuf();
    text = buffer.str();
    return true;
}

std::string LevelFileName(int level) {
    return "Level_" + std::to_string(level) + ".json";
}

// Fills in the report of one side and adds at most one fault. Moves and Solution are set only for
// a board that is solvable and not solved from the start.
void SolveBoard(const std::string& fileName, const game::LevelDataObject& level, bool right,
                const std::optional<game::Board>& built, game::Solver& solver, BoardReport& report,
                std::vector<std::string>& faults) {
    const char* name = right ? "right board" : "left board";
    for (size_t i = 0; i < level.Side.size(); ++i) {
        // Any Side other than 0 counts as right, as in the game. The count comes before the early
        // return below, so a board that could not be built still shows its pieces.
        if ((level.Side[i] != 0) == right) ++report.Pieces;
    }
    if (!built) return;  // its faults are reported already
    const game::Solution solution = solver.Solve(*built);
    switch (solution.Status) {
        case game::SolveStatus::Solved:
            // Zero moves would be a level that is won before the player touches it.
            if (solution.Moves == 0) {
                faults.push_back(fileName + ": " + name + " is solved already");
                return;
            }
            report.Moves = solution.Moves;
            report.Solution = solution.Path;
            return;
        case game::SolveStatus::NoSolution:
            faults.push_back(fileName + ": " + name + " has no solution");
            return;
        case game::SolveStatus::TooLarge:
        case game::SolveStatus::Stopped:
            faults.push_back(fileName + ": " + name + " is too large to solve");
            return;
        case game::SolveStatus::Invalid:
            // Leaves the switch for the fault at the end, which a status outside the listed cases
            // would reach too.
            break;
    }
    faults.push_back(fileName + ": " + name + " is not a valid position");
}

}  // namespace

// Two boards are the same puzzle if one can be reached from the other by moves, so boards that
// look different can still match. Identity is taken from the whole set of reachable positions
// rather than from the starting layout.
void CheckPuzzlesDiffer(const std::vector<LevelReport>& levels, std::vector<std::string>& faults) {
    game::Solver solver;
    game::Component component;
    // emplace keeps the first board under each id. If three boards share a puzzle, the second and
    // the third are both reported against the first.
    std::map<PuzzleId, std::pair<int, std::string>> seen;  // first board of each puzzle: level, name
    for (const LevelReport& report : levels) {
        if (!report.Sound) continue;
        for (const bool right : {false, true}) {
            const std::string name = report.File + (right ? " right board" : " left board");
            const game::BoardBuildResult built = game::Board::FromLevel(report.Data, right);
            if (!built.Ok()) continue;
            const std::optional<PuzzleId> id = IdentifyPuzzle(solver, *built.Built, component);
            if (!id) {
                // Without an id the board can be neither matched nor stored, so this is a fault of
                // its own and not a silent pass.
                faults.push_back(name + ": too many positions to tell its puzzle apart");
                continue;
            }
            const auto [it, fresh] = seen.emplace(*id, std::pair{report.Level, name});
            // The mirror lesson's right board is its left one on purpose.
            if (fresh || (report.Level == TEACH_MIRROR_LEVEL && it->second.first == TEACH_MIRROR_LEVEL))
                continue;
            // component still holds the positions of the board just identified, as it is filled
            // anew for each one.
            faults.push_back(name + " is the same puzzle as " + it->second.second + " from another start (" +
                             std::to_string(component.Keys.size()) + " positions)");
        }
    }
}

// Two separate demands on the levels from LOOP_START_LEVEL on: a minimum for each single board and
// a median over all of them. Boards under the minimum still count towards the median.
void CheckLoopBar(const std::vector<LevelReport>& levels, std::vector<std::string>& faults) {
    std::vector<int> loop;
    for (const LevelReport& report : levels) {
        if (!report.Sound || report.Level < LOOP_START_LEVEL) continue;
        for (const auto& [board, name] :
             {std::pair{&report.Left, "left"}, std::pair{&report.Right, "right"}}) {
            if (board->Moves < LOOP_MIN_MOVES) {
                faults.push_back(report.File + ": " + name + " board needs " + std::to_string(board->Moves) +
                                 " moves; levels from " + std::to_string(LOOP_START_LEVEL) +
                                 " on need at least " + std::to_string(LOOP_MIN_MOVES));
            }
        }
        loop.push_back(report.Left.Moves);
        loop.push_back(report.Right.Moves);
    }
    // Without a sound loop level there is no median to take, and the indexing below needs at least
    // one entry.
    if (loop.empty()) return;
    std::sort(loop.begin(), loop.end());
    const size_t middle = loop.size() / 2;
    // With an even count the two middle values are averaged: 20, 30, 35, 40 gives (30 + 35) / 2.0
    // = 32.5. Dividing by 2.0 keeps the half.
    const double median = loop.size() % 2 ? loop[middle] : (loop[middle - 1] + loop[middle]) / 2.0;
    if (median < LOOP_MEDIAN_MOVES) {
        char text[160];
        std::snprintf(text, sizeof(text),
                      "the loop's boards need %.1f moves at the median; at least %d is asked", median,
                      LOOP_MEDIAN_MOVES);
        faults.push_back(text);
    }
}

namespace {

// Three parallel lists: index i is the same board in each. Names and Boards go to the near-copy
// search, and Files serves the messages.
struct SetBoards {
    std::vector<BoardName> Names;
    std::vector<Places> Boards;
    std::vector<std::string> Files;
};

// Adds two entries per sound level, left before right. The three pushes have to stay together, or
// names and boards would drift apart.
SetBoards BoardsOf(const std::vector<LevelReport>& levels) {
    SetBoards set;
    for (const LevelReport& report : levels) {
        if (!report.Sound) continue;
        for (const bool right : {false, true}) {
            set.Names.push_back({report.Level, right});
            set.Boards.push_back(PlacesOf(LayoutOfBoard(report.Data, right)));
            set.Files.push_back(report.File + (right ? " right board" : " left board"));
        }
    }
    return set;
}

// Turns the name that the near-copy search returns back into a file and side. A name the set does
// not hold falls back to its own short text.
std::string BoardText(const SetBoards& set, const BoardName& name) {
    for (size_t i = 0; i < set.Names.size(); ++i) {
        if (set.Names[i].Level == name.Level && set.Names[i].Right == name.Right) return set.Files[i];
    }
    return name.Text();
}

// Boss levels are left out because they have a bar of their own and would hide a lack of hard
// boards among the ordinary ones.
int LoopSpikes(const std::vector<LevelReport>& levels) {
    int spikes = 0;
    for (const LevelReport& report : levels) {
        if (!report.Sound || report.Level < LOOP_START_LEVEL || IsBossLevel(report.Level)) continue;
        // Each comparison adds 0 or 1, so a level with both boards at the mark counts twice.
        spikes += (report.Left.Moves >= LOOP_SPIKE_MOVES) + (report.Right.Moves >= LOOP_SPIKE_MOVES);
    }
    return spikes;
}

}  // namespace

// The search names the pair in order, and the fault is laid at the second board with the first as
// its model.
void CheckNearCopies(const std::vector<LevelReport>& levels, std::vector<std::string>& faults) {
    const SetBoards set = BoardsOf(levels);
    for (const NearCopyPair& pair : FindNearCopies(set.Names, set.Boards)) {
        faults.push_back(BoardText(set, pair.Second) + " is a near-copy of " + BoardText(set, pair.First) +
                         " (" + pair.Second.Text() + " and " + pair.First.Text() +
                         "): " + std::to_string(pair.Shared) + " of " + std::to_string(pair.Larger) +
                         " pieces in the same places; below " + std::to_string(NEAR_COPY_PERCENT) +
                         " % is asked");
    }
}

void CheckLoopSpikes(const std::vector<LevelReport>& levels, std::vector<std::string>& faults) {
    bool loop = false;
    // A set with no loop level is not asked for spikes. With one present, a count of zero is a
    // fault.
    for (const LevelReport& report : levels) loop = loop || report.Level >= LOOP_START_LEVEL;
    if (!loop) return;
    const int spikes = LoopSpikes(levels);
    if (spikes >= LOOP_SPIKE_COUNT) return;
    faults.push_back("the loop has " + std::to_string(spikes) + " boards of " +
                     std::to_string(LOOP_SPIKE_MOVES) + " moves or more outside the boss levels; at least " +
                     std::to_string(LOOP_SPIKE_COUNT) + " are asked");
}

void CheckBossBar(const std::vector<LevelReport>& levels, std::vector<std::string>& faults) {
    for (const LevelReport& report : levels) {
        if (!report.Sound || !IsBossLevel(report.Level)) continue;
        const int left = report.Left.Moves;
        const int right = report.Right.Moves;
        // Either side may be the harder one: the smaller count has to reach BOSS_MIN_MOVES and the
        // larger one BOSS_TOP_MOVES.
        if (std::min(left, right) >= BOSS_MIN_MOVES && std::max(left, right) >= BOSS_TOP_MOVES) continue;
        faults.push_back(report.File + ": boss level " + std::to_string(report.Level) + " has boards of " +
                         std::to_string(left) + " (left) and " + std::to_string(right) +
                         " (right) moves; a boss needs both at " + std::to_string(BOSS_MIN_MOVES) +
                         " or more and one at " + std::to_string(BOSS_TOP_MOVES) + " or more");
    }
}

// Returns a report in any case. After an early return it holds only what was known by then and is
// not marked Sound. The level number is not set here, as only the caller knows it.
LevelReport CheckLevelText(const std::string& fileName, std::string_view text, game::Solver& solver,
                           std::vector<std::string>& faults) {
    LevelReport report;
    report.File = fileName;
    // The list is shared with the files checked before, so this file's faults are found by
    // comparing counts and not by asking whether the list is empty.
    const size_t before = faults.size();
    // The size is judged before parsing, so an oversized text is never parsed.
    if (std::optional<std::string> fault = game::LevelSizeFault(text.size())) {
        faults.push_back(fileName + ": " + *fault);
        return report;
    }
    game::LevelParseResult parsed = game::ParseLevel(text);
    if (!parsed.Ok()) {
        faults.push_back(fileName + ": " + parsed.Error);
        return report;
    }
    report.Data = std::move(*parsed.Level);
    // Refers to the data inside report, since parsed has just been moved from.
    const game::LevelDataObject& level = report.Data;
    // The files themselves say 0 or 1, although the game takes any other value for the right board.
    bool sidesOk = true;
    for (size_t i = 0; i < level.EntryCount(); ++i) {
        if (level.Side[i] != 0 && level.Side[i] != 1) {
            faults.push_back(fileName + ": entry " + std::to_string(i) + ": Side is " +
                             std::to_string(level.Side[i]) + "; level files use 0 (left) or 1 (right)");
            sidesOk = false;
        }
    }
    // The same rules the game loads levels by.
    const game::LevelShape shape = game::CheckLevelShape(level);
    for (const std::string& fault : shape.Faults) faults.push_back(fileName + ": " + fault);
    // One board that builds is enough to go on: it gets solved, and the other side still has its
    // pieces counted.
    if (!sidesOk || (!shape.Left && !shape.Right)) return report;
    SolveBoard(fileName, level, false, shape.Left, solver, report.Left, faults);
    SolveBoard(fileName, level, true, shape.Right, solver, report.Right, faults);
    // Settled before the checks across the whole set run, so a fault found there does not change
    // it.
    report.Sound = faults.size() == before;
    return report;
}

// Works in the order of strays, single levels, the set as a whole and par.json. The checks of the
// set need every report finished, and only a missing folder or an unusable par.json ends the run
// early.
CheckResult CheckLevelDirectory(const std::string& directory) {
    CheckResult result;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) {
        result.Faults.push_back(directory + ": not a folder");
        return result;
    }

    // Anything that looks like a level file but is not one of Level_1 .. Level_320 is a stray.
    std::vector<std::string> names;
    // With ec a folder that cannot be opened lists as empty instead of throwing, and its levels
    // are then reported as missing below.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, ec)) {
        names.push_back(entry.path().filename().string());
    }
    // The order of a directory listing is not defined, so sorting keeps the faults in the same
    // order from run to run.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string prefix = "Level_";
        const std::string suffix = ".json";
        // The length is compared first so that the subtraction for number cannot wrap.
        // "Level_12.json" has 13 characters, less 6 and 5 leaves the two of "12".
        if (name.size() < prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        // A leading zero is refused because LevelFileName never writes one: "Level_007.json" would
        // not be read as level 7. Three digits at most also keep stoi within range.
        bool known = !number.empty() && number.size() <= 3 && number[0] != '0' &&
                     std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (known) known = std::stoi(number) <= LEVEL_COUNT;
        if (!known) result.Faults.push_back(name + ": not a level of 1.." + std::to_string(LEVEL_COUNT));
    }

    game::Solver solver;
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        const std::string name = LevelFileName(level);
        std::string text;
        if (!ReadFile(fs::path(directory) / name, text)) {
            result.Faults.push_back(name + ": missing");
            // No report is added for a missing file, so a position in Levels need not be the level
            // number less one. Use Level instead.
            continue;
        }
        LevelReport report = CheckLevelText(name, text, solver, result.Faults);
        // Set before the report is stored, as the checks on the loop, the bosses and the mirror
        // lesson all go by it.
        report.Level = level;
        result.Levels.push_back(std::move(report));
    }

    // The curve's promises and the variety of the set.
    std::map<std::string, std::string> seenLevels;
    for (const LevelReport& report : result.Levels) {
        if (!report.Sound) continue;
        const Layout left = LayoutOfBoard(report.Data, false);
        const Layout right = LayoutOfBoard(report.Data, true);
        const std::string leftKey = CanonicalKey(left);
        const std::string rightKey = CanonicalKey(right);
        // The mirror lesson repeats its board on purpose. For other levels a plain copy is tested
        // first, so a symmetrical board used twice is reported once, as a copy.
        if (report.Level != TEACH_MIRROR_LEVEL) {
            if (rightKey == leftKey) {
                result.Faults.push_back(report.File + ": the right board is a plain copy of the left one");
            } else if (rightKey == CanonicalKey(MirrorLayout(left))) {
                result.Faults.push_back(report.File + ": the right board is a plain mirror of the left one");
            }
        }
        // The key keeps left and right apart, so the same two boards with their sides swapped do
        // not count as the same level here.
        const auto [it, fresh] = seenLevels.emplace(leftKey + "|" + rightKey, report.File);
        if (!fresh) result.Faults.push_back(report.File + ": the same level as " + it->second);
    }

    CheckPuzzlesDiffer(result.Levels, result.Faults);
    CheckLoopBar(result.Levels, result.Faults);
    CheckBossBar(result.Levels, result.Faults);
    CheckNearCopies(result.Levels, result.Faults);
    CheckLoopSpikes(result.Levels, result.Faults);

    std::string parText;
    if (!ReadFile(fs::path(directory) / "par.json", parText)) {
        result.Faults.push_back("par.json: missing");
        return result;
    }
    // The false turns exceptions off: broken text comes back as a discarded value, which has to be
    // tested before anything else.
    const nlohmann::json par = nlohmann::json::parse(parText, nullptr, false);
    if (par.is_discarded() || !par.is_object() || !par.contains("levels") || !par["levels"].is_array()) {
        result.Faults.push_back("par.json: not an object with a \"levels\" array");
        return result;
    }
    const nlohmann::json& list = par["levels"];
    // A wrong length is reported but does not end the check. The entries that exist are still
    // compared.
    if (list.size() != static_cast<size_t>(LEVEL_COUNT)) {
        result.Faults.push_back("par.json: " + std::to_string(list.size()) + " levels listed, not " +
                                std::to_string(LEVEL_COUNT));
    }
    for (const LevelReport& report : result.Levels) {
        // The second test keeps the index below inside a list that is too short.
        if (!report.Sound || static_cast<size_t>(report.Level) > list.size()) continue;
        const nlohmann::json& entry = list[static_cast<size_t>(report.Level - 1)];
        // The order matters: the shape and the number types are tested before get<int>, which
        // throws on a value that is no number. Level 1 is entry 0 and holds [left, right].
        const bool matches = entry.is_array() && entry.size() == 2 && entry[0].is_number_integer() &&
                             entry[1].is_number_integer() && entry[0].get<int>() == report.Left.Moves &&
                             entry[1].get<int>() == report.Right.Moves;
        if (!matches) {
            result.Faults.push_back("par.json: level " + std::to_string(report.Level) + " lists " +
                                    entry.dump() + ", the boards need [" + std::to_string(report.Left.Moves) +
                                    ", " + std::to_string(report.Right.Moves) + "]");
        }
    }
    return result;
}

// Lists each report that was made, sound or not, so a faulty level still has its row.
std::string FormatTable(const CheckResult& result) {
    std::string out = "level  left  right  pieces\n";
    char line[96];
    for (const LevelReport& report : result.Levels) {
        std::snprintf(line, sizeof(line), "%5d  %4d  %5d  %d+%d\n", report.Level, report.Left.Moves,
                      report.Right.Moves, report.Left.Pieces, report.Right.Pieces);
        out += line;
    }
    return out;
}

// Works the figures out from the reports again instead of reading the faults, so they are there
// for a set that passes as well. Only sound levels count.
std::string FormatFigures(const CheckResult& result) {
    std::vector<int> loop;
    std::vector<int> all;
    std::string bosses;
    for (const LevelReport& report : result.Levels) {
        if (!report.Sound) continue;
        all.push_back(report.Left.Moves);
        all.push_back(report.Right.Moves);
        if (report.Level >= LOOP_START_LEVEL) {
            loop.push_back(report.Left.Moves);
            loop.push_back(report.Right.Moves);
        }
        if (IsBossLevel(report.Level)) {
            // Appended piece by piece: GCC 12 at -O3 reports a false overlap (-Wrestrict) on " " + a string.
            bosses += ' ';
            bosses += std::to_string(report.Level);
            bosses += ": ";
            bosses += std::to_string(report.Left.Moves);
            bosses += '/';
            bosses += std::to_string(report.Right.Moves);
        }
    }
    // Also guards all.back() further down.
    if (all.empty()) return "";
    std::sort(loop.begin(), loop.end());
    std::sort(all.begin(), all.end());
    char line[160];
    std::string out;
    if (!loop.empty()) {
        const size_t middle = loop.size() / 2;
        const double median = loop.size() % 2 ? loop[middle] : (loop[middle - 1] + loop[middle]) / 2.0;
        std::snprintf(line, sizeof(line), "loop %d..%d: shortest board %d moves, median %.1f\n",
                      LOOP_START_LEVEL, LEVEL_COUNT, loop.front(), median);
        out += line;
    }
    // Needs the sorted list. lower_bound finds the first board at or above the mark, and the rest
    // follow it: with 12, 40, 40, 55, atLeast(40) is 3 and atLeast(50) is 1.
    const auto atLeast = [&all](int moves) {
        return static_cast<long>(all.end() - std::lower_bound(all.begin(), all.end(), moves));
    };
    std::snprintf(line, sizeof(line), "boards of 40 moves or more: %ld, of 50 or more: %ld; longest %d\n",
                  atLeast(40), atLeast(50), all.back());
    out += line;
    if (!bosses.empty()) out += "boss levels (left/right):" + bosses + "\n";
    const SetBoards set = BoardsOf(result.Levels);
    std::snprintf(line, sizeof(line), "spikes (loop boards of %d moves or more outside the bosses): %d\n",
                  LOOP_SPIKE_MOVES, LoopSpikes(result.Levels));
    out += line;
    // The same search on the same boards as in CheckNearCopies, so this number equals the
    // near-copy faults reported there.
    std::snprintf(line, sizeof(line),
                  "near-copy pairs (%d %% or more of the pieces in the same places): %zu\n",
                  NEAR_COPY_PERCENT, FindNearCopies(set.Names, set.Boards).size());
    out += line;
    return out;
}

}  // namespace levels
