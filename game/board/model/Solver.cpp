#include "game/board/model/Solver.h"

#include <algorithm>
#include <bit>

namespace game {

namespace {

constexpr std::uint64_t POSITION_MASK = (1u << Solver::BITS_PER_POSITION) - 1;
// Occupancy rows are 8 bits wide: six columns, the goal cell and one spare.
constexpr int ROW_BITS = 8;
constexpr size_t NO_SKIP = ~size_t{0};
// The stop flag is read once per this many expanded states (a mask): a few microseconds apart.
constexpr size_t STOP_CHECK_EVERY = 255;
// Explore's lists grow by at least this many entries at a time, never by doubling what is in use: a
// vector's resize writes every new entry, so doubling would touch twice the memory the lists need.
constexpr size_t LIST_GROWTH = size_t{1} << 16;

template <typename T>
void MakeRoom(std::vector<T>& list, size_t needed) {
    if (needed <= list.size()) return;
    if (needed > list.capacity()) list.reserve(std::max(needed, list.capacity() * 2));
    list.resize(std::min(list.capacity(), needed + LIST_GROWTH));
}

constexpr std::uint64_t CellBit(int column, int row) {
    return std::uint64_t{1} << (row * ROW_BITS + column);
}

}  // namespace

Solver::Solver(size_t maxStates) : _maxStates(maxStates) {}

bool Solver::Prepare(const Board& board) {
    _movers.clear();
    _walls = 0;
    _petMover = -1;
    const auto& pieces = board.Pieces();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (!p.Moves()) {
            _walls |= CellBit(p.Column, p.Row);
            continue;
        }
        if (static_cast<int>(_movers.size()) >= MAX_MOVERS) return false;
        Mover m;
        m.Piece = static_cast<int>(i);
        m.Shift = static_cast<int>(_movers.size()) * BITS_PER_POSITION;
        m.MaxPosition = board.MaxPosition(i);
        for (int pos = 0; pos <= m.MaxPosition; ++pos) {
            std::uint64_t mask = 0;
            for (int k = 0; k < p.Length; ++k) {
                mask |= p.Axis == PieceAxis::X ? CellBit(pos + k, p.Row) : CellBit(p.Column, pos + k);
            }
            m.Masks[pos] = mask;
        }
        if (static_cast<int>(i) == board.PetIndex()) {
            _petMover = static_cast<int>(_movers.size());
            _petShift = m.Shift;
            for (int pos = 0; pos <= m.MaxPosition; ++pos) {
                _exitLane[pos] = 0;
                for (int c = pos + p.Length; c <= GOAL_COLUMN; ++c) _exitLane[pos] |= CellBit(c, p.Row);
            }
        }
        _movers.push_back(m);
    }
    return _petMover >= 0;
}

std::uint64_t Solver::Pack(const BoardState& state) const {
    std::uint64_t key = 0;
    for (const Mover& m : _movers) key |= std::uint64_t{state[static_cast<size_t>(m.Piece)]} << m.Shift;
    return key;
}

BoardState Solver::UnpackState(const Board& board, std::uint64_t key) {
    BoardState state = board.StartState();
    int shift = 0;
    for (size_t i = 0; i < board.Pieces().size(); ++i) {
        if (!board.Pieces()[i].Moves()) continue;
        state[i] = static_cast<std::uint8_t>((key >> shift) & POSITION_MASK);
        shift += BITS_PER_POSITION;
    }
    return state;
}

std::uint64_t Solver::Occupancy(std::uint64_t key) const {
    std::uint64_t occupied = _walls;
    for (const Mover& m : _movers) occupied |= m.Masks[(key >> m.Shift) & POSITION_MASK];
    return occupied;
}

bool Solver::IsGoal(std::uint64_t key) const {
    return static_cast<int>((key >> _petShift) & POSITION_MASK) == Board::PetGoalPosition();
}

bool Solver::HasClearRun(std::uint64_t key, std::uint64_t occupied) const {
    const auto pos = static_cast<int>((key >> _petShift) & POSITION_MASK);
    return pos < Board::PetGoalPosition() && (occupied & _exitLane[pos]) == 0;
}

template <typename Visit>
inline void Solver::ForEachNeighbour(std::uint64_t key, size_t skip, Visit&& visit) const {
    const std::uint64_t occupied = Occupancy(key);
    // Locals, so the visitor's writes to the tables cannot make the compiler reload the movers.
    const Mover* const movers = _movers.data();
    const size_t count = _movers.size();
    for (size_t k = 0; k < count; ++k) {
        if (k == skip) continue;
        const Mover& m = movers[k];
        const int pos = static_cast<int>((key >> m.Shift) & POSITION_MASK);
        const std::uint64_t others = occupied & ~m.Masks[pos];
        const std::uint64_t base = key & ~(POSITION_MASK << m.Shift);
        for (int to = pos - 1; to >= 0 && (m.Masks[to] & others) == 0; --to) {
            visit(base | (std::uint64_t(to) << m.Shift), k, to - pos, others | m.Masks[to]);
        }
        for (int to = pos + 1; to <= m.MaxPosition && (m.Masks[to] & others) == 0; ++to) {
            visit(base | (std::uint64_t(to) << m.Shift), k, to - pos, others | m.Masks[to]);
        }
    }
}

size_t Solver::SlotOf(std::uint64_t key) const {
    return static_cast<size_t>((key * 0x9e3779b97f4a7c15ull) >> _tableShift);
}

void Solver::ChooseSlotLayout(bool packed, int& words, int& keyBits) const {
    keyBits = static_cast<int>(_movers.size()) * BITS_PER_POSITION;
    if (!packed) {
        words = 2;
        return;
    }
    // Explore may pass its limit by one state's moves before it stops.
    const size_t maxNode = _maxStates + static_cast<size_t>(MAX_MOVERS) * 8;
    words = keyBits + std::bit_width(maxNode) <= 64 ? 1 : 2;
}

void Solver::ResetTable(size_t expected, bool packed) {
    int bits = 10;
    while ((size_t{1} << bits) < expected * 2) ++bits;
    const size_t size = size_t{1} << bits;
    int words = 1;
    int keyBits = 0;
    ChooseSlotLayout(packed, words, keyBits);
    if (SlotCount() < size || words != _slotWords) {
        _table.assign(size * static_cast<size_t>(words), EMPTY_SLOT);
        _tableMask = size - 1;
        _tableShift = 64 - bits;
    } else {
        // Only the slots the last search filled are cleared, so a small board pays nothing for a table
        // a large one grew. A key sits at or after its home slot: the scan skips slots already cleared.
        for (const std::uint64_t key : _keys) {
            size_t slot = SlotOf(key);
            while (_slotWords == 1 ? !SlotHolds<1>(slot, key) : !SlotHolds<2>(slot, key)) {
                slot = (slot + 1) & _tableMask;
            }
            for (int w = 0; w < _slotWords; ++w)
                _table[slot * static_cast<size_t>(_slotWords) + w] = EMPTY_SLOT;
        }
    }
    _slotWords = words;
    _keyBits = keyBits;
    _keyMask = words == 1 ? (std::uint64_t{1} << keyBits) - 1 : ~std::uint64_t{0};
    _keys.clear();
    _steps.clear();
}

void Solver::Grow() {
    const size_t size = SlotCount() * 2;
    _table.assign(size * static_cast<size_t>(_slotWords), EMPTY_SLOT);
    _tableMask = size - 1;
    --_tableShift;
    for (size_t i = 0; i < _keys.size(); ++i) {
        size_t slot = SlotOf(_keys[i]);
        while (_table[slot * static_cast<size_t>(_slotWords)] != EMPTY_SLOT) slot = (slot + 1) & _tableMask;
        if (_slotWords == 1) {
            SetSlot<1>(slot, _keys[i], static_cast<std::uint32_t>(i));
        } else {
            SetSlot<2>(slot, _keys[i], static_cast<std::uint32_t>(i));
        }
    }
}

template <int Words>
inline std::int64_t Solver::FindOrAddIn(std::uint64_t key, size_t slot, const Step& step) {
    for (; !SlotEmpty<Words>(slot); slot = (slot + 1) & _tableMask) {
        if (SlotHolds<Words>(slot, key)) return SlotNode<Words>(slot);
    }
    // Only a new key can make the table too full, so only a new key pays for the check.
    if (NeedsGrowth()) {
        Grow();
        for (slot = SlotOf(key); !SlotEmpty<Words>(slot); slot = (slot + 1) & _tableMask) {
        }
    }
    const auto index = static_cast<std::uint32_t>(_keys.size());
    SetSlot<Words>(slot, key, index);
    _keys.push_back(key);
    _steps.push_back(step);
    return ~static_cast<std::int64_t>(index);
}

Solver::SearchEnd Solver::Search(std::uint64_t start) {
    FindOrAddIn<2>(start, SlotOf(start), {});
    // The search stops at the first state from which the pet can run straight into the goal: that
    // run is the last move, and the widest layer of the search, the one after it, is never built.
    std::int64_t lastRun = HasClearRun(start, Occupancy(start)) ? 0 : -1;
    bool full = false;
    bool stopped = false;
    for (size_t head = 0; head < _keys.size() && lastRun < 0 && !full; ++head) {
        if (_stop && (head & STOP_CHECK_EVERY) == 0 && _stop->load(std::memory_order_relaxed)) {
            stopped = true;
            break;
        }
        // The piece that made this state can only reach places its parent already reached.
        const size_t skip = head == 0 ? NO_SKIP : _steps[head].Mover;
        ForEachNeighbour(
            _keys[head], skip, [&](std::uint64_t next, size_t mover, int delta, std::uint64_t occupied) {
                if (lastRun >= 0 || full) return;
                const std::int64_t found =
                    FindOrAddIn<2>(next, SlotOf(next),
                                   {static_cast<std::uint32_t>(head), static_cast<std::uint8_t>(mover),
                                    static_cast<std::int8_t>(delta)});
                if (found < 0 && HasClearRun(next, occupied)) lastRun = ~found;
                if (_keys.size() >= _maxStates) full = true;
            });
    }
    return {lastRun, full, stopped};
}

Solution Solver::Solve(const Board& board) {
    return Solve(board, board.StartState());
}

Solution Solver::Solve(const Board& board, const BoardState& from) {
    Solution solution;
    if (!board.IsValidState(from)) {
        solution.Status = SolveStatus::Invalid;
        return solution;
    }
    if (!Prepare(board)) {
        solution.Status = SolveStatus::TooLarge;
        return solution;
    }
    const std::uint64_t start = Pack(from);
    if (IsGoal(start)) {
        solution.Status = SolveStatus::Solved;
        solution.Moves = 0;
        solution.StatesVisited = 1;
        return solution;
    }
    ResetTable(4096, false);
    const SearchEnd end = Search(start);
    const std::int64_t lastRun = end.LastRun;
    solution.StatesVisited = _keys.size();
    if (lastRun < 0) {
        solution.Status = end.Stopped ? SolveStatus::Stopped
                          : end.Full  ? SolveStatus::TooLarge
                                      : SolveStatus::NoSolution;
        return solution;
    }
    const size_t pet = static_cast<size_t>(_movers[static_cast<size_t>(_petMover)].Piece);
    const int petAt = static_cast<int>((_keys[static_cast<size_t>(lastRun)] >> _petShift) & POSITION_MASK);
    solution.Path.push_back(
        {board.Pieces()[pet].Entry, board.DataDelta(pet, Board::PetGoalPosition() - petAt)});
    for (auto node = static_cast<std::uint32_t>(lastRun); node != 0; node = _steps[node].Parent) {
        const Mover& m = _movers[_steps[node].Mover];
        solution.Path.push_back({board.Pieces()[static_cast<size_t>(m.Piece)].Entry,
                                 board.DataDelta(static_cast<size_t>(m.Piece), _steps[node].Delta)});
    }
    std::reverse(solution.Path.begin(), solution.Path.end());
    solution.Status = SolveStatus::Solved;
    solution.Moves = static_cast<int>(solution.Path.size());
    return solution;
}

template <int Words>
bool Solver::ListComponent(std::uint64_t start, size_t& edges) {
    FindOrAddIn<Words>(start, SlotOf(start), {});
    // Each state's neighbours are written down as they are looked up, so the distances below walk
    // plain arrays instead of making every move and looking it up again. The lists live in buffers
    // kept between calls and written through pointers: a push_back per edge costs more than its probe.
    struct Pending {
        std::uint64_t Key;
        std::uint32_t Slot;
        std::uint8_t Mover;
        // The moves of one mover lie side by side: where this one's run starts and its length.
        std::uint8_t RunStart;
        std::uint8_t RunCount;
    };
    // A state's neighbours are listed, their slots fetched ahead, one state before they are looked up:
    // the cache misses of the next state's probes overlap this state's work instead of stalling it.
    struct Batch {
        Pending Items[MAX_MOVERS * 8];
        size_t Count = 0;
        size_t TableMask = 0;  // the table's size when the slots were worked out
    };
    Batch batches[2];
    auto list = [&](size_t node, Batch& batch) {
        const size_t skip = node == 0 ? NO_SKIP : _steps[node].Mover;
        size_t count = 0;
        size_t runStart = 0;
        Pending* const items = batch.Items;
        ForEachNeighbour(_keys[node], skip, [&](std::uint64_t next, size_t mover, int, std::uint64_t) {
            const size_t slot = SlotOf(next);
            __builtin_prefetch(&_table[slot * Words]);
            if (count > 0 && items[count - 1].Mover != mover) {
                for (size_t i = runStart; i < count; ++i)
                    items[i].RunCount = static_cast<std::uint8_t>(count - runStart);
                runStart = count;
            }
            items[count++] = {next, static_cast<std::uint32_t>(slot), static_cast<std::uint8_t>(mover),
                              static_cast<std::uint8_t>(runStart), 0};
        });
        for (size_t i = runStart; i < count; ++i)
            items[i].RunCount = static_cast<std::uint8_t>(count - runStart);
        batch.Count = count;
        batch.TableMask = _tableMask;
    };
    list(0, batches[0]);
    size_t listed = 1;  // states whose batches are made
    for (size_t head = 0; head < _keys.size(); ++head) {
        const Batch& batch = batches[head & 1];
        // The next state is known unless this one is the last found so far.
        if (listed < _keys.size()) list(listed++, batches[(head + 1) & 1]);
        MakeRoom(_edgeStart, head + 1);
        _edgeStart[head] = static_cast<std::uint32_t>(edges);
        const size_t count = batch.Count;
        const Pending* const pending = batch.Items;
        MakeRoom(_edgeNode, edges + count);
        std::uint32_t* const nodes = _edgeNode.data() + edges;
        for (size_t i = 0; i < count; ++i) {
            const Pending& p = pending[i];
            // A table grown since the slots were worked out has moved every key.
            const size_t slot = _tableMask == batch.TableMask ? p.Slot : SlotOf(p.Key);
            const std::int64_t found = FindOrAddIn<Words>(
                p.Key, slot, {static_cast<std::uint32_t>(head), p.Mover, 0, p.RunStart, p.RunCount});
            nodes[i] = static_cast<std::uint32_t>(found < 0 ? ~found : found);
        }
        edges += count;
        if (_keys.size() > _maxStates) return false;
        if (listed == head + 1 && listed < _keys.size()) list(listed++, batches[(head + 1) & 1]);
    }
    return true;
}

bool Solver::Explore(const Board& board, const BoardState& from, Component& out) {
    out.Keys.clear();
    out.Distances.clear();
    out.MaxDistance = -1;
    out.Complete = false;
    if (!board.IsValidState(from) || !Prepare(board)) return false;
    // Neighbouring boards of a search have components of similar size: start the table at the last size.
    ResetTable(std::max<size_t>(4096, _keys.size()), true);
    const std::uint64_t start = Pack(from);
    size_t edges = 0;
    if (!(_slotWords == 1 ? ListComponent<1>(start, edges) : ListComponent<2>(start, edges))) return false;
    MakeRoom(_edgeStart, _keys.size() + 1);
    _edgeStart[_keys.size()] = static_cast<std::uint32_t>(edges);
    // Moves undo themselves, so the distance to the goal is a breadth-first search from all goals at once.
    out.Distances.assign(_keys.size(), -1);
    // Each node is queued at most once, so the queue fits in the states' count.
    if (_queue.size() < _keys.size()) _queue.resize(_keys.size());
    std::uint32_t* const queue = _queue.data();
    size_t tail = 0;
    for (size_t i = 0; i < _keys.size(); ++i) {
        if (IsGoal(_keys[i])) {
            out.Distances[i] = 0;
            queue[tail++] = static_cast<std::uint32_t>(i);
        }
    }
    std::int16_t* const distances = out.Distances.data();
    const std::uint32_t* const edgeStart = _edgeStart.data();
    const std::uint32_t* const edgeNode = _edgeNode.data();
    auto reach = [&](std::uint32_t node, std::int16_t distance) {
        if (distances[node] >= 0) return;
        distances[node] = distance;
        queue[tail++] = node;
    };
    for (size_t head = 0; head < tail; ++head) {
        const std::uint32_t node = queue[head];
        const auto distance = static_cast<std::int16_t>(distances[node] + 1);
        for (std::uint32_t e = edgeStart[node]; e < edgeStart[node + 1]; ++e) reach(edgeNode[e], distance);
        if (node == 0) continue;
        // The moves of the piece that made this state were not listed with it: they are its parent,
        // and the parent's other moves of that piece.
        const Step& step = _steps[node];
        reach(step.Parent, distance);
        const std::uint32_t siblings = edgeStart[step.Parent] + step.SiblingFrom;
        for (std::uint32_t e = siblings; e < siblings + step.SiblingCount; ++e) {
            if (edgeNode[e] != node) reach(edgeNode[e], distance);
        }
    }
    // Breadth-first, so the last node queued is the farthest.
    if (tail > 0) out.MaxDistance = distances[queue[tail - 1]];
    out.Keys = _keys;
    out.Complete = true;
    return true;
}

bool Solver::Walk(const Board& board, const BoardState& from, const std::function<bool(std::uint64_t)>& isNew,
                  const std::function<bool(std::uint64_t)>& isWanted, std::uint64_t& found) {
    if (!board.IsValidState(from) || !Prepare(board)) return false;
    const std::uint64_t start = Pack(from);
    if (!isNew(start)) return false;
    if (isWanted(start)) {
        found = start;
        return true;
    }
    // Explore's order: breadth-first, each position's moves mover by mover, the mover that made it
    // skipped (its other places are its parent's moves, met already).
    std::vector<std::uint64_t> queue{start};
    std::vector<std::uint8_t> madeBy{0};
    bool done = false;
    for (size_t head = 0; head < queue.size() && !done; ++head) {
        const size_t skip = head == 0 ? NO_SKIP : madeBy[head];
        ForEachNeighbour(queue[head], skip, [&](std::uint64_t next, size_t mover, int, std::uint64_t) {
            if (done || !isNew(next)) return;
            if (isWanted(next)) {
                found = next;
                done = true;
                return;
            }
            queue.push_back(next);
            madeBy.push_back(static_cast<std::uint8_t>(mover));
        });
    }
    return done;
}

}  // namespace game
