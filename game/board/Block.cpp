#include "game/board/Block.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/board/GameController.h"
#include "game/board/model/BoardGeometry.h"

namespace game {

bool Block::PassesGate() const {
    if (!_canTouch && !_atGoal) return false;
    if (!GameController::Instance()->CanPlay()) return false;
    if (Type == BlockType::O) return false;
    if (BoardScreens* screens = GameController::Instance()->Screens; screens && screens->IsUnderPopup())
        return false;
    return true;
}

bool Block::PointerWorld(eng::Vec3& point) {
    // The press's view while it still draws the block; after a turn of the screen, the one that does.
    std::vector<eng::Camera*> drawing = GetWorld().DrawingCameras();
    const eng::Camera* view = _view;
    if (std::find(drawing.begin(), drawing.end(), view) == drawing.end() || !view->Shows(GetObject()))
        view = GetWorld().CameraShowing(GetObject());
    if (!view) return false;
    eng::Mat4 matrix = view->ProjectionMatrix() * view->ViewMatrix();
    eng::Rect rect = view->PixelRect();
    bool same = view == _view && rect.x == _viewRect.x && rect.y == _viewRect.y &&
                rect.width == _viewRect.width && rect.height == _viewRect.height;
    for (int c = 0; same && c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::fabs(matrix[c][r] - _viewMatrix[c][r]) > 1e-5f) same = false;
    _view = view;
    _viewMatrix = matrix;
    _viewRect = rect;
    return view->ScreenToPlaneAtHeight(GetWorld().PointerPosition(), _grabHeight, point) && same;
}

float Block::Clamp(float a) const {
    if (a < _min) return _min;
    if (a > _max) return _max;
    return a;
}

void Block::GetMinMax() {
    eng::Physics& physics = GetWorld().System<eng::Physics>();
    eng::Vec3 p = GetObject().Position();
    float reach = Width * 0.5f + CAST_REACH;

    _targetPosition = p + Axis() * reach + eng::Vec3(0, 0.5f, 0);
    if (physics.Linecast(p, _targetPosition, Mask, &_hit)) _max = AxisOf(_hit.Point) - Width * 0.5f;

    _targetPosition = p - Axis() * reach + eng::Vec3(0, 0.5f, 0);
    if (physics.Linecast(p, _targetPosition, Mask, &_hit)) _min = AxisOf(_hit.Point) + Width * 0.5f;
}

void Block::OnPointerDown() {
    if (!PassesGate()) return;
    if (BoardScreens* screens = GameController::Instance()->Screens) screens->StartGame();
    _refusedForUndo = false;
    if (_moving || !_canTouch || !GameController::Instance()->CanPlay() || Type == BlockType::O) return;
    // An undo movement still carrying a block would make its press start between cells; its release
    // is dropped too, for it would record a move from where an older press began.
    if (GameController::Instance()->Undoing()) {
        _refusedForUndo = true;
        return;
    }
    _selected = true;
    _moving = true;
    GetMinMax();
    _originPosition = GetObject().Position();
    // The finger holds the point it pressed: the block follows where the pointer's ray meets that
    // point's plane, so it stays under the finger whatever the camera's tilt.
    eng::Vec2 at = GetWorld().PointerPosition();
    _view = GetWorld().CameraAt(at);
    _grabHeight = GetWorld().System<eng::Physics>().PressHeight(at, GetObject());
    _viewMatrix = eng::Mat4(0.0f);
    PointerWorld(_firstPosition);
}

void Block::OnPointerDrag() {
    if (!PassesGate() || !_selected) return;
    if (!PointerWorld(_lastPosition)) {
        // The view moved under the finger: take up the drag from here rather than jump.
        _firstPosition = _lastPosition;
        return;
    }
    float d = AxisOf(_lastPosition) - AxisOf(_firstPosition);
    eng::Vec3 current = GetObject().Position();
    _newPosition = current;
    SetAxis(_newPosition, Clamp(AxisOf(current) + d));
    if (AxisOf(_newPosition) > AxisOf(current))
        _direction = 1;
    else if (AxisOf(_newPosition) < AxisOf(current))
        _direction = -1;
    GetObject().SetPosition(_newPosition);
    _firstPosition = _lastPosition;
}

void Block::OnPointerUp() {
    if (!PassesGate()) return;
    if (_refusedForUndo) {
        _refusedForUndo = false;
        return;
    }
    _selected = false;
    float v = AxisOf(GetObject().Position());
    // A two-cell piece centres between cells.
    const bool betweenCells = Width == static_cast<float>(SHORT_PIECE_LENGTH);
    float s;
    if (_direction >= 1) {
        s = std::ceil(v);
        if (betweenCells) s -= 0.5f;
    } else {
        s = std::floor(v);
        if (betweenCells) s += 0.5f;
    }
    s = Clamp(s);
    _newPosition = GetObject().Position();
    SetAxis(_newPosition, s);
    eng::Tweens(GetObject()).Move(GetObject(), _newPosition, SETTLE_SECONDS).OnComplete([this] {
        if (SlidesAlongZ()) {
            GameController::Instance()->OnMoveBlock(&GetObject(), _originPosition);
            _moving = false;
            return;
        }
        _moving = false;
        GameController::Instance()->OnMoveBlock(&GetObject(), _originPosition);
        if (_atGoal) EndOfMoveAtGoal();
    });
}

bool Block::InGoalCell() const {
    if (!IsPetBlock()) return false;
    // Along the board root's local x, that is in the board's data coordinates on either board.
    const float half = (Width - 1.0f) * 0.5f;
    const float goalCentre = Type == BlockType::PL ? LEFT_GOAL_X - half : RIGHT_GOAL_X + half;
    return std::fabs(GetObject().LocalPosition().x - goalCentre) < GOAL_CELL_TOLERANCE;
}

void Block::EndOfMoveAtGoal() {
    if (InGoalCell()) {
        ExitJump();
        return;
    }
    // The pet touched the goal during the drag, but the block came to rest on the board.
    _atGoal = false;
    _canTouch = true;
}

void Block::ExitJump() {
    _atGoal = false;
    GameController::Instance()->OnPetExit();
    eng::Vec3 end = GetObject().LocalPosition() + eng::Vec3(_moveDistance, 0, 0);
    _jumping = true;
    eng::Tweens(GetObject())
        .Jump(GetObject(), end, EXIT_JUMP_HEIGHT, 1, EXIT_JUMP_SECONDS)
        .OnComplete([this] {
            _jumping = false;
            GameController::Instance()->CheckGameClear();
        });
}

void Block::StopMoving() {
    eng::Tweens(GetObject()).KillAll(GetObject());
    _selected = false;
    _moving = false;
    _jumping = false;
    _refusedForUndo = false;
}

void Block::StopExitJump() {
    if (!_jumping) return;
    // The jump is the only movement a pet's block can have in the air: no settle follows an exit, and
    // undo stops at it.
    eng::Tweens(GetObject()).KillAll(GetObject());
    _jumping = false;
}

}  // namespace game
