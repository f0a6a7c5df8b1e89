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
// A table is filled afresh rather than cleared key by key when it has at most this many slots a key of
// the last search: filling a few cache lines in order costs less than a probe to a scattered one.
constexpr size_t FILL_RATHER_THAN_CLEAR = 16;

template <typename T>
void MakeRoom(std::vector<T>& list, size_t needed) {
    if (needed <= list.size()) return;
    if (needed > list.capacity()) list.reserve(std::max(needed, list.capacity() * 2));
    list.resize(std::min(list.capacity(), needed + LIST_GROWTH));
}

constexpr std::uint64_t CellBit(int column, int row) {
    return std::uint64_t{1} << (row * ROW_BITS + column);
}

// A mover's places as a list, for each place of a piece of each length and each set of cells taken on
// its line (its own and those past its reach among them): the places below it nearest first, then
// those above it nearest first (ForEachNeighbour's order), three bits each, and their count in the top
// byte. Looked up instead of walked cell by cell, so listing a state's moves takes no branch on the board.
constexpr int PLACE_COUNT = 8;
constexpr int LINE_STATES = 256;
constexpr int COUNT_SHIFT = 24;
struct PlaceLists {
    std::uint32_t From[2][PLACE_COUNT][LINE_STATES] = {};  // [length - 2][place][cells taken]

    constexpr PlaceLists() {
        for (int length = 2; length <= 3; ++length) {
            for (int pos = 0; pos + length <= PLACE_COUNT; ++pos) {
                for (int line = 0; line < LINE_STATES; ++line) {
                    const int taken = line & ~(((1 << length) - 1) << pos);
                    int low = pos;
                    while (low > 0 && !(taken & (1 << (low - 1)))) --low;
                    int high = pos;
                    while (high + length < PLACE_COUNT && !(taken & (1 << (high + length)))) ++high;
                    std::uint32_t sequence = 0;
                    int count = 0;
                    for (int to = pos - 1; to >= low; --to) sequence |= std::uint32_t(to) << (3 * count++);
                    for (int to = pos + 1; to <= high; ++to) sequence |= std::uint32_t(to) << (3 * count++);
                    From[length - 2][pos][line] = sequence | (std::uint32_t(count) << COUNT_SHIFT);
                }
            }
        }
    }
};
constexpr PlaceLists PLACE_LISTS;
constexpr size_t MAX_PLACES = 5;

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
        // Built in place: a mover is a few hundred bytes, and a small board's solve is little more
        // than this.
        const auto index = static_cast<int>(_movers.size());
        Mover& m = _movers.emplace_back();
        m.Piece = static_cast<int>(i);
        m.Shift = index * BITS_PER_POSITION;
        m.MaxPosition = board.MaxPosition(i);
        for (int pos = 0; pos <= m.MaxPosition; ++pos) {
            std::uint64_t mask = 0;
            for (int k = 0; k < p.Length; ++k) {
                mask |= p.Axis == PieceAxis::X ? CellBit(pos + k, p.Row) : CellBit(p.Column, pos + k);
            }
            m.Masks[pos] = mask;
        }
        if (static_cast<int>(i) == board.PetIndex()) {
            _petMover = index;
            _petShift = m.Shift;
            for (int pos = 0; pos <= m.MaxPosition; ++pos) {
                _exitLane[pos] = 0;
                for (int c = pos + p.Length; c <= GOAL_COLUMN; ++c) _exitLane[pos] |= CellBit(c, p.Row);
            }
        }
    }
    return _petMover >= 0;
}

void Solver::PrepareLines(const Board& board) {
    _lines.resize(_movers.size());
    for (size_t k = 0; k < _movers.size(); ++k) {
        const Mover& m = _movers[k];
        const Piece& p = board.Pieces()[static_cast<size_t>(m.Piece)];
        Line& line = _lines[k];
        // A row is a shift away; a column's cells are one bit of every row, which a multiply gathers
        // into one byte, row by row.
        const bool vertical = p.Axis != PieceAxis::X;
        line.Shift = vertical ? p.Column : p.Row * ROW_BITS;
        line.Mask = vertical ? 0x0101010101010101ull : 0xFFull;
        line.Gather = vertical ? 0x0102040810204080ull : 1;
        line.Drop = vertical ? 56 : 0;
        line.Beyond = 0xFFu & ~((1u << (m.MaxPosition + p.Length)) - 1);
        line.Places = PLACE_LISTS.From[p.Length - 2];
        for (int pos = 0; pos <= m.MaxPosition; ++pos) {
            line.Around[pos] = (pos > 0 ? m.Masks[pos - 1] & ~m.Masks[pos] : 0) |
                               (pos < m.MaxPosition ? m.Masks[pos + 1] & ~m.Masks[pos] : 0);
        }
    }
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

inline std::uint32_t Solver::PlacesOf(const Line& line, int pos, std::uint64_t occupied) {
    const auto cells =
        static_cast<std::uint32_t>((((occupied >> line.Shift) & line.Mask) * line.Gather) >> line.Drop);
    return line.Places[pos][cells | line.Beyond];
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
    } else if (SlotCount() <= _keys.size() * FILL_RATHER_THAN_CLEAR) {
        std::fill(_table.begin(), _table.end(), EMPTY_SLOT);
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

template <int Words, typename MakeStep>
inline std::int64_t Solver::FindOrAddIn(std::uint64_t key, size_t slot, MakeStep&& makeStep) {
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
    _steps.push_back(makeStep());
    return ~static_cast<std::int64_t>(index);
}

Solver::SearchEnd Solver::Search(std::uint64_t start) {
    FindOrAddIn<2>(start, SlotOf(start), [] { return Step{}; });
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
                const std::int64_t found = FindOrAddIn<2>(next, SlotOf(next), [&] {
                    return Step{static_cast<std::uint32_t>(head), static_cast<std::uint8_t>(mover),
                                static_cast<std::int8_t>(delta)};
                });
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
    FindOrAddIn<Words>(start, SlotOf(start), [] { return Step{}; });
    // Each state's neighbours are written down as they are looked up, so the distances below walk
    // plain arrays instead of making every move and looking it up again. The lists live in buffers
    // kept between calls and written through pointers: a push_back per edge costs more than its probe.
    struct Pending {
        std::uint64_t Key;
        std::uint32_t Slot;
        std::uint32_t Mover;
    };
    // A state's neighbours are listed, their slots fetched ahead, one state before they are looked up:
    // the cache misses of the next state's probes overlap this state's work instead of stalling it.
    struct Batch {
        Pending Items[MAX_MOVERS * MAX_PLACES + MAX_PLACES];
        // The moves of one mover lie side by side: where each mover's run starts and its length.
        std::uint8_t RunStart[MAX_MOVERS];
        std::uint8_t RunCount[MAX_MOVERS];
        size_t Count = 0;
        size_t TableMask = 0;  // the table's size when the slots were worked out
    };
    Batch batches[2];
    // The moves in ForEachNeighbour's order, mover by mover, with as few branches on the board as can be:
    // a state's moves are a coin toss for the branch predictor.
    auto list = [&](size_t node, Batch& batch) {
        const std::uint64_t key = _keys[node];
        const size_t skip = node == 0 ? NO_SKIP : _steps[node].Mover;
        const Mover* const movers = _movers.data();
        const Line* const lines = _lines.data();
        const size_t moverCount = _movers.size();
        // One pass over the movers (a key holds them in order, so each one's place is the key shifted
        // on): the cells taken, and the cells each could slide into.
        std::uint64_t around[MAX_MOVERS];
        std::uint64_t occupied = _walls;
        std::uint64_t rest = key;
        for (size_t k = 0; k < moverCount; ++k, rest >>= BITS_PER_POSITION) {
            occupied |= movers[k].Masks[rest & POSITION_MASK];
            around[k] = lines[k].Around[rest & POSITION_MASK];
        }
        // Most pieces are stuck between others: only the free ones have their places worked out.
        std::uint32_t free = 0;
        for (size_t k = moverCount; k-- > 0;)
            free = free * 2 + static_cast<std::uint32_t>((around[k] & ~occupied) != 0);
        if (skip != NO_SKIP) free &= ~(1u << skip);
        const std::uint64_t* const table = _table.data();
        const int tableShift = _tableShift;
        Pending* const items = batch.Items;
        size_t count = 0;
        for (; free != 0; free &= free - 1) {
            const auto k = static_cast<size_t>(std::countr_zero(free));
            const int shift = movers[k].Shift;
            const int pos = static_cast<int>((key >> shift) & POSITION_MASK);
            const std::uint32_t places = PlacesOf(lines[k], pos, occupied);
            const std::uint64_t base = key & ~(POSITION_MASK << shift);
            const size_t placed = places >> COUNT_SHIFT;
            auto put = [&](size_t j) {
                const std::uint64_t next = base | (std::uint64_t((places >> (3 * j)) & 7) << shift);
                const auto slot = static_cast<size_t>((next * 0x9e3779b97f4a7c15ull) >> tableShift);
                __builtin_prefetch(table + slot * Words);
                items[count + j] = {next, static_cast<std::uint32_t>(slot), static_cast<std::uint32_t>(k)};
            };
            // A free mover has a place; the second is written whether or not it has one.
            put(0);
            put(1);
            if (placed > 2) [[unlikely]] {
                for (size_t j = 2; j < placed; ++j) put(j);
            }
            batch.RunStart[k] = static_cast<std::uint8_t>(count);
            batch.RunCount[k] = static_cast<std::uint8_t>(placed);
            count += placed;
        }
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
            // A table grown since the slots were worked out (perhaps by this state's last move) has
            // moved every key.
            const size_t slot = _tableMask == batch.TableMask ? p.Slot : SlotOf(p.Key);
            const std::int64_t found = FindOrAddIn<Words>(p.Key, slot, [&] {
                return Step{static_cast<std::uint32_t>(head), static_cast<std::uint8_t>(p.Mover), 0,
                            batch.RunStart[p.Mover], batch.RunCount[p.Mover]};
            });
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
    PrepareLines(board);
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
    const Step* const steps = _steps.data();
    // The queue says which nodes come next: their lists are fetched a few nodes ahead, the node's own
    // first and what it points to once that is in.
    constexpr size_t FAR = 8;
    constexpr size_t NEAR = 4;
    for (size_t head = 0; head < tail; ++head) {
        if (head + FAR < tail) {
            const std::uint32_t later = queue[head + FAR];
            __builtin_prefetch(edgeStart + later);
            __builtin_prefetch(steps + later);
        }
        if (head + NEAR < tail) {
            const std::uint32_t soon = queue[head + NEAR];
            __builtin_prefetch(edgeNode + edgeStart[soon]);
            __builtin_prefetch(edgeStart + steps[soon].Parent);
        }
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
