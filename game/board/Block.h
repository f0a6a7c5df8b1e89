#pragma once
// A board piece the player drags along its own axis: free range at the press, follow the finger,
// snap to the grid at the release, record the move, and the pet's exit jump. A pet's block leaves only
// when it comes to rest in its goal cell; one that comes to rest anywhere else stays in play.

#include <cstdint>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "game/board/Layers.h"

namespace game {

class Block : public eng::Component {
public:
    enum class BlockType : int { H = 0, V = 1, PL = 2, PR = 3, O = 4 };

    static constexpr float SETTLE_SECONDS = 0.1f;
    static constexpr float EXIT_JUMP_HEIGHT = 1.0f;
    static constexpr float EXIT_JUMP_SECONDS = 0.35f;
    static constexpr float CAST_REACH = 100.0f;
    // Settled positions are exact halves; this only forgives the float sums of a tween.
    static constexpr float GOAL_CELL_TOLERANCE = 0.01f;

    BlockType Type = BlockType::H;
    uint32_t Mask = BLOCK_MASK;
    float Width = 2.0f;

    bool CanTouch() const { return _canTouch; }
    void SetCanTouch(bool value) { _canTouch = value; }
    bool AtGoal() const { return _atGoal; }
    void SetAtGoal(bool value) { _atGoal = value; }
    float MoveDistance() const { return _moveDistance; }
    void SetMoveDistance(float value) { _moveDistance = value; }

    void GetMinMax();
    // A reset while the exit jump is in the air: the jump stops and is not counted, so that the reset
    // can put the pet back at its start like every other piece.
    void StopExitJump();
    // A reset: every movement of the block stops where it is (a drag, a settle and its move record,
    // an undo's or an exit's tween) and the block takes presses again.
    void StopMoving();

    bool TakesPointer() const override { return true; }
    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;

    // For the state dump and tests.
    bool IsMoving() const { return _moving; }
    bool IsSelected() const { return _selected; }
    bool IsJumping() const { return _jumping; }
    float Min() const { return _min; }
    float Max() const { return _max; }
    int Direction() const { return _direction; }
    bool SlidesAlongZ() const { return Type == BlockType::V; }
    bool IsPetBlock() const { return Type == BlockType::PL || Type == BlockType::PR; }
    // A pet's block lying in its goal cell (its front cell in the goal, one past the opening).
    bool InGoalCell() const;

private:
    bool PassesGate() const;
    float AxisOf(eng::Vec3 v) const { return SlidesAlongZ() ? v.z : v.x; }
    void SetAxis(eng::Vec3& v, float a) const { (SlidesAlongZ() ? v.z : v.x) = a; }
    eng::Vec3 Axis() const { return SlidesAlongZ() ? eng::Vec3(0, 0, 1) : eng::Vec3(1, 0, 0); }
    // Where the pointer's ray meets the horizontal plane of the grabbed point, through the view the
    // press landed in; false when the view changed (a new framing or layout) and the drag re-anchors.
    bool PointerWorld(eng::Vec3& point);
    float Clamp(float a) const;
    void ExitJump();
    // The settle's end for a block along x: the exit jump from the goal cell, or, for a pet that was
    // pulled back out of the goal before the release, its block given back to the player.
    void EndOfMoveAtGoal();

    bool _selected = false;
    eng::Vec3 _firstPosition{0.0f};
    eng::Vec3 _lastPosition{0.0f};
    float _min = 0.0f;
    float _max = 0.0f;
    eng::LinecastHit _hit;
    eng::Vec3 _targetPosition{0.0f};
    eng::Vec3 _newPosition{0.0f};
    int _direction = 0;
    bool _moving = false;
    bool _jumping = false;         // the exit jump is in the air
    bool _refusedForUndo = false;  // the last press came while an undo movement ran
    bool _canTouch = true;
    bool _atGoal = false;
    float _moveDistance = 0.0f;
    eng::Vec3 _originPosition{0.0f};
    // The drag's view and the height of the point the finger holds.
    const eng::Camera* _view = nullptr;
    eng::Mat4 _viewMatrix{1.0f};
    eng::Rect _viewRect{};
    float _grabHeight = 0.0f;
};

}  // namespace game
