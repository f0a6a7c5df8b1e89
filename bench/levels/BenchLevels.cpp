// Benchmarks of the level tools: solving the committed levels, the hardest board, a generation run.

#include "game/board/model/Board.h"
#include "game/board/model/Solver.h"
#include "tools/levels/Curve.h"
#include "tools/levels/Generator.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<game::Board> LoadCommittedBoards() {
    std::vector<game::Board> boards;
    for (int level = 1; level <= levels::LEVEL_COUNT; ++level) {
        std::ifstream file(std::string(SHUNTLING_DATA_DIR) + "/Level_" + std::to_string(level) + ".json");
        std::ostringstream text;
        text << file.rdbuf();
        const game::LevelParseResult parsed = game::ParseLevel(text.str());
        if (!parsed.Ok()) continue;
        for (const bool right : {false, true}) {
            game::BoardBuildResult built = game::Board::FromLevel(*parsed.Level, right);
            if (built.Ok()) boards.push_back(std::move(*built.Built));
        }
    }
    return boards;
}

const std::vector<game::Board>& CommittedBoards() {
    static const std::vector<game::Board> boards = LoadCommittedBoards();
    return boards;
}

// All 640 boards of Data/, one solver on one core.
void BM_SolveAllCommittedBoards(benchmark::State& state) {
    const auto& boards = CommittedBoards();
    game::Solver solver;
    size_t states = 0;
    for (auto _ : state) {
        for (const game::Board& board : boards) {
            const game::Solution solution = solver.Solve(board);
            states += solution.StatesVisited;
            benchmark::DoNotOptimize(solution.Moves);
        }
    }
    state.counters["boards"] = static_cast<double>(boards.size());
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveAllCommittedBoards)->Unit(benchmark::kMillisecond);

// Every committed board's whole component with all its distances, one solver on one core: the
// exploration a generation run spends nearly all its time in, on components of 10 to 10^5 states.
void BM_ExploreAllCommittedBoards(benchmark::State& state) {
    const auto& boards = CommittedBoards();
    game::Solver solver(size_t{1} << 20);
    game::Component component;
    size_t states = 0;
    for (auto _ : state) {
        for (const game::Board& board : boards) {
            solver.Explore(board, board.StartState(), component);
            states += component.Keys.size();
            benchmark::DoNotOptimize(component.MaxDistance);
        }
    }
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExploreAllCommittedBoards)->Unit(benchmark::kMillisecond);

// Both boards of level 1 (one move each): the cost of a solve that finds its goal at once.
void BM_SolveLevelOneBoards(benchmark::State& state) {
    const auto& boards = CommittedBoards();
    game::Solver solver;
    for (auto _ : state) {
        for (size_t i = 0; i < 2; ++i) {
            const game::Solution solution = solver.Solve(boards[i]);
            benchmark::DoNotOptimize(solution.Moves);
        }
    }
}
BENCHMARK(BM_SolveLevelOneBoards)->Unit(benchmark::kNanosecond);

// The board with the longest optimal solution, and the one whose search visits the most states.
void BM_SolveHardestBoard(benchmark::State& state) {
    const auto& boards = CommittedBoards();
    game::Solver solver;
    size_t hardest = 0;
    size_t widest = 0;
    int bestMoves = -1;
    size_t bestStates = 0;
    for (size_t i = 0; i < boards.size(); ++i) {
        const game::Solution solution = solver.Solve(boards[i]);
        if (solution.Moves > bestMoves) {
            bestMoves = solution.Moves;
            hardest = i;
        }
        if (solution.StatesVisited > bestStates) {
            bestStates = solution.StatesVisited;
            widest = i;
        }
    }
    const game::Board& board = boards[state.range(0) == 0 ? hardest : widest];
    int moves = 0;
    size_t visited = 0;
    for (auto _ : state) {
        const game::Solution solution = solver.Solve(board);
        moves = solution.Moves;
        visited = solution.StatesVisited;
        benchmark::DoNotOptimize(moves);
    }
    state.SetLabel(state.range(0) == 0 ? "most moves" : "most states");
    state.counters["moves"] = moves;
    state.counters["states"] = static_cast<double>(visited);
}
BENCHMARK(BM_SolveHardestBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Levels first..last of the committed seed's set on one thread, at a share of the budget.
void Generate(benchmark::State& state, int first, int last, double budgetScale = 1.0) {
    levels::GeneratorOptions options;
    options.Seed = levels::COMMITTED_SEED;
    options.FirstLevel = first;
    options.LastLevel = last;
    options.Threads = 1;
    options.BudgetScale = budgetScale;
    for (auto _ : state) {
        const auto generated = levels::GenerateLevels(options);
        benchmark::DoNotOptimize(generated.size());
    }
}

// A short generation run (levels 150..153 at a tenth of the budget). The full set is
// `shuntling-levels generate --seed 1 --out Data`, which prints its own time.
void BM_GenerateFewLevels(benchmark::State& state) {
    Generate(state, 150, 153, 0.1);
}
BENCHMARK(BM_GenerateFewLevels)->Unit(benchmark::kSecond)->Iterations(1);

// A slice of the loop at its full budget: levels 193..196, seven boards of 21..25 moves and level 196's
// left board, a spike of 38, among 10..12 pieces: the kind of board most of the set's time goes to. The whole
// set is measured by hand: `taskset -c 0,1 /usr/bin/time -v shuntling-levels generate --seed 1 --out DIR`.
void BM_GenerateLoopSlice(benchmark::State& state) {
    Generate(state, 193, 196);
}
BENCHMARK(BM_GenerateLoopSlice)->Unit(benchmark::kSecond)->Iterations(1);

// The slowest level of the set: level 317, whose left board's search spends its whole budget short of
// its target and comes back to the same components again and again, the case the generator's store of
// known components is for (a few of the loop's boards take most of a run).
void BM_GenerateSlowLevel(benchmark::State& state) {
    Generate(state, 317, 317);
}
BENCHMARK(BM_GenerateSlowLevel)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
