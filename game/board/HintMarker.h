#pragma once
// Shows a hint on the board: the block to move glows and an arrow over it points which way and how far;
// everything goes back as soon as any piece moves or the history changes.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/HintFinder.h"

namespace game {

class GameController;

class HintMarker : public eng::Component {
public:
    static constexpr float GLOW_LOW = 0.35f;
    static constexpr float GLOW_HIGH = 0.9f;
    static constexpr float GLOW_PULSE = 7.0f;  // radians a second
    static constexpr float ARROW_LIFT = 0.8f;  // just over the blocks' tops
    static constexpr float HEAD_LENGTH = 0.6f;
    // A one-cell move still gets a shaft that reads as one: the tail then starts back over the block.
    static constexpr float MIN_SHAFT = 0.9f;
    static constexpr float MIN_LENGTH = MIN_SHAFT + HEAD_LENGTH;

    // Scene-set: the arrow, placed at the block's centre, points along its own +x to where the block's
    // leading face ends up, from that face, or from further back over the block when the move is too
    // short for a readable arrow (MIN_LENGTH); its shaft is resized to the move, the head keeps its
    // size and Tip sits at its point. Hidden until a hint shows.
    eng::Object* Arrow = nullptr;
    eng::MeshRenderer* Shaft = nullptr;
    eng::MeshRenderer* Head = nullptr;
    eng::Object* Tip = nullptr;

    // Whether the frame that hands a resting position to the worker also waits for its hint. Set on the
    // headless platform, so scripted runs and tests see each hint on the same frame on any machine; the
    // game itself never waits.
    bool WaitAtRest = false;

    // Shows the next move from the boards as they stand: at once when the worker has found it, else on
    // the frame it arrives. Asked while a piece is still sliding, it waits until the board is still.
    // Nothing happens when play is closed or a popup covers the board.
    void Request();
    void Hide();
    const std::optional<HintMove>& Current() const { return _current; }
    bool Pending() const { return _pending; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool Ready();
    bool BoardStill() const;
    BoardSnapshot Snapshot() const;
    // Hands the resting position to the worker when it is new; drops the search while pieces move.
    void Follow();
    void TakeAnswer();
    void ShowAnswer();
    void Show(const HintMove& move);
    bool BoardChanged() const;
    float Glow() const;

    GameController* _controller = nullptr;
    bool _boardsBuilt = false;  // the level never changes under a controller: its boards are built once
    HintFinder _finder;         // the boards, for reading the pets; the worker searches with its own copy
    HintWorker _worker;
    std::optional<BoardSnapshot> _posted;  // the resting position the worker is on or has answered
    std::uint64_t _ticket = 0;
    std::optional<std::optional<HintMove>> _answer;  // the worker's answer for _posted
    std::optional<HintMove> _current;
    bool _pending = false;
    std::vector<eng::Vec3> _shownAt;
    size_t _shownHistory = 0;
    uint64_t _glowObject = 0;
    std::vector<std::pair<eng::MeshRenderer*, float>> _glowing;  // with each one's own emission
    float _clock = 0.0f;
};

}  // namespace game
