#include "tools/levels/Generator.h"

#include "tools/levels/BossBoards.h"

#include "game/board/model/Board.h"
#include "game/board/model/BoardGeometry.h"
#include "game/board/model/Solver.h"
#include "tools/levels/Curve.h"
#include "tools/levels/NearCopy.h"
#include "tools/levels/PuzzleIdentity.h"
#include "tools/levels/Random.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>

#include <sched.h>

namespace levels {

using game::BlockDisplayType;

namespace {

// Components larger than this are open boards with little to solve; skipping them keeps a step cheap.
constexpr size_t MAX_COMPONENT_STATES = size_t{1} << 20;
// Steps without progress before the search starts again from a fresh random board.
constexpr int RESTART_AFTER = 1500;
constexpr int OBSTACLE_PERCENT = 12;
constexpr int STEP_BACK_PERCENT = 5;
constexpr int INVALID_SCORE = 1 << 20;
constexpr int MAX_REGENERATION_ROUNDS = 50;
// The boss search's streams are numbered past any attempt a generation run makes.
constexpr std::uint64_t BOSS_STREAM_BASE = 1000;
// A boss stream from a given board has this share of the budget (one in five).
constexpr int GIVEN_BUDGET_SHARE = 5;
// A stalled boss climb goes on from its own longest board this often, else from a random one.
constexpr int RESUME_PERCENT = 50;
// A boss search may start from a board whose component is wider than a generation run would take.
constexpr size_t BOSS_SEARCH_MAX_STATES = size_t{1} << 18;

bool AlongX(BlockDisplayType type) {
    return type == BlockDisplayType::Player_L || type == BlockDisplayType::Player_R ||
           type == BlockDisplayType::Block_2_H || type == BlockDisplayType::Block_3_H;
}

int LengthOf(BlockDisplayType type) {
    switch (type) {
        case BlockDisplayType::Block_3_V:
        case BlockDisplayType::Block_3_H:
            return game::LONG_PIECE_LENGTH;
        case BlockDisplayType::Block_Obstacle:
            return 1;
        default:
            return game::SHORT_PIECE_LENGTH;
    }
}

int WidthOf(const PiecePlace& p) {
    return AlongX(p.Type) ? LengthOf(p.Type) : 1;
}
int DepthOf(const PiecePlace& p) {
    return AlongX(p.Type) ? 1 : LengthOf(p.Type);
}

using Cells = std::array<std::array<bool, game::BOARD_COLUMNS>, game::BOARD_ROWS>;

Cells Occupied(const Layout& layout) {
    Cells cells{};
    for (const PiecePlace& p : layout) {
        for (int r = p.Row; r < p.Row + DepthOf(p); ++r) {
            for (int c = p.Column; c < p.Column + WidthOf(p); ++c) cells[size_t(r)][size_t(c)] = true;
        }
    }
    return cells;
}

bool Fits(const Cells& cells, const PiecePlace& p) {
    if (p.Column < 0 || p.Row < 0 || p.Column + WidthOf(p) > game::BOARD_COLUMNS ||
        p.Row + DepthOf(p) > game::BOARD_ROWS) {
        return false;
    }
    for (int r = p.Row; r < p.Row + DepthOf(p); ++r) {
        for (int c = p.Column; c < p.Column + WidthOf(p); ++c) {
            if (cells[size_t(r)][size_t(c)]) return false;
        }
    }
    return true;
}

int ObstacleCount(const Layout& layout) {
    return static_cast<int>(std::count_if(layout.begin(), layout.end(), [](const PiecePlace& p) {
        return p.Type == BlockDisplayType::Block_Obstacle;
    }));
}

// A random piece on free cells. Nothing else goes along x in the exit row, and no obstacle sits in front
// of the pet there: both would only shut the exit.
bool AddRandomPiece(Random& rng, const BoardPlan& plan, Layout& layout) {
    const Cells cells = Occupied(layout);
    const bool obstacleAllowed = ObstacleCount(layout) < plan.MaxObstacles;
    for (int attempt = 0; attempt < 24; ++attempt) {
        PiecePlace p;
        if (obstacleAllowed && rng.Chance(OBSTACLE_PERCENT)) {
            p.Type = BlockDisplayType::Block_Obstacle;
        } else {
            static constexpr BlockDisplayType KINDS[10] = {
                BlockDisplayType::Block_2_V, BlockDisplayType::Block_2_V, BlockDisplayType::Block_2_V,
                BlockDisplayType::Block_3_V, BlockDisplayType::Block_3_V, BlockDisplayType::Block_2_H,
                BlockDisplayType::Block_2_H, BlockDisplayType::Block_2_H, BlockDisplayType::Block_3_H,
                BlockDisplayType::Block_3_H};
            p.Type = KINDS[rng.Below(10)];
        }
        p.Column = rng.Below(game::BOARD_COLUMNS - WidthOf(p) + 1);
        p.Row = rng.Below(game::BOARD_ROWS - DepthOf(p) + 1);
        if (p.Row == game::EXIT_ROW && DepthOf(p) == 1) {
            if (AlongX(p.Type)) continue;
            if (p.Type == BlockDisplayType::Block_Obstacle && p.Column > layout.front().Column) continue;
        }
        if (!Fits(cells, p)) continue;
        layout.push_back(p);
        return true;
    }
    return false;
}

Layout RandomLayout(Random& rng, const BoardPlan& plan) {
    Layout layout;
    layout.push_back({BlockDisplayType::Player_L, rng.Below(4), game::EXIT_ROW});
    const int pieces = rng.Between(plan.MinPieces, plan.MaxPieces);
    for (int tries = 0; static_cast<int>(layout.size()) - 1 < pieces && tries < 200; ++tries) {
        AddRandomPiece(rng, plan, layout);
    }
    return layout;
}

Layout Mutate(Random& rng, const BoardPlan& plan, const Layout& from) {
    Layout layout = from;
    const int pieces = static_cast<int>(layout.size()) - 1;
    const int choice = rng.Below(100);
    if (choice < 30 && pieces < plan.MaxPieces) {
        AddRandomPiece(rng, plan, layout);
    } else if (choice < 55 && pieces > plan.MinPieces) {
        layout.erase(layout.begin() + 1 + rng.Below(pieces));
    } else if (pieces > 0) {
        // Take one piece away and put a random one somewhere else.
        layout.erase(layout.begin() + 1 + rng.Below(pieces));
        AddRandomPiece(rng, plan, layout);
    }
    return layout;
}

game::LevelDataObject SingleBoard(const Layout& layout) {
    game::LevelDataObject level;
    for (const PiecePlace& p : layout) {
        level.Position.push_back({game::PieceCentre(game::FIRST_COLUMN_X, p.Column, WidthOf(p)), 0.0f,
                                  game::PieceCentre(game::FIRST_ROW_Z, p.Row, DepthOf(p))});
        level.Type.push_back(static_cast<int>(p.Type));
        level.Side.push_back(0);
    }
    return level;
}

struct Evaluation {
    int Score = INVALID_SCORE;
    int Moves = -1;
    Layout Chosen;
    // False when the score came from a component met before: the board to take is then not worked out
    // until the search takes it (most candidates it never takes).
    bool Placed = true;
};

// The layout's pieces at a position of its board; none when one lies past the board's edge.
std::optional<Layout> LayoutAt(const Layout& layout, const game::Board& board, std::uint64_t key) {
    const game::BoardState state = game::Solver::UnpackState(board, key);
    Layout at = layout;
    for (size_t k = 0; k < at.size(); ++k) {
        PiecePlace& p = at[k];
        if (AlongX(p.Type)) {
            p.Column = state[k];
        } else if (p.Type != BlockDisplayType::Block_Obstacle) {
            p.Row = state[k];
        }
        if (p.Column + WidthOf(p) > game::BOARD_COLUMNS) return std::nullopt;
    }
    return at;
}

// Explores every position the pieces can reach, each with its optimal distance to the goal, once. Every
// distance from 0 to the farthest occurs (a position one move from a goal-nearer one), so the target is
// in reach exactly when the farthest position is at least that far; the position taken is the first at
// the wanted distance in breadth-first order from `layout`, so the nearest to it.
Evaluation Evaluate(game::Solver& solver, game::Component& component, const Layout& layout, int target) {
    Evaluation result;
    const game::BoardBuildResult built = game::Board::FromLevel(SingleBoard(layout), false);
    if (!built.Ok()) return result;
    const game::Board& board = *built.Built;
    if (!solver.Explore(board, board.StartState(), component) || component.MaxDistance < 1) return result;
    const int wanted = std::min(target, component.MaxDistance);
    for (size_t i = 0; i < component.Keys.size(); ++i) {
        if (component.Distances[i] != wanted) continue;
        std::optional<Layout> chosen = LayoutAt(layout, board, component.Keys[i]);
        if (!chosen) continue;
        result.Score = target - wanted;
        result.Moves = wanted;
        result.Chosen = std::move(*chosen);
        break;
    }
    return result;
}

// The pieces of a layout by line (kind and the coordinate it cannot change), and the movers' positions in
// that order. Two layouts of the same pieces are the same board whatever order they list them in; pieces
// alike on one line cannot pass each other, so their order along it is the same in every position of a
// component.
struct Lines {
    std::string Signature;
    std::vector<int> Positions;  // each mover's position along its line, lines in signature order
    std::vector<int> Movers;     // the index among the layout's movers (as a packed key counts them)
};

Lines LinesOf(const Layout& layout) {
    struct Item {
        int Type, Column, Row, Position, Mover;
    };
    std::vector<Item> items;
    items.reserve(layout.size());
    int movers = 0;
    for (const PiecePlace& p : layout) {
        const bool wall = p.Type == BlockDisplayType::Block_Obstacle;
        const bool alongX = AlongX(p.Type);
        items.push_back({static_cast<int>(p.Type), alongX ? -1 : p.Column, alongX || wall ? p.Row : -1,
                         wall ? -1 : (alongX ? p.Column : p.Row), wall ? -1 : movers});
        if (!wall) ++movers;
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::tie(a.Type, a.Column, a.Row, a.Position) < std::tie(b.Type, b.Column, b.Row, b.Position);
    });
    Lines lines;
    lines.Signature.reserve(items.size() * 3);
    for (const Item& item : items) {
        lines.Signature += static_cast<char>(item.Type);
        lines.Signature += static_cast<char>(item.Column + 1);
        lines.Signature += static_cast<char>(item.Row + 1);
        if (item.Mover < 0) continue;
        lines.Positions.push_back(item.Position);
        lines.Movers.push_back(item.Mover);
    }
    return lines;
}

// Components a search has explored, each position with its distance to the goal, to look a board's
// start up in and to walk for the board to take. They live in one ring kept by the worker from board to
// board, so a search allocates nothing for them: a new component takes the place of the oldest, and one
// met again from the older half of the ring moves to the front, so the components a search keeps coming
// back to (those of the board it stays on) stay while the ones it left behind go.
class KnownComponents {
public:
    explicit KnownComponents(size_t capacity) : _capacity(capacity) {}

    static constexpr int BITS_PER_POSITION = game::Solver::BITS_PER_POSITION;
    static constexpr size_t MAX_MOVERS = game::Solver::MAX_MOVERS;
    // A distance in a byte, its top bit free for a walk's marks: a board's distances stay far below.
    static constexpr int MAX_KEPT_DISTANCE = 126;

    struct Entry {
        std::string Signature;
        std::array<std::uint8_t, MAX_MOVERS> Movers{};  // per place of Lines::Positions, the packed mover
        int MaxDistance = -1;
        size_t Offset = 0;  // of its open-addressing table in the ring
        size_t Slots = 0;
        std::uint64_t Serial = 0;     // order of writing, oldest lowest
        std::uint64_t WrittenAt = 0;  // slots the ring had taken before it, for its age
        bool Live = true;             // false once moved to the front
    };

    void Clear() {
        _entries.clear();
        _bySignature.clear();
        _head = 0;
        _written = 0;
    }

    // The known component holding the layout's start, if any; good until the next Find or Remember.
    const Entry* Find(const Lines& lines) {
        const auto known = _bySignature.find(lines.Signature);
        if (known == _bySignature.end()) return nullptr;
        for (const std::uint64_t serial : known->second) {
            Entry& entry = _entries[static_cast<size_t>(serial - _entries.front().Serial)];
            std::uint64_t key = 0;
            for (size_t j = 0; j < lines.Positions.size(); ++j) {
                key |= static_cast<std::uint64_t>(lines.Positions[j])
                       << (BITS_PER_POSITION * entry.Movers[j]);
            }
            if (!SlotOf(entry, key)) continue;
            if (_written - entry.WrittenAt > _capacity / 2) return &MoveToFront(entry);
            return &entry;
        }
        return nullptr;
    }

    void Remember(const Lines& lines, const game::Component& component) {
        const size_t states = component.Keys.size();
        // Three quarters full at most: a lookup then takes a few probes.
        const size_t slots = states + states / 3 + 1;
        if (slots > _capacity / 2 || lines.Movers.size() > MAX_MOVERS ||
            component.MaxDistance > MAX_KEPT_DISTANCE) {
            return;
        }
        Entry entry;
        entry.Signature = lines.Signature;
        for (size_t j = 0; j < lines.Movers.size(); ++j)
            entry.Movers[j] = static_cast<std::uint8_t>(lines.Movers[j]);
        entry.MaxDistance = component.MaxDistance;
        entry.Slots = slots;
        entry.Offset = Take(slots);
        std::uint64_t* const keys = _keys.data() + entry.Offset;
        std::uint8_t* const distances = _distances.data() + entry.Offset;
        std::fill(keys, keys + slots, EMPTY);
        // Keys in breadth-first order land all over the table: their slots are fetched a few keys ahead.
        // The component is read through locals, as the byte writes could alias its vectors' pointers.
        const std::uint64_t* const from = component.Keys.data();
        const std::int16_t* const fromDistances = component.Distances.data();
        constexpr size_t AHEAD = 16;
        for (size_t i = 0; i < states; ++i) {
            if (i + AHEAD < states) {
                const size_t ahead = HomeOf(from[i + AHEAD], slots);
                __builtin_prefetch(keys + ahead, 1);
                __builtin_prefetch(distances + ahead, 1);
            }
            const std::uint64_t key = from[i];
            size_t slot = HomeOf(key, slots);
            while (keys[slot] != EMPTY) slot = slot + 1 == slots ? 0 : slot + 1;
            keys[slot] = key;
            distances[slot] =
                fromDistances[i] < 0 ? NO_DISTANCE : static_cast<std::uint8_t>(fromDistances[i]);
        }
        Add(std::move(entry));
    }

    // The first position, in the order Explore lists the component from the board's start, at `wanted`
    // moves that `take` accepts; none when there is none or the walk strays off the component (a
    // layout not of it).
    std::optional<std::uint64_t> FirstAt(game::Solver& solver, const game::Board& board, const Lines& lines,
                                         const Entry& entry, int wanted,
                                         const std::function<bool(std::uint64_t)>& take) {
        // The layout packs its movers in its own order, the component in that of the layout it was
        // explored from: a key is moved over place by place.
        std::array<std::uint8_t, MAX_MOVERS> shifts{};
        bool same = true;
        for (size_t j = 0; j < lines.Movers.size(); ++j) {
            shifts[static_cast<size_t>(lines.Movers[j])] =
                static_cast<std::uint8_t>(BITS_PER_POSITION * entry.Movers[j]);
            same = same && lines.Movers[j] == entry.Movers[j];
        }
        const size_t movers = lines.Movers.size();
        auto translate = [&](std::uint64_t key) {
            if (same) return key;
            std::uint64_t moved = 0;
            for (size_t m = 0; m < movers; ++m) {
                moved |= ((key >> (BITS_PER_POSITION * m)) & POSITION_MASK) << shifts[m];
            }
            return moved;
        };
        std::uint8_t* const distances = _distances.data() + entry.Offset;
        size_t last = 0;
        bool strayed = false;
        auto isNew = [&](std::uint64_t key) {
            const std::optional<size_t> slot = SlotOf(entry, translate(key));
            if (!slot) {
                strayed = true;
                return false;
            }
            if (distances[*slot] & MARK) return false;
            distances[*slot] |= MARK;
            last = *slot;
            return true;
        };
        auto isWanted = [&](std::uint64_t key) { return distances[last] == (wanted | MARK) && take(key); };
        std::uint64_t found = 0;
        const bool ok = solver.Walk(board, board.StartState(), isNew, isWanted, found);
        // One pass over the table clears the marks, cheaper than a list of them.
        for (size_t slot = 0; slot < entry.Slots; ++slot) distances[slot] &= static_cast<std::uint8_t>(~MARK);
        if (!ok || strayed) return std::nullopt;
        return found;
    }

private:
    static constexpr std::uint64_t EMPTY = ~std::uint64_t{0};
    static constexpr std::uint64_t POSITION_MASK = (std::uint64_t{1} << BITS_PER_POSITION) - 1;
    static constexpr std::uint8_t NO_DISTANCE = MAX_KEPT_DISTANCE + 1;
    static constexpr std::uint8_t MARK = 0x80;

    static size_t HomeOf(std::uint64_t key, size_t slots) {
        __extension__ using Wide = unsigned __int128;
        return static_cast<size_t>((Wide{key * 0x9e3779b97f4a7c15ull} * slots) >> 64);
    }

    std::optional<size_t> SlotOf(const Entry& entry, std::uint64_t key) const {
        const std::uint64_t* const keys = _keys.data() + entry.Offset;
        for (size_t slot = HomeOf(key, entry.Slots); keys[slot] != EMPTY;
             slot = slot + 1 == entry.Slots ? 0 : slot + 1) {
            if (keys[slot] == key) return slot;
        }
        return std::nullopt;
    }

    // Room for a table of `slots` at the ring's head, the oldest entries in its way let go.
    size_t Take(size_t slots) {
        if (_keys.capacity() < _capacity) {
            _keys.reserve(_capacity);
            _distances.reserve(_capacity);
        }
        if (_head + slots > _capacity) {
            // The tail past the head is the oldest part: it goes as the ring starts over.
            while (!_entries.empty() && _entries.front().Offset >= _head) Drop();
            _head = 0;
        }
        while (!_entries.empty() && _entries.front().Offset >= _head &&
               _entries.front().Offset < _head + slots) {
            Drop();
        }
        const size_t offset = _head;
        if (_keys.size() < offset + slots) {
            _keys.resize(offset + slots);
            _distances.resize(offset + slots);
        }
        _head = offset + slots;
        return offset;
    }

    void Add(Entry entry) {
        entry.Serial = _entries.empty() ? 0 : _entries.back().Serial + 1;
        entry.WrittenAt = _written;
        _written += entry.Slots;
        _bySignature[entry.Signature].push_back(entry.Serial);
        _entries.push_back(std::move(entry));
    }

    void Drop() {
        const Entry& oldest = _entries.front();
        if (oldest.Live) Unlist(oldest);
        _entries.pop_front();
    }

    void Unlist(const Entry& entry) {
        const auto listed = _bySignature.find(entry.Signature);
        std::vector<std::uint64_t>& serials = listed->second;
        serials.erase(std::find(serials.begin(), serials.end(), entry.Serial));
        if (serials.empty()) _bySignature.erase(listed);
    }

    // Copies an entry to the head; the table moves as it is, its slots relative to its start.
    Entry& MoveToFront(Entry& entry) {
        Entry moved = entry;
        Unlist(entry);
        entry.Live = false;
        const size_t from = moved.Offset;
        moved.Offset = Take(moved.Slots);
        std::memmove(_keys.data() + moved.Offset, _keys.data() + from, moved.Slots * sizeof(std::uint64_t));
        std::memmove(_distances.data() + moved.Offset, _distances.data() + from, moved.Slots);
        moved.Live = true;
        Add(std::move(moved));
        return _entries.back();
    }

    size_t _capacity;  // slots of the ring: a bound on the memory it takes
    std::vector<std::uint64_t> _keys;
    std::vector<std::uint8_t> _distances;
    std::deque<Entry> _entries;  // oldest first
    std::unordered_map<std::string, std::vector<std::uint64_t>> _bySignature;
    size_t _head = 0;
    std::uint64_t _written = 0;
};

// The board to take from a layout whose component is known, walked instead of explored: the same board
// Evaluate takes. None when the store does not hold it.
std::optional<Evaluation> PlaceFromKnown(game::Solver& solver, KnownComponents& known, const Layout& layout,
                                         int target) {
    const Lines lines = LinesOf(layout);
    const KnownComponents::Entry* entry = known.Find(lines);
    if (!entry || entry->MaxDistance < 1) return std::nullopt;
    const game::BoardBuildResult built = game::Board::FromLevel(SingleBoard(layout), false);
    if (!built.Ok()) return std::nullopt;
    const game::Board& board = *built.Built;
    const int wanted = std::min(target, entry->MaxDistance);
    Layout chosen;
    const std::optional<std::uint64_t> found =
        known.FirstAt(solver, board, lines, *entry, wanted, [&](std::uint64_t key) {
            std::optional<Layout> at = LayoutAt(layout, board, key);
            if (at) chosen = std::move(*at);
            return at.has_value();
        });
    if (!found) return std::nullopt;
    Evaluation e;
    e.Score = target - wanted;
    e.Moves = wanted;
    e.Chosen = std::move(chosen);
    return e;
}

// A solver keeps the buffers of the widest component it met, and a worker keeps its solver from board to
// board: after one of the rare wide components they are let go, so that two workers' widest explorations
// do not add up (a fresh solver grows its buffers again in a few milliseconds).
constexpr size_t RELEASE_ABOVE_STATES = size_t{1} << 18;

void ReleaseIfWide(game::Solver& solver, game::Component& component, size_t maxStates) {
    if (component.Keys.size() <= RELEASE_ABOVE_STATES) return;
    solver = game::Solver(MAX_COMPONENT_STATES);
    solver.SetMaxStates(maxStates);
    component = game::Component{};
}

// A search meets the same boards again and again (above all the few that take one piece away from a
// board it stays on), and a board's evaluation depends on nothing else: each is worked out once. It also
// meets the same components from other starts (the board it stays on moves within its component, and a
// board with one piece less often keeps the component it had): a component's farthest distance, and so
// the score, does not depend on the start, so a known component is looked up instead of explored, and
// walked for the board to take only when the search takes it.
class EvaluationCache {
public:
    EvaluationCache(game::Solver& solver, game::Component& component, KnownComponents& known, int target,
                    size_t maxStates)
        : _solver(solver), _component(component), _components(known), _target(target), _maxStates(maxStates) {
        _components.Clear();
    }

    // The evaluation, perhaps without its board (Placed false): see Place.
    Evaluation operator()(const Layout& layout) {
        std::string key = KeyOf(layout);
        if (const auto found = _known.find(key); found != _known.end()) return Unpack(layout, found->second);
        if (_known.size() >= MAX_ENTRIES) _known.clear();
        Evaluation e = Compute(layout);
        if (layout.size() <= MAX_PACKED_PIECES) _known.emplace(std::move(key), Pack(e));
        return e;
    }

    // The evaluation with the board it takes, when only its score is known: from the known component,
    // or explored again when the store has let the component go since.
    Evaluation Place(const Layout& layout, Evaluation evaluation) {
        if (evaluation.Placed || evaluation.Score >= INVALID_SCORE) return evaluation;
        std::optional<Evaluation> placed = PlaceFromKnown(_solver, _components, layout, _target);
        if (!placed) placed = Explore(layout, LinesOf(layout));
#ifndef NDEBUG
        const Evaluation full = Evaluate(_solver, _component, layout, _target);
        assert(full.Score == placed->Score && full.Moves == placed->Moves && full.Chosen == placed->Chosen);
#endif
        assert(placed->Score == evaluation.Score && placed->Moves == evaluation.Moves);
        if (layout.size() <= MAX_PACKED_PIECES) _known[KeyOf(layout)] = Pack(*placed);
        return std::move(*placed);
    }

private:
    static constexpr size_t MAX_ENTRIES = 1 << 16;
    // An evaluation as kept: the board it takes is the layout's pieces at other places along their
    // lines, so only the places are kept, three bits a piece.
    struct Known {
        int Score = INVALID_SCORE;
        int Moves = -1;
        std::uint64_t Places = 0;
        bool Placed = true;
    };
    static constexpr size_t PLACE_BITS = 3;
    static constexpr size_t MAX_PACKED_PIECES = 64 / PLACE_BITS;

    static int PlaceOf(const PiecePlace& p) {
        return AlongX(p.Type) ? p.Column : p.Row;
    }

    static Known Pack(const Evaluation& e) {
        Known known{e.Score, e.Moves, 0, e.Placed};
        for (size_t k = 0; k < e.Chosen.size(); ++k) {
            known.Places |= static_cast<std::uint64_t>(PlaceOf(e.Chosen[k])) << (PLACE_BITS * k);
        }
        return known;
    }

    static Evaluation Unpack(const Layout& layout, const Known& known) {
        Evaluation e;
        e.Score = known.Score;
        e.Moves = known.Moves;
        e.Placed = known.Placed;
        if (!known.Placed || known.Score >= INVALID_SCORE) return e;
        e.Chosen = layout;
        for (size_t k = 0; k < layout.size(); ++k) {
            const int place = static_cast<int>((known.Places >> (PLACE_BITS * k)) & 7);
            PiecePlace& p = e.Chosen[k];
            if (AlongX(p.Type)) {
                p.Column = place;
            } else if (p.Type != BlockDisplayType::Block_Obstacle) {
                p.Row = place;
            }
        }
        return e;
    }

    static std::string KeyOf(const Layout& layout) {
        std::string key;
        key.reserve(layout.size() * 3);
        for (const PiecePlace& p : layout) {
            key += static_cast<char>(p.Type);
            key += static_cast<char>(p.Column);
            key += static_cast<char>(p.Row);
        }
        return key;
    }

    Evaluation Compute(const Layout& layout) {
        const Lines lines = LinesOf(layout);
        if (const KnownComponents::Entry* entry = _components.Find(lines)) {
            // The board is sound (its component was explored from another start of it) and its start
            // a position of it, as Evaluate would have found.
            Evaluation e;
            if (entry->MaxDistance < 1) return e;
            e.Moves = std::min(_target, entry->MaxDistance);
            e.Score = _target - e.Moves;
            e.Placed = false;
            return e;
        }
        return Explore(layout, lines);
    }

    Evaluation Explore(const Layout& layout, const Lines& lines) {
        _component.Complete = false;
        Evaluation e = Evaluate(_solver, _component, layout, _target);
        if (_component.Complete) _components.Remember(lines, _component);
        ReleaseIfWide(_solver, _component, _maxStates);
        return e;
    }

    game::Solver& _solver;
    game::Component& _component;
    KnownComponents& _components;
    int _target;
    size_t _maxStates;
    std::unordered_map<std::string, Known> _known;
};

struct BoardJob {
    int Level = 0;
    bool Right = false;
    int Attempt = 0;
};

struct BoardResult {
    Layout Board;
    int Moves = 0;
    PuzzleId Id;
    bool Kept = false;
};

// The board's puzzle, from a fresh exploration of its component.
PuzzleId IdOf(game::Solver& solver, game::Component& component, const Layout& layout) {
    const game::BoardBuildResult built = game::Board::FromLevel(SingleBoard(layout), false);
    if (!built.Ok()) return {};
    return IdentifyPuzzle(solver, *built.Built, component).value_or(PuzzleId{});
}

BoardResult GenerateBoard(std::uint64_t seed, const BoardJob& job, const BoardPlan& plan, double budgetScale,
                          const Layout* startFrom, game::Solver& solver, game::Component& component,
                          KnownComponents& known) {
    Random rng(Random::Mix(seed, static_cast<std::uint64_t>(job.Level), job.Right ? 1 : 0,
                           static_cast<std::uint64_t>(job.Attempt)));
    const int budget = std::max(1, static_cast<int>(plan.Budget * budgetScale));
    solver.SetMaxStates(static_cast<size_t>(plan.MaxStates));
    EvaluationCache evaluate(solver, component, known, plan.Target, static_cast<size_t>(plan.MaxStates));
    auto fresh = [&]() {
        Layout layout;
        Evaluation e;
        while (e.Score >= INVALID_SCORE) {
            layout = RandomLayout(rng, plan);
            e = evaluate(layout);
        }
        return evaluate.Place(layout, std::move(e));
    };
    Evaluation current;
    // A board to improve on (a kept boss board that missed the bar) starts the first attempt.
    if (startFrom && job.Attempt == 0) current = evaluate.Place(*startFrom, evaluate(*startFrom));
    if (current.Score >= INVALID_SCORE) current = fresh();
    Evaluation best = current;
    int stall = 0;
    for (int step = 0; step < budget && best.Score > 0; ++step) {
        const Layout candidate = Mutate(rng, plan, current.Chosen);
        Evaluation next = evaluate(candidate);
        if (next.Score < current.Score) {
            stall = 0;
        } else {
            ++stall;
        }
        // Equal scores are kept too, so the search drifts across plateaus instead of sticking; the
        // longest searches also take a step one move back now and then, to leave a local top.
        const bool back =
            plan.Target == LONGEST_TARGET && next.Score == current.Score + 1 && rng.Chance(STEP_BACK_PERCENT);
        if (next.Score <= current.Score || back) current = evaluate.Place(candidate, std::move(next));
        if (current.Score < best.Score) best = current;
        if (stall > RESTART_AFTER) {
            current = fresh();
            stall = 0;
        }
    }
    solver.SetMaxStates(MAX_COMPONENT_STATES);
    const PuzzleId id = IdOf(solver, component, best.Chosen);
    ReleaseIfWide(solver, component, MAX_COMPONENT_STATES);
    return {best.Chosen, best.Moves, id, false};
}

// A board taken as it is (kept from a set or from the boss table), with its optimal moves and puzzle;
// none when it is not a sound board.
std::optional<BoardResult> FixedBoard(const Layout& layout, bool kept, game::Solver& solver,
                                      game::Component& component) {
    if (layout.empty()) return std::nullopt;
    const game::BoardBuildResult built = game::Board::FromLevel(SingleBoard(layout), false);
    if (!built.Ok()) return std::nullopt;
    const game::Solution solution = solver.Solve(*built.Built);
    if (!solution.Solved() || solution.Moves < 1) return std::nullopt;
    return BoardResult{layout, solution.Moves, IdOf(solver, component, layout), kept};
}

const BoardPlan& PlanOf(const LevelPlan& plan, bool right) {
    return right ? plan.Right : plan.Left;
}

// The boss boards of every boss level up to `last`, in level order, left before right, each a near-copy of
// none before it and a puzzle of its own: a kept board, else the seed's board from the table, else one
// the boss search makes with the boards before it as starts. The levels before `first` are made too (and
// left out of `boards`), since the later bosses must differ from them. A searched left board aims at the
// top of the bar unless its right board already has it; a right board aims at what its left one left.
void MakeBosses(const GeneratorOptions& options, int first, int last, std::vector<BoardResult>& boards,
                const std::vector<std::optional<Layout>>& improveOn, std::vector<bool>& fixedBoss) {
    game::Solver solver(MAX_COMPONENT_STATES);
    game::Component component;
    std::vector<BoardResult> accepted;
    auto usable = [&](const BoardResult& board) {
        const Places places = PlacesOf(board.Board);
        for (const BoardResult& other : accepted) {
            if (other.Id == board.Id || IsNearCopy(places, PlacesOf(other.Board))) return false;
        }
        return true;
    };
    for (int level = LOOP_START_LEVEL; level <= last; ++level) {
        if (!IsBossLevel(level)) continue;
        const bool inRange = level >= first;
        const size_t base = static_cast<size_t>(level - first) * 2;
        // Each side's board before any search: kept, or else the table's.
        std::optional<BoardResult> ready[2];
        for (int side = 0; side < 2; ++side) {
            if (inRange && boards[base + size_t(side)].Kept) {
                ready[side] = boards[base + size_t(side)];
            } else if (options.UseBossTable) {
                if (const std::optional<Layout> layout = BossLayout(options.Seed, level, side == 1))
                    ready[side] = FixedBoard(*layout, false, solver, component);
            }
        }
        int leftMoves = 0;
        for (int side = 0; side < 2; ++side) {
            const size_t index = base + size_t(side);
            BoardResult board;
            if (ready[side] && usable(*ready[side])) {
                board = *ready[side];
            } else {
                const int other = side == 0 ? (ready[1] ? ready[1]->Moves : 0) : leftMoves;
                BossSearchOptions search;
                search.Seed = options.Seed;
                search.Level = level;
                search.Right = side == 1;
                // A left board aims at the top of the bar unless its right board has it already, a right
                // board whenever its left one missed it: the other board of the level then only needs
                // the floor, which a walk from the first finds at once.
                search.Goal = other >= BOSS_TOP_MOVES ? BOSS_MIN_MOVES : BOSS_TOP_MOVES;
                search.Floor = search.Goal;
                // Its own board to improve on first, then the bosses before it that reach the goal,
                // longest first: a climb from a shorter one meets only near-copies of it on the way up.
                if (inRange && improveOn[index]) search.Starts.push_back(*improveOn[index]);
                std::vector<const BoardResult*> before;
                for (const BoardResult& known : accepted) before.push_back(&known);
                std::stable_sort(
                    before.begin(), before.end(),
                    [](const BoardResult* a, const BoardResult* b) { return a->Moves > b->Moves; });
                for (const BoardResult* known : before) {
                    if (known->Moves >= search.Goal) search.Starts.push_back(known->Board);
                    search.Distinct.push_back(known->Board);
                    search.Avoid.insert(known->Id);
                }
                search.Streams = options.BossStreams;
                search.Threads = options.Threads;
                search.BudgetScale = options.BudgetScale;
                const auto began = std::chrono::steady_clock::now();
                const BossSearchResult found = SearchBossBoard(search);
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
                std::optional<BoardResult> made;
                if (!found.Board.empty()) made = FixedBoard(found.Board, false, solver, component);
                // Nothing at all found (only with a tiny budget): the board stays to the ordinary search.
                if (!made) continue;
                board = std::move(*made);
                if (options.OnBoss)
                    options.OnBoss({level, side == 1, board.Board, board.Moves, found.Stream, seconds});
            }
            if (side == 0) leftMoves = board.Moves;
            accepted.push_back(board);
            if (!inRange) continue;
            boards[index] = std::move(board);
            fixedBoss[index] = true;
            if (options.OnBoard) options.OnBoard(level, side == 1, boards[index].Moves);
        }
    }
}

}  // namespace

std::string CanonicalKey(const Layout& layout) {
    std::vector<std::tuple<int, int, int>> pieces;
    for (const PiecePlace& p : layout) {
        const int type = p.Type == BlockDisplayType::Player_R ? static_cast<int>(BlockDisplayType::Player_L)
                                                              : static_cast<int>(p.Type);
        pieces.emplace_back(type, p.Column, p.Row);
    }
    std::sort(pieces.begin(), pieces.end());
    std::string key;
    for (const auto& [type, column, row] : pieces) {
        key += static_cast<char>('0' + type);
        key += static_cast<char>('0' + column);
        key += static_cast<char>('0' + row);
    }
    return key;
}

Layout MirrorLayout(const Layout& layout) {
    Layout mirrored = layout;
    for (PiecePlace& p : mirrored) p.Column = game::BOARD_COLUMNS - p.Column - WidthOf(p);
    return mirrored;
}

Layout LayoutOfBoard(const game::LevelDataObject& level, bool right) {
    Layout layout;
    const game::BoardBuildResult built = game::Board::FromLevel(level, right);
    if (!built.Ok()) return layout;
    for (const game::Piece& piece : built.Built->Pieces()) {
        const BlockDisplayType type = piece.IsPet() ? BlockDisplayType::Player_L : piece.Type;
        layout.push_back({type, piece.Column, piece.Row});
    }
    // The pet leads, as in every layout the generator makes.
    std::stable_partition(layout.begin(), layout.end(),
                          [](const PiecePlace& p) { return p.Type == BlockDisplayType::Player_L; });
    return layout;
}

game::LevelDataObject ComposeLevel(const Layout& left, const Layout& right) {
    game::LevelDataObject level;
    auto add = [&level](const PiecePlace& p, bool isRight) {
        const float xn = game::PieceCentre(game::FIRST_COLUMN_X, p.Column, WidthOf(p));
        level.Position.push_back(
            {game::NormaliseX(xn, isRight), 0.0f, game::PieceCentre(game::FIRST_ROW_Z, p.Row, DepthOf(p))});
        BlockDisplayType type = p.Type;
        if (type == BlockDisplayType::Player_L && isRight) type = BlockDisplayType::Player_R;
        level.Type.push_back(static_cast<int>(type));
        level.Side.push_back(isRight ? 1 : 0);
    };
    // Rows from the near edge, then columns as the world shows them, so the grow-in sweeps the same
    // way across both boards.
    auto sorted = [](const Layout& layout) {
        Layout rest(layout.begin() + 1, layout.end());
        std::stable_sort(rest.begin(), rest.end(), [](const PiecePlace& a, const PiecePlace& b) {
            return std::tie(a.Row, a.Column) < std::tie(b.Row, b.Column);
        });
        return rest;
    };
    add(left.front(), false);
    add(right.front(), true);
    const Layout l = sorted(left);
    const Layout r = sorted(right);
    for (size_t i = 0; i < std::max(l.size(), r.size()); ++i) {
        if (i < l.size()) add(l[i], false);
        if (i < r.size()) add(r[i], true);
    }
    return level;
}

std::vector<GeneratedLevel> GenerateLevels(const GeneratorOptions& options) {
    const int first = std::max(1, options.FirstLevel);
    const int last = std::min(LEVEL_COUNT, options.LastLevel);
    std::vector<GeneratedLevel> levels;
    if (first > last) return levels;
    const int count = last - first + 1;

    std::vector<LevelPlan> plans;
    for (int level = first; level <= last; ++level) plans.push_back(PlanFor(level));
    // Index 2k is level first + k's left board, 2k + 1 its right board.
    std::vector<BoardResult> boards(static_cast<size_t>(count) * 2);
    std::vector<int> attempts(boards.size(), 0);
    // Kept boards first; a boss board below the bar is the start its remake improves on.
    std::vector<std::optional<Layout>> improveOn(boards.size());
    {
        game::Solver solver(MAX_COMPONENT_STATES);
        game::Component component;
        for (size_t i = 0; i < boards.size(); ++i) {
            const int level = first + static_cast<int>(i / 2);
            const auto kept = options.Keep.find(level);
            if (kept == options.Keep.end()) continue;
            std::optional<BoardResult> board =
                FixedBoard(LayoutOfBoard(kept->second, i % 2 == 1), true, solver, component);
            // A board short of what its plan asks at least (a spike's) is made anew.
            if (board && board->Moves >= PlanOf(plans[i / 2], i % 2 == 1).Floor)
                boards[i] = std::move(*board);
        }
        for (size_t i = 0; i < boards.size(); i += 2) {
            if (!options.RemakeShortBosses || !IsBossLevel(first + static_cast<int>(i / 2))) continue;
            BoardResult& left = boards[i];
            BoardResult& right = boards[i + 1];
            for (BoardResult* board : {&left, &right}) {
                if (board->Kept && board->Moves < BOSS_MIN_MOVES) {
                    improveOn[static_cast<size_t>(board - boards.data())] = board->Board;
                    board->Kept = false;
                }
            }
            // Two kept boards under the top of the bar: the shorter one is made again.
            if (left.Kept && right.Kept && std::max(left.Moves, right.Moves) < BOSS_TOP_MOVES) {
                BoardResult& shorter = right.Moves < left.Moves ? right : left;
                improveOn[static_cast<size_t>(&shorter - boards.data())] = shorter.Board;
                shorter.Kept = false;
            }
        }
    }
    // The boss boards come first, so the others make way for them: see MakeBosses.
    std::vector<bool> fixedBoss(boards.size(), false);
    MakeBosses(options, first, last, boards, improveOn, fixedBoss);

    auto run = [&](std::vector<size_t> todo) {
        // The longest searches start first so they do not finish alone at the end; the results do not
        // depend on the order.
        std::stable_sort(todo.begin(), todo.end(), [&](size_t a, size_t b) {
            return PlanOf(plans[a / 2], a % 2 == 1).Budget > PlanOf(plans[b / 2], b % 2 == 1).Budget;
        });
        std::atomic<size_t> next{0};
        auto worker = [&]() {
            game::Solver solver(MAX_COMPONENT_STATES);
            game::Component component;
            KnownComponents known(options.KnownSlots);
            for (size_t k = next++; k < todo.size(); k = next++) {
                const size_t index = todo[k];
                const BoardJob job{first + static_cast<int>(index / 2), (index % 2) == 1, attempts[index]};
                const BoardPlan& plan = PlanOf(plans[index / 2], job.Right);
                const Layout* start = improveOn[index] ? &*improveOn[index] : nullptr;
                boards[index] = GenerateBoard(options.Seed, job, plan, options.BudgetScale, start, solver,
                                              component, known);
                if (options.OnBoard) options.OnBoard(job.Level, job.Right, boards[index].Moves);
            }
        };
        unsigned threads = ThreadCount(options.Threads);
        threads = std::min<unsigned>(threads, static_cast<unsigned>(std::max<size_t>(1, todo.size())));
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
        worker();
        for (auto& thread : pool) thread.join();
    };

    std::vector<size_t> todo;
    for (size_t i = 0; i < boards.size(); ++i) {
        if (i % 2 == 1 && plans[i / 2].MirrorTeach) continue;  // copied from its left board below
        if (!boards[i].Kept && !fixedBoss[i]) todo.push_back(i);
    }
    for (int round = 0; round < MAX_REGENERATION_ROUNDS; ++round) {
        run(todo);
        todo.clear();
        // The boss boards, then the others in level order: a board whose puzzle a board before it already
        // has (from whatever start), that shares most of its pieces' places with one before it, or a right
        // board that merely copies or mirrors its left one, is made again from the next attempt's stream.
        // The mirror lesson's right board is its left one on purpose.
        std::set<PuzzleId> seen;
        std::vector<Places> taken;
        for (size_t i = 0; i < boards.size(); ++i) {
            if (!fixedBoss[i]) continue;
            seen.insert(boards[i].Id);
            taken.push_back(PlacesOf(boards[i].Board));
        }
        for (size_t i = 0; i < boards.size(); ++i) {
            if (fixedBoss[i]) continue;
            const LevelPlan& plan = plans[i / 2];
            if (i % 2 == 1 && plan.MirrorTeach) {
                boards[i] = boards[i - 1];
                // Copied, not made, but a board of the run all the same: the progress counts it once.
                if (round == 0 && options.OnBoard) options.OnBoard(plan.Level, true, boards[i].Moves);
                continue;
            }
            bool clash = !seen.insert(boards[i].Id).second;
            if (i % 2 == 1) {
                const std::string key = CanonicalKey(boards[i].Board);
                const Layout& left = boards[i - 1].Board;
                clash = clash || key == CanonicalKey(left) || key == CanonicalKey(MirrorLayout(left));
            }
            const Places places = PlacesOf(boards[i].Board);
            clash = clash || std::any_of(taken.begin(), taken.end(),
                                         [&](const Places& other) { return IsNearCopy(places, other); });
            if (clash) {
                boards[i].Kept = false;
                ++attempts[i];
                todo.push_back(i);
            } else {
                taken.push_back(places);
            }
        }
        if (todo.empty()) break;
    }

    for (int k = 0; k < count; ++k) {
        GeneratedLevel level;
        level.Level = first + k;
        const BoardResult& left = boards[size_t(k) * 2];
        const BoardResult& right = boards[size_t(k) * 2 + 1];
        level.Data = ComposeLevel(left.Board, right.Board);
        level.LeftMoves = left.Moves;
        level.RightMoves = right.Moves;
        level.LeftTarget = plans[size_t(k)].Left.Target;
        level.RightTarget = plans[size_t(k)].Right.Target;
        level.LeftKept = left.Kept;
        level.RightKept = right.Kept;
        levels.push_back(std::move(level));
    }
    return levels;
}

std::vector<MadeBoss> GenerateBosses(const GeneratorOptions& options) {
    std::vector<BoardResult> boards(static_cast<size_t>(LEVEL_COUNT - LOOP_START_LEVEL + 1) * 2);
    const std::vector<std::optional<Layout>> improveOn(boards.size());
    std::vector<bool> fixedBoss(boards.size(), false);
    MakeBosses(options, LOOP_START_LEVEL, LEVEL_COUNT, boards, improveOn, fixedBoss);
    std::vector<MadeBoss> made;
    for (size_t i = 0; i < boards.size(); ++i) {
        if (!fixedBoss[i]) continue;
        made.push_back(
            {LOOP_START_LEVEL + static_cast<int>(i / 2), i % 2 == 1, boards[i].Board, boards[i].Moves});
    }
    return made;
}

std::optional<PickedBoard> PickBoard(const Layout& layout, int target, const Layout* exploredFrom) {
    game::Solver solver(MAX_COMPONENT_STATES);
    game::Component component;
    std::optional<Evaluation> picked;
    if (!exploredFrom) {
        picked = Evaluate(solver, component, layout, target);
    } else {
        component.Complete = false;
        Evaluate(solver, component, *exploredFrom, target);
        if (!component.Complete) return std::nullopt;
        KnownComponents known(std::max<size_t>(1024, component.Keys.size() * 3));
        known.Remember(LinesOf(*exploredFrom), component);
        picked = PlaceFromKnown(solver, known, layout, target);
    }
    if (!picked || picked->Score >= INVALID_SCORE) return std::nullopt;
    return PickedBoard{std::move(picked->Chosen), picked->Moves};
}

unsigned ThreadCount(int asked) {
    if (asked > 0) return static_cast<unsigned>(asked);
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof(cores), &cores) == 0) {
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&cores)));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

BossSearchResult SearchBossBoard(const BossSearchOptions& options) {
    BoardPlan plan = PlanOf(PlanFor(options.Level), options.Right);
    plan.Target = LONGEST_TARGET;
    const int budget = std::max(1, static_cast<int>(plan.Budget * options.BudgetScale));
    std::vector<BossSearchResult> results(static_cast<size_t>(std::max(0, options.Streams)));
    std::vector<Places> distinct;
    for (const Layout& board : options.Distinct) distinct.push_back(PlacesOf(board));
    // The lowest stream that reached the goal: a higher one can no longer win, so it stops or never starts.
    std::atomic<size_t> won{results.size()};
    std::atomic<size_t> next{0};
    auto worker = [&]() {
        game::Solver solver(BOSS_SEARCH_MAX_STATES);
        game::Component component;
        KnownComponents known(options.KnownSlots);
        for (size_t stream = next++; stream < results.size() && stream < won; stream = next++) {
            Random rng(Random::Mix(options.Seed, static_cast<std::uint64_t>(options.Level),
                                   options.Right ? 1 : 0, BOSS_STREAM_BASE + stream));
            BossSearchResult& best = results[stream];
            best.Stream = static_cast<int>(stream);
            auto consider = [&](const Evaluation& e) {
                if (e.Moves <= best.Moves) return;
                const Places places = PlacesOf(e.Chosen);
                for (const Places& other : distinct) {
                    if (IsNearCopy(places, other)) return;
                }
                const game::BoardBuildResult built = game::Board::FromLevel(SingleBoard(e.Chosen), false);
                if (!built.Ok()) return;
                const std::optional<PuzzleId> id = IdentifyPuzzle(solver, *built.Built, component);
                if (!id || options.Avoid.count(*id) != 0) return;
                best.Board = e.Chosen;
                best.Moves = e.Moves;
            };
            solver.SetMaxStates(static_cast<size_t>(plan.MaxStates));
            // A climb meets the same boards and components again and again, as generation's does.
            EvaluationCache evaluate(solver, component, known, plan.Target,
                                     static_cast<size_t>(plan.MaxStates));
            auto fresh = [&]() {
                Layout layout;
                Evaluation e;
                while (e.Score >= INVALID_SCORE) {
                    layout = RandomLayout(rng, plan);
                    e = evaluate(layout);
                }
                return evaluate.Place(layout, std::move(e));
            };
            // The first even streams start from the given boards, one each; the others from random boards.
            Evaluation current;
            const bool given = stream % 2 == 0 && stream / 2 < options.Starts.size();
            if (given) {
                solver.SetMaxStates(BOSS_SEARCH_MAX_STATES);
                current = Evaluate(solver, component, options.Starts[stream / 2], plan.Target);
                solver.SetMaxStates(static_cast<size_t>(plan.MaxStates));
            }
            if (current.Score >= INVALID_SCORE) current = fresh();
            // A stalled climb starts again from its given board (on another path, the stream having
            // moved on), or else from a random one.
            const Evaluation first = current;
            const bool fromGiven = given && first.Score < INVALID_SCORE;
            // A climb from a given board under the floor walks at that board's length: it is long
            // already, and the board to find lies among its neighbours of that length or more.
            const int floor = fromGiven ? std::min(options.Floor, first.Moves) : options.Floor;
            consider(current);
            const auto reached = [&] { return options.Goal > 0 && best.Moves >= options.Goal; };
            Evaluation peak = current;
            // A walk from a long board meets a board unlike the others early or not at all: it gets a
            // share of the budget, a climb from a random board all of it.
            const int steps = fromGiven ? std::max(1, budget / GIVEN_BUDGET_SHARE) : budget;
            int stall = 0;
            for (int step = 0; step < steps && !reached() && stream < won; ++step) {
                const Layout layout = Mutate(rng, plan, current.Chosen);
                Evaluation candidate = evaluate(layout);
                // Every board met counts, not only those the climb goes on from: near a long board the
                // climb keeps to its length, while the best board unlike it may be a little shorter.
                if (candidate.Moves > best.Moves) {
                    candidate = evaluate.Place(layout, std::move(candidate));
                    consider(candidate);
                }
                stall = candidate.Score < current.Score ? 0 : stall + 1;
                const bool back = candidate.Score == current.Score + 1 && rng.Chance(STEP_BACK_PERCENT);
                const bool walking = floor > 0 && current.Moves >= floor;
                if (walking ? candidate.Moves >= floor : candidate.Score <= current.Score || back)
                    current = evaluate.Place(layout, std::move(candidate));
                if (current.Score < peak.Score) peak = current;
                if (stall > RESTART_AFTER && !walking) {
                    // Half the climbs go on from the longest board this stream has stood on: one near
                    // the goal is a far better start than a random board.
                    current = fromGiven ? first : (rng.Chance(RESUME_PERCENT) ? peak : fresh());
                    stall = 0;
                }
            }
            if (reached()) {
                size_t lowest = won;
                while (stream < lowest && !won.compare_exchange_weak(lowest, stream)) {
                }
            }
            if (options.OnStream) options.OnStream(static_cast<int>(stream), best.Moves);
        }
    };
    const unsigned threads = std::min<unsigned>(ThreadCount(options.Threads),
                                                static_cast<unsigned>(std::max<size_t>(1, results.size())));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (auto& thread : pool) thread.join();
    if (won < results.size()) return results[won];
    BossSearchResult winner;
    for (const BossSearchResult& result : results) {
        if (result.Moves > winner.Moves) winner = result;
    }
    return winner;
}

std::string WritePar(const std::vector<GeneratedLevel>& levels) {
    std::string out = "{\"levels\": [\n";
    for (size_t i = 0; i < levels.size(); ++i) {
        out +=
            "  [" + std::to_string(levels[i].LeftMoves) + ", " + std::to_string(levels[i].RightMoves) + "]";
        out += i + 1 < levels.size() ? ",\n" : "\n";
    }
    out += "]}\n";
    return out;
}

bool WriteLevelFiles(const std::string& directory, const std::vector<GeneratedLevel>& levels,
                     std::string& error) {
    auto write = [&error](const std::string& path, const std::string& text) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << text;
        file.close();
        if (!file) {
            error = "cannot write " + path;
            return false;
        }
        return true;
    };
    for (const GeneratedLevel& level : levels) {
        if (!write(directory + "/Level_" + std::to_string(level.Level) + ".json",
                   game::WriteLevel(level.Data))) {
            return false;
        }
    }
    return write(directory + "/par.json", WritePar(levels));
}

}  // namespace levels
