// Benchmarks of the par and hint features: the hint's solve on the hardest board of the level set (goal:
// well under 20 ms), a hint pressed in the running game, and a level build with its par (goal: under
// 1 ms), next to the par list's one-time read, and a level file's load with its solvability check.

#include <benchmark/benchmark.h>

#include <optional>
#include <utility>
#include <vector>

#include "app/GameApp.h"
#include "app/PointerDriver.h"
#include "bench/support/RunningGame.h"
#include "engine/assets/Assets.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/board/GameController.h"
#include "game/board/HintFinder.h"
#include "game/board/HintMarker.h"
#include "game/board/LevelLoader.h"
#include "game/board/model/Board.h"
#include "game/board/model/Solver.h"
#include "game/progress/ParTable.h"
#include "scenes/GameScene.h"

namespace game {
namespace {

struct HardBoard {
    int Level = 0;
    bool Right = false;
    LevelDataObject Data;
    size_t StartStates = 0;  // states the search from the start visits
    int StartMoves = 0;
};

// The board of the set whose search from its start visits the most states (widest), or the one with
// the longest optimal solution (longest).
const HardBoard& Hardest(bool longest = false) {
    static const std::pair<HardBoard, HardBoard> hardest = [] {
        HardBoard widest, longestBoard;
        Solver solver;
        for (int level = 1; level <= GameController::LEVEL_COUNT; ++level) {
            eng::AssetText text = eng::Assets::LoadText(GameController::LevelPath(level - 1));
            if (!text.Ok()) continue;
            LevelParseResult parsed = ParseLevel(*text.Text);
            if (!parsed.Ok()) continue;
            for (bool right : {false, true}) {
                BoardBuildResult board = Board::FromLevel(*parsed.Level, right);
                if (!board.Ok()) continue;
                Solution solution = solver.Solve(*board.Built);
                HardBoard candidate{level, right, *parsed.Level, solution.StatesVisited, solution.Moves};
                if (candidate.StartStates > widest.StartStates) widest = candidate;
                if (candidate.StartMoves > longestBoard.StartMoves) longestBoard = candidate;
            }
        }
        return std::make_pair(widest, longestBoard);
    }();
    return longest ? hardest.second : hardest.first;
}

// Data positions of every entry with one board's pieces placed at a state.
std::vector<glm::vec3> PositionsAt(const Board& board, const LevelDataObject& level,
                                   const BoardState& state) {
    std::vector<glm::vec3> positions = level.Position;
    for (size_t i = 0; i < board.Pieces().size(); ++i)
        positions[static_cast<size_t>(board.Pieces()[i].Entry)] = board.CentreOf(i, state[i]);
    return positions;
}

// What a hint press costs on the hardest boards: positions to a state, then the optimal solve. First arg:
// the widest search (0) or the longest solution (1); second: from the level's start (0) or from the
// position of that board farthest from its goal (1).
void BM_HintSolveHardestBoard(benchmark::State& state) {
    const HardBoard& hard = Hardest(state.range(0) == 1);
    const Board board = *Board::FromLevel(hard.Data, hard.Right).Built;
    BoardState from = board.StartState();
    if (state.range(1) == 1) {
        Solver explorer;
        Component component;
        explorer.Explore(board, from, component);
        size_t far = 0;
        for (size_t i = 0; i < component.Keys.size(); ++i)
            if (component.Distances[i] > component.Distances[far]) far = i;
        from = Solver::UnpackState(board, component.Keys[far]);
    }
    const std::vector<glm::vec3> positions = PositionsAt(board, hard.Data, from);
    Solver solver;
    Solution solution;
    for (auto _ : state) {
        std::optional<BoardState> read = board.StateFromPositions(positions);
        solution = solver.Solve(board, *read);
        benchmark::DoNotOptimize(solution.Moves);
    }
    state.SetLabel("level " + std::to_string(hard.Level) + (hard.Right ? " right" : " left") +
                   (state.range(1) == 1 ? ", farthest position" : ", start"));
    state.counters["moves"] = solution.Moves;
    state.counters["states"] = static_cast<double>(solution.StatesVisited);
}
BENCHMARK(BM_HintSolveHardestBoard)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// Both boards of the hardest level solved and the hint picked, as the finder does on a press.
void BM_HintFindHardestLevel(benchmark::State& state) {
    const HardBoard& hard = Hardest();
    HintFinder finder;
    finder.SetLevel(hard.Data);
    BoardSnapshot snapshot;
    snapshot.Positions = hard.Data.Position;
    std::optional<HintMove> hint;
    for (auto _ : state) {
        hint = finder.Find(snapshot);
        benchmark::DoNotOptimize(hint);
    }
    state.SetLabel("level " + std::to_string(hard.Level));
    state.counters["moves_left"] = hint ? hint->MovesLeft : -1;
}
BENCHMARK(BM_HintFindHardestLevel)->Unit(benchmark::kMillisecond);

// The level position whose hint search is the widest found: every board's component sampled (its
// start, its farthest position and evenly spread positions), each board's widest search kept, and the
// level whose two widest searches add up to the most states taken with both boards placed there.
struct WorstPosition {
    int Level = 0;
    LevelDataObject Data;
    std::vector<glm::vec3> Positions;
    size_t States = 0;
};

const WorstPosition& WorstHintPosition() {
    static const WorstPosition worst = [] {
        constexpr size_t SAMPLES = 48;
        WorstPosition best;
        Solver solver;
        Component component;
        for (int level = 1; level <= GameController::LEVEL_COUNT; ++level) {
            eng::AssetText text = eng::Assets::LoadText(GameController::LevelPath(level - 1));
            if (!text.Ok()) continue;
            LevelParseResult parsed = ParseLevel(*text.Text);
            if (!parsed.Ok()) continue;
            std::vector<glm::vec3> positions = parsed.Level->Position;
            size_t states = 0;
            for (bool right : {false, true}) {
                BoardBuildResult built = Board::FromLevel(*parsed.Level, right);
                if (!built.Ok() || !solver.Explore(*built.Built, built.Built->StartState(), component))
                    continue;
                const Board& board = *built.Built;
                std::vector<size_t> picks = {0};
                size_t far = 0;
                for (size_t i = 0; i < component.Keys.size(); ++i)
                    if (component.Distances[i] > component.Distances[far]) far = i;
                picks.push_back(far);
                const size_t stride = std::max<size_t>(1, component.Keys.size() / SAMPLES);
                for (size_t i = stride / 2; i < component.Keys.size(); i += stride) picks.push_back(i);
                const std::vector<std::uint64_t> keys = component.Keys;
                const std::vector<std::int16_t> distances = component.Distances;
                size_t widest = 0;
                BoardState widestState = board.StartState();
                for (const size_t pick : picks) {
                    if (distances[pick] <= 0) continue;
                    const BoardState at = Solver::UnpackState(board, keys[pick]);
                    const Solution solution = solver.Solve(board, at);
                    if (solution.StatesVisited > widest) {
                        widest = solution.StatesVisited;
                        widestState = at;
                    }
                }
                states += widest;
                for (size_t i = 0; i < board.Pieces().size(); ++i)
                    positions[static_cast<size_t>(board.Pieces()[i].Entry)] =
                        board.CentreOf(i, widestState[i]);
            }
            if (states > best.States) best = WorstPosition{level, *parsed.Level, positions, states};
        }
        return best;
    }();
    return worst;
}

// A press at the worst position found, as it cost before the worker: both boards solved on the main
// thread.
void BM_HintWorstPositionSolvedInPlace(benchmark::State& state) {
    const WorstPosition& worst = WorstHintPosition();
    HintFinder finder;
    finder.SetLevel(worst.Data);
    BoardSnapshot snapshot;
    snapshot.Positions = worst.Positions;
    std::optional<HintMove> hint;
    for (auto _ : state) {
        hint = finder.Find(snapshot);
        benchmark::DoNotOptimize(hint);
    }
    state.SetLabel("level " + std::to_string(worst.Level));
    state.counters["states"] = static_cast<double>(worst.States);
    state.counters["moves_left"] = hint ? hint->MovesLeft : -1;
}
BENCHMARK(BM_HintWorstPositionSolvedInPlace)->Unit(benchmark::kMillisecond);

// The same position handed to the worker: from the hand-over until its answer can be taken.
void BM_HintWorstPositionUntilReady(benchmark::State& state) {
    const WorstPosition& worst = WorstHintPosition();
    HintWorker worker;
    worker.SetLevel(worst.Data);
    BoardSnapshot snapshot;
    snapshot.Positions = worst.Positions;
    bool answered = false;
    for (auto _ : state) {
        worker.Post(snapshot);
        worker.Wait();
        answered = worker.Take().has_value();
    }
    state.SetLabel("level " + std::to_string(worst.Level));
    state.counters["answered"] = answered ? 1 : 0;
}
BENCHMARK(BM_HintWorstPositionUntilReady)->Unit(benchmark::kMillisecond);

// The main thread's share of handing a position over: the post itself, the search left to the worker.
void BM_HintWorstPositionHandOver(benchmark::State& state) {
    const WorstPosition& worst = WorstHintPosition();
    HintWorker worker;
    worker.SetLevel(worst.Data);
    BoardSnapshot snapshot;
    snapshot.Positions = worst.Positions;
    for (auto _ : state) {
        worker.Post(snapshot);
        benchmark::DoNotOptimize(worker.Take());
    }
    worker.Wait();
    state.SetLabel("level " + std::to_string(worst.Level));
}
BENCHMARK(BM_HintWorstPositionHandOver)->Unit(benchmark::kMicrosecond);

// The whole press in the running game at the hardest level, the main thread's share: reading the
// pieces, the answer the worker found at rest, the glow and the arrow.
void BM_HintPressInGame(benchmark::State& state) {
    RunningGame game(Hardest().Level - 1);
    HintMarker* marker = game.App->World().FindObjectOfType<HintMarker>();
    for (auto _ : state) {
        marker->Request();
        benchmark::DoNotOptimize(marker->Current());
    }
    state.SetLabel("level " + std::to_string(Hardest().Level));
    state.counters["shown"] = marker->Current() ? 1 : 0;
}
BENCHMARK(BM_HintPressInGame)->Unit(benchmark::kMillisecond);

// Reading and checking one level file as the game loads it, with no scene: the file, its shape and
// whether both boards can be solved. Arg: the stage, or -1 for the level holding the widest board.
void BM_LevelLoad(benchmark::State& state) {
    const int stage = state.range(0) >= 0 ? static_cast<int>(state.range(0)) : Hardest().Level - 1;
    for (auto _ : state) benchmark::DoNotOptimize(LevelLoader::LoadLevel(stage));
    state.counters["level"] = stage + 1;
}
BENCHMARK(BM_LevelLoad)->Arg(0)->Arg(319)->Arg(-1)->Unit(benchmark::kMicrosecond);

// The level build: the frame that loads the game scene (its builder, the level's boards and the
// par widgets) and the next, where each component's first frame looks the par up. Arg: the stage.
void BM_LevelBuildWithPar(benchmark::State& state) {
    RunningGame game(static_cast<int>(state.range(0)));
    eng::World& world = game.App->World();
    for (auto _ : state) {
        world.LoadScene(GAME_SCENE);
        game.Pointer->Frames(2);
    }
    state.counters["objects"] = static_cast<double>(world.RootCount());
}
BENCHMARK(BM_LevelBuildWithPar)->Arg(0)->Arg(319)->Unit(benchmark::kMicrosecond);

// Two ordinary frames of the same scene, to set the build against.
void BM_TwoPlayFrames(benchmark::State& state) {
    RunningGame game(0);
    for (auto _ : state) game.Pointer->Frames(2);
}
BENCHMARK(BM_TwoPlayFrames)->Unit(benchmark::kMicrosecond);

// The par a build looks up, once the list is in memory.
void BM_ParLookup(benchmark::State& state) {
    int stage = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParTable::ForStage(stage));
        stage = (stage + 1) % GameController::LEVEL_COUNT;
    }
}
BENCHMARK(BM_ParLookup);

// The list's one read per process: the file and its parse.
void BM_ParListRead(benchmark::State& state) {
    for (auto _ : state) {
        eng::AssetText text = eng::Assets::LoadText(ParTable::PAR_PATH);
        ParParseResult parsed = ParTable::Parse(*text.Text);
        benchmark::DoNotOptimize(parsed.Levels.size());
    }
}
BENCHMARK(BM_ParListRead)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game

BENCHMARK_MAIN();
