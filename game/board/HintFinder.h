#pragma once
// The next optimal move from the pieces' current positions: solves each board whose pet is still in
// play and picks the board with the most moves left (ties: the one touched last, else the left one).

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

// Browsers may run the game without threads: the worker then finds its hint on the main thread, at
// the frame boundary where it is handed over.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define SHUNTLING_HINT_THREAD 0
#else
#define SHUNTLING_HINT_THREAD 1
#endif

#if SHUNTLING_HINT_THREAD
#include <thread>
#endif

#include <glm/vec3.hpp>

#include "game/board/model/Board.h"
#include "game/board/model/LevelDataObject.h"
#include "game/board/model/Solver.h"

namespace game {

struct HintMove {
    int Entry = 0;         // the level entry (board object) to drag
    int DataDelta = 0;     // cells along its own data axis
    float WorldDelta = 0;  // the same move as the world shows it: what a drag must cover
    bool RightBoard = false;
    int MovesLeft = 0;  // optimal moves left on that board, this one included
};

// The level as it stands.
struct BoardSnapshot {
    // Every entry's position in its board root's data coordinates, indexed like the level's entries.
    std::vector<glm::vec3> Positions;
    // Per board (left, right): its pet is in the goal or has left, so nothing is shown for it.
    std::array<bool, 2> PetOut{false, false};
    int LastTouched = -1;  // 0 the left board, 1 the right one, -1 neither yet

    bool operator==(const BoardSnapshot& other) const = default;
};

class HintFinder {
public:
    // Builds the level's two boards; a board that cannot be built never gets a hint.
    void SetLevel(const LevelDataObject& level);
    bool HasBoard(bool right) const { return _boards[right ? 1 : 0].has_value(); }
    const Board* BoardOf(bool right) const;
    // The level entry of a board's pet, or -1 without that board.
    int PetEntry(bool right) const;

    // The optimal solution of one board from the given positions; none when the board is missing or its
    // pieces are not on cells (mid-slide).
    std::optional<Solution> SolveFrom(bool right, const std::vector<glm::vec3>& positions);
    // The move to show, or none when no board in play has a move left (or the stop flag was raised).
    std::optional<HintMove> Find(const BoardSnapshot& snapshot);
    // A flag another thread may raise to cut a Find short.
    void SetStopFlag(const std::atomic<bool>* stop);

private:
    std::array<std::optional<Board>, 2> _boards;
    Solver _solver;
};

// Finds the hint for a position off the main thread: posted once the boards come to rest, dropped
// as soon as a newer position is posted or the pieces move again, taken by the main thread between
// frames. One search at a time; the finder and its solver belong to the worker's thread.
class HintWorker {
public:
    struct Result {
        std::uint64_t Ticket = 0;  // the Post it answers
        std::optional<HintMove> Move;
    };

    HintWorker() = default;
    ~HintWorker();
    HintWorker(const HintWorker&) = delete;
    HintWorker& operator=(const HintWorker&) = delete;

    // Before the first Post; the level never changes under a worker.
    void SetLevel(const LevelDataObject& level);
    // Starts on a position, ending any search for an older one; returns the ticket of its result.
    std::uint64_t Post(BoardSnapshot snapshot);
    // Drops the search in hand, if any: its result never arrives.
    void Cancel();
    // The answer to the last Post once it is found, at most once per Post.
    std::optional<Result> Take();
    // Blocks until the last Post is answered (or cancelled).
    void Wait();

private:
#if SHUNTLING_HINT_THREAD
    void Run();

    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _answered;
    bool _quit = false;
    std::uint64_t _busyWith = 0;  // ticket being searched, 0 when idle
#endif
    HintFinder _finder;
    std::atomic<bool> _stop{false};
    std::optional<BoardSnapshot> _job;  // posted, not yet started
    std::uint64_t _posted = 0;          // ticket of the last Post
    std::optional<Result> _result;
};

}  // namespace game
