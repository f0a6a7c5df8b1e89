// shuntling-levels: solve, generate, check and plot the game's level files.

#include "game/board/model/Board.h"
#include "game/board/model/Solver.h"
#include "tools/levels/Checker.h"
#include "tools/levels/Curve.h"
#include "tools/levels/Generator.h"
#include "tools/levels/Plot.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int EXIT_FAULTS = 1;
constexpr int EXIT_USAGE = 2;

int Usage() {
    std::cerr << "usage:\n"
                 "  shuntling-levels solve FILE\n"
                 "  shuntling-levels generate --seed S --out DIR [--threads N] [--first L] [--last L]"
                 " [--budget-scale X] [--keep DIR [--keep-bosses]]\n"
                 "  shuntling-levels check DIR\n"
                 "  shuntling-levels plot DIR OUT.png\n";
    return EXIT_USAGE;
}

std::string FormatMove(const game::SolverMove& move) {
    return std::to_string(move.Entry) + (move.Delta > 0 ? " +" : " ") + std::to_string(move.Delta);
}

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

int Generate(const std::vector<std::string>& args) {
    levels::GeneratorOptions options;
    std::string out;
    std::string keep;
    bool seedGiven = false;
    std::vector<std::string> pairs;
    for (const std::string& arg : args) {
        if (arg == "--keep-bosses") {
            options.RemakeShortBosses = false;
        } else {
            pairs.push_back(arg);
        }
    }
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
    if (!keep.empty()) {
        for (int level = std::max(1, options.FirstLevel);
             level <= std::min(options.LastLevel, levels::LEVEL_COUNT); ++level) {
            const std::string path = keep + "/Level_" + std::to_string(level) + ".json";
            std::ifstream file(path, std::ios::binary);
            std::ostringstream text;
            text << file.rdbuf();
            const game::LevelParseResult parsed = game::ParseLevel(text.str());
            if (!file || !parsed.Ok()) {
                std::cerr << path << ": " << (file ? parsed.Error : "cannot read") << "\n";
                return EXIT_FAULTS;
            }
            options.Keep.emplace(level, *parsed.Level);
        }
    }
    std::mutex printing;
    int done = 0;
    const int total =
        (std::min(options.LastLevel, levels::LEVEL_COUNT) - std::max(1, options.FirstLevel) + 1) * 2;
    options.OnBoard = [&](int level, bool right, int moves) {
        std::lock_guard lock(printing);
        ++done;
        std::fprintf(stderr, "\r%d/%d boards (level %d %s: %d moves)   ", done, total, level,
                     right ? "right" : "left", moves);
    };
    const auto start = std::chrono::steady_clock::now();
    const std::vector<levels::GeneratedLevel> generated = levels::GenerateLevels(options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "\n");
    std::string error;
    if (!levels::WriteLevelFiles(out, generated, error)) {
        std::cerr << error << "\n";
        return EXIT_FAULTS;
    }
    int longest = 0;
    for (const auto& level : generated) {
        longest = std::max({longest, level.LeftMoves, level.RightMoves});
        if (keep.empty() || (level.LeftKept && level.RightKept)) continue;
        std::printf("level %d made anew:%s%s\n", level.Level,
                    level.LeftKept ? "" : (" left " + std::to_string(level.LeftMoves)).c_str(),
                    level.RightKept ? "" : (" right " + std::to_string(level.RightMoves)).c_str());
    }
    std::printf("wrote %zu levels to %s in %.1f s; longest board %d moves\n", generated.size(), out.c_str(),
                seconds, longest);
    return 0;
}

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
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string& command = args[0];
    if (command == "solve" && args.size() == 2) return Solve(args[1]);
    if (command == "generate") return Generate({args.begin() + 1, args.end()});
    if (command == "check" && args.size() == 2) return Check(args[1]);
    if (command == "plot" && args.size() == 3) return Plot(args[1], args[2]);
    return Usage();
}
