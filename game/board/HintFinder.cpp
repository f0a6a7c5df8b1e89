/*
 * Solves each board whose pet is in play and returns the first step of the solution with the most
 * moves left. The worker runs that search on its own thread: Post leaves a snapshot in _job, Run
 * searches it and leaves the answer in _result, and Take collects it. _mutex guards these fields,
 * while the ticket in _posted tells a current answer from an overtaken one. The finder is used
 * without the lock, so SetLevel has to come before the first Post. Without threads, Take or Wait
 * runs the search itself.
 */
#include "game/board/HintFinder.h"

namespace game {

void HintFinder::SetLevel(const LevelDataObject& level) {
    for (bool right : {false, true}) {
        BoardBuildResult built = Board::FromLevel(level, right);
        _boards[right ? 1 : 0] = std::move(built.Built);
    }
}

const Board* HintFinder::BoardOf(bool right) const {
    const std::optional<Board>& board = _boards[right ? 1 : 0];
    return board ? &*board : nullptr;
}

int HintFinder::PetEntry(bool right) const {
    const Board* board = BoardOf(right);
    if (!board || board->PetIndex() < 0) return -1;
    // PetIndex counts the board's own pieces, while callers need the index into the level's
    // entries.
    return board->Pieces()[static_cast<size_t>(board->PetIndex())].Entry;
}

std::optional<Solution> HintFinder::SolveFrom(bool right, const std::vector<glm::vec3>& positions) {
    const Board* board = BoardOf(right);
    if (!board) return std::nullopt;
    std::optional<BoardState> state = board->StateFromPositions(positions);
    if (!state) return std::nullopt;
    Solution solution = _solver.Solve(*board, *state);
    if (!solution.Solved()) return std::nullopt;
    return solution;
}

void HintFinder::SetStopFlag(const std::atomic<bool>* stop) {
    _solver.SetStopFlag(stop);
}

std::optional<HintMove> HintFinder::Find(const BoardSnapshot& snapshot) {
    std::optional<HintMove> best;
    for (bool right : {false, true}) {
        if (snapshot.PetOut[right ? 1 : 0]) continue;
        std::optional<Solution> solution = SolveFrom(right, snapshot.Positions);
        if (!solution || solution->Moves <= 0 || solution->Path.empty()) continue;
        const bool lastTouched = snapshot.LastTouched == (right ? 1 : 0);
        // The left board is tried first, so with 5 moves left on both, the right one wins only if
        // LastTouched is 1; with 3 left and 5 right it wins outright.
        const bool wins =
            !best || solution->Moves > best->MovesLeft || (solution->Moves == best->MovesLeft && lastTouched);
        if (!wins) continue;
        const Board& board = *BoardOf(right);
        const SolverMove& first = solution->Path.front();
        const int piece = board.PieceOfEntry(first.Entry);
        if (piece < 0) continue;
        best = HintMove{first.Entry, first.Delta, board.WorldDelta(static_cast<size_t>(piece), first.Delta),
                        right, solution->Moves};
    }
    return best;
}

HintWorker::~HintWorker() {
#if SHUNTLING_HINT_THREAD
    {
        std::lock_guard lock(_mutex);
        _quit = true;
        _stop = true;
    }
    _wake.notify_all();
    // Joined after the lock is released, because Run has to take it again to see _quit. Before the
    // first Post there is no thread to join.
    if (_thread.joinable()) _thread.join();
#endif
}

void HintWorker::SetLevel(const LevelDataObject& level) {
    _finder.SetLevel(level);
    _finder.SetStopFlag(&_stop);
}

#if SHUNTLING_HINT_THREAD

std::uint64_t HintWorker::Post(BoardSnapshot snapshot) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(_mutex);
        ticket = ++_posted;
        _job = std::move(snapshot);
        _result.reset();
        // A search for an older position ends at its next check of the flag.
        if (_busyWith != 0) _stop = true;
        // The thread starts with the first Post and then blocks on the mutex until this scope
        // ends.
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    }
    _wake.notify_all();
    return ticket;
}

void HintWorker::Cancel() {
    {
        std::lock_guard lock(_mutex);
        // Moves the ticket on so a running search no longer matches: if it holds 4, _posted is now
        // 5 and Run stores nothing.
        ++_posted;
        _job.reset();
        _result.reset();
        if (_busyWith != 0) _stop = true;
    }
    // A job dropped before Run picked it up gets no notice from there, so a Wait on it is woken
    // here.
    _answered.notify_all();
}

std::optional<HintWorker::Result> HintWorker::Take() {
    std::lock_guard lock(_mutex);
    std::optional<Result> result = std::move(_result);
    // A moved-from optional still holds a value; without the reset the next Take would return a
    // second result.
    _result.reset();
    return result;
}

void HintWorker::Wait() {
    std::unique_lock lock(_mutex);
    _answered.wait(lock, [this] { return !_job && _busyWith == 0; });
}

void HintWorker::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _quit || _job.has_value(); });
        if (_quit) return;
        BoardSnapshot snapshot = std::move(*_job);
        _job.reset();
        const std::uint64_t ticket = _posted;
        _busyWith = ticket;
        // Lowered under the lock as the job is picked up, so a stop meant for the previous search
        // does not end this one.
        _stop = false;
        // Searching unlocked lets Post, Cancel and Take go through meanwhile.
        lock.unlock();
        std::optional<HintMove> move = _finder.Find(snapshot);
        lock.lock();
        _busyWith = 0;
        // Answers only the newest Post: a stopped or overtaken search says nothing.
        if (ticket == _posted && !_stop) _result = Result{ticket, move};
        _answered.notify_all();
    }
}

#else

// Without threads the search runs where its result is taken: on the main thread at a frame boundary,
// after the boards have come to rest.
std::uint64_t HintWorker::Post(BoardSnapshot snapshot) {
    _job = std::move(snapshot);
    _result.reset();
    return ++_posted;
}

void HintWorker::Cancel() {
    ++_posted;
    _job.reset();
    _result.reset();
}

std::optional<HintWorker::Result> HintWorker::Take() {
    Wait();
    std::optional<Result> result = std::move(_result);
    _result.reset();
    return result;
}

void HintWorker::Wait() {
    // With no job waiting, an answer already found stays in _result for Take.
    if (!_job) return;
    BoardSnapshot snapshot = std::move(*_job);
    _job.reset();
    _result = Result{_posted, _finder.Find(snapshot)};
}

#endif

}  // namespace game
