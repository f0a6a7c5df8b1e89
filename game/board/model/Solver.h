#pragma once
// Optimal solver for one board: breadth-first search over compact states, from the start or from any
// position reached mid-level.

#include "game/board/model/Board.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace game {

// One drag: the level entry that moves and how far, in cells along its own data axis (x for pieces
// along x, z for pieces along z; positive toward higher data coordinates). On the right board the
// world shows x mirrored, so a drag there moves -Delta world units along x (Board::WorldDelta).
struct SolverMove {
    int Entry = 0;
    int Delta = 0;

    bool operator==(const SolverMove& other) const = default;
};

enum class SolveStatus {
    Solved,      // Moves and Path hold an optimal solution (0 moves when the pet is already at the goal)
    NoSolution,  // the goal is out of reach from this position
    TooLarge,    // the search met its state limit first
    Invalid,     // the given state is not a position of this board
    Stopped,     // the stop flag was raised before the search ended
};

struct Solution {
    SolveStatus Status = SolveStatus::NoSolution;
    int Moves = -1;
    std::vector<SolverMove> Path;
    size_t StatesVisited = 0;

    bool Solved() const { return Status == SolveStatus::Solved; }
};

// Every position reachable from a start, with each one's distance to the nearest goal position.
struct Component {
    std::vector<std::uint64_t> Keys;      // packed states, in breadth-first order from the start
    std::vector<std::int16_t> Distances;  // moves to the nearest goal; -1 when no goal is in reach
    int MaxDistance = -1;
    bool Complete = false;  // false when the state limit cut the exploration short
};

// Keeps its buffers between calls, so reuse one Solver for many boards. Not thread-safe: one per thread.
class Solver {
public:
    static constexpr size_t DEFAULT_MAX_STATES = size_t{1} << 22;

    explicit Solver(size_t maxStates = DEFAULT_MAX_STATES);

    // A cap for the searches to come; an exploration cut short by it reports the component incomplete.
    void SetMaxStates(size_t maxStates) { _maxStates = maxStates; }
    // A flag another thread may raise to end a search early (null: none); the solve then reports
    // Stopped.
    void SetStopFlag(const std::atomic<bool>* stop) { _stop = stop; }

    Solution Solve(const Board& board);
    // From any position of the board, e.g. for a hint in the middle of a level.
    Solution Solve(const Board& board, const BoardState& from);

    // Explores all of `from`'s connected positions and the distance of each to the goal.
    bool Explore(const Board& board, const BoardState& from, Component& out);
    // Meets `from`'s connected positions in the order Explore lists them, without a table of its own:
    // the caller, who knows the component already, says through `isNew` whether a position is met for
    // the first time (and notes it), and the walk stops at the first new one `isWanted` takes, which
    // `found` then holds. False when none is taken or `from` is not a position of the board.
    bool Walk(const Board& board, const BoardState& from, const std::function<bool(std::uint64_t)>& isNew,
              const std::function<bool(std::uint64_t)>& isWanted, std::uint64_t& found);
    // Turns a key of Component::Keys back into a state of the board it came from.
    static BoardState UnpackState(const Board& board, std::uint64_t key);
    // A key holds each moving piece's position in this many bits, the first mover lowest.
    static constexpr int BITS_PER_POSITION = 3;
    static constexpr int MAX_MOVERS = 64 / BITS_PER_POSITION;

private:
    struct Mover {
        int Piece = 0;  // index into Board::Pieces
        int Shift = 0;  // bit offset of its position in a packed key
        int MaxPosition = 0;
        std::uint64_t Masks[8] = {};  // cells covered at each position
    };

    // Explore's listing only (PrepareLines), apart from the movers so that a small board's solve does
    // not carry it: a mover's line of the occupancy as one byte, (((occupied >> Shift) & Mask) * Gather)
    // >> Drop, cells past its reach counted as taken.
    struct Line {
        int Shift = 0;
        int Drop = 0;
        std::uint64_t Mask = 0;
        std::uint64_t Gather = 0;
        std::uint32_t Beyond = 0;
        const std::uint32_t (*Places)[256] = nullptr;  // the place lists for its length, by place and line
        std::uint64_t Around[8] = {};                  // at each position, the cells it would slide into
    };

    bool Prepare(const Board& board);
    // The movers' lines and place lists, which only Explore's listing reads.
    void PrepareLines(const Board& board);
    std::uint64_t Pack(const BoardState& state) const;
    std::uint64_t Occupancy(std::uint64_t key) const;
    // `packed`: one word a slot where the key and index fit. Explore's large tables gain from the
    // halved size; Solve's stay in cache and would only pay for the unpacking.
    void ResetTable(size_t expected, bool packed);
    struct Step;
    // Half full, unless the state limit is reached: the search ends within a state's moves of it, and
    // a table doubled then would be the largest allocation of all for nothing.
    bool NeedsGrowth() const { return (_keys.size() + 1) * 2 > SlotCount() && _keys.size() < _maxStates; }
    void Grow();
    size_t SlotOf(std::uint64_t key) const;
    bool IsGoal(std::uint64_t key) const;
    // Whether the pet, not yet at the goal, has nothing between it and the goal cell.
    bool HasClearRun(std::uint64_t key, std::uint64_t occupied) const;

    // The places the mover can slide to from `pos`, in ForEachNeighbour's order, packed three bits each
    // with their count in the top byte.
    static std::uint32_t PlacesOf(const Line& line, int pos, std::uint64_t occupied);

    template <typename Visit>
    void ForEachNeighbour(std::uint64_t key, size_t skip, Visit&& visit) const;

    size_t _maxStates;
    const std::atomic<bool>* _stop = nullptr;
    std::vector<Mover> _movers;
    std::vector<Line> _lines;
    std::uint64_t _walls = 0;
    int _petMover = -1;
    int _petShift = 0;
    std::uint64_t _exitLane[8] = {};  // per pet position: the exit-row cells from its front to the goal

    std::vector<std::uint64_t> _keys;
    // How each node was reached, beside each other so a new node is one write.
    struct Step {
        std::uint32_t Parent = 0;
        std::uint8_t Mover = 0;
        std::int8_t Delta = 0;
        // Explore only: the parent's moves of the same mover, this one among them, as an offset into
        // the parent's neighbour list and a count (the padding of the struct holds them).
        std::uint8_t SiblingFrom = 0;
        std::uint8_t SiblingCount = 0;
    };
    std::vector<Step> _steps;
    // Open addressing with each key beside its node index, so a probe touches one cache line. A slot is
    // one word, the node index above the key's bits, when both fit in 64 bits (up to 14 movers at the
    // generator's state limit); else two words, the key and then the index. Packed keys never have all
    // ones, so an all-ones word marks an empty slot.
    static constexpr std::uint64_t EMPTY_SLOT = ~std::uint64_t{0};
    std::vector<std::uint64_t> _table;
    size_t _tableMask = 0;  // slots - 1
    int _tableShift = 54;   // 64 - log2(slots), for the hash
    int _slotWords = 1;     // 1 packed, 2 wide
    int _keyBits = 0;       // packed: the node index starts here
    std::uint64_t _keyMask = 0;
    size_t SlotCount() const { return _table.empty() ? 0 : _tableMask + 1; }
    // Slot access for a layout fixed at compile time, so the searches' probes pay nothing for the choice.
    template <int Words>
    bool SlotEmpty(size_t slot) const {
        return _table[slot * Words] == EMPTY_SLOT;
    }
    template <int Words>
    bool SlotHolds(size_t slot, std::uint64_t key) const {
        if constexpr (Words == 1) return (_table[slot] & _keyMask) == key;
        return _table[slot * 2] == key;
    }
    template <int Words>
    std::uint32_t SlotNode(size_t slot) const {
        if constexpr (Words == 1) return static_cast<std::uint32_t>(_table[slot] >> _keyBits);
        return static_cast<std::uint32_t>(_table[slot * 2 + 1]);
    }
    template <int Words>
    void SetSlot(size_t slot, std::uint64_t key, std::uint32_t node) {
        if constexpr (Words == 1) {
            _table[slot] = key | (std::uint64_t{node} << _keyBits);
        } else {
            _table[slot * 2] = key;
            _table[slot * 2 + 1] = node;
        }
    }
    // Index of the node holding `key`, or adds it (reached by the step `makeStep` makes, only called
    // then; its home slot already worked out and perhaps fetched ahead) and returns ~index when new.
    template <int Words, typename MakeStep>
    std::int64_t FindOrAddIn(std::uint64_t key, size_t slot, MakeStep&& makeStep);
    // Solve's breadth-first search from the start node, to the first state with a clear run (Solve's
    // tables are two-word: see ResetTable).
    struct SearchEnd {
        std::int64_t LastRun = -1;
        bool Full = false;
        bool Stopped = false;
    };
    SearchEnd Search(std::uint64_t start);
    // Explore's breadth-first pass: every state of the component, with its neighbour lists; false when
    // the state limit cut it short.
    template <int Words>
    bool ListComponent(std::uint64_t start, size_t& edges);
    // The layout for the coming search, from its movers and state limit.
    void ChooseSlotLayout(bool packed, int& words, int& keyBits) const;
    std::vector<std::uint32_t> _queue;
    // Explore's neighbour lists: node i's neighbours are _edgeNode[_edgeStart[i] .. _edgeStart[i + 1]),
    // listed mover by mover. Sized up as needed and never shrunk; only the front is used.
    std::vector<std::uint32_t> _edgeStart;
    std::vector<std::uint32_t> _edgeNode;
};

}  // namespace game
