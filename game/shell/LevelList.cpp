#include "game/shell/LevelList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/UISystem.h"
#include "game/board/GameController.h"
#include "game/common/GameData.h"
#include "game/progress/LevelProgress.h"
#include "game/shell/LevelButton.h"
#include "game/shell/SceneNavigator.h"
#include "game/shell/UIController.h"

namespace game {
namespace {
// A pooled cell out of view: no level's name, so no script or test finds a stale one.
constexpr const char* SPARE_CELL = "LevelCell";
}  // namespace

void LevelList::OnEnable() {
    _current = LevelProgress::CurrentLevel();
    if (StarTotal)
        StarTotal->Text = std::to_string(LevelProgress::TotalStars()) + " / " +
                          std::to_string(LevelProgress::STARS_PER_LEVEL * GameController::LEVEL_COUNT);
    // The saved data may have changed since the list last showed: every cell is filled anew.
    for (LevelButton* cell : _cells) cell->Show(cell->Level() > 0 ? cell->Level() : 1, _current);
    ScrollTo(_current);
    _wasHeld = GetWorld().PointerHeld();
    _tracking = _dragging = false;
    _velocity = 0.0f;
    Place();
}

void LevelList::OnDisable() {
    _tracking = _dragging = false;
    _velocity = 0.0f;
}

LevelList::View LevelList::Area() const {
    View view;
    const eng::UIRoot* root = GetObject().GetComponentInParent<eng::UIRoot>();
    if (!root) return view;
    eng::Rect safe = root->SafeRect();
    eng::Vec4 origin = eng::UIRoot::LayoutMatrix(GetObject()) * eng::Vec4(0, 0, 0, 1);
    view.Top = safe.y + safe.height - TopInset - origin.y;
    view.Bottom = std::min(view.Top, safe.y + BottomInset - origin.y);
    return view;
}

int LevelList::Columns() const {
    const eng::UIRoot* root = GetObject().GetComponentInParent<eng::UIRoot>();
    if (!root || ColumnWidth <= 0.0f) return MinColumns;
    int fit = static_cast<int>((root->SafeRect().width - 2.0f * SideInset) / ColumnWidth);
    return std::clamp(fit, MinColumns, std::max(MinColumns, MaxColumns));
}

float LevelList::MaxScroll() const {
    View view = Area();
    int rows = (GameController::LEVEL_COUNT + Columns() - 1) / Columns();
    return std::max(0.0f, static_cast<float>(rows) * RowHeight - (view.Top - view.Bottom));
}

void LevelList::ScrollTo(int level) {
    View view = Area();
    int row = (std::clamp(level, 1, GameController::LEVEL_COUNT) - 1) / Columns();
    float centre = (static_cast<float>(row) + 0.5f) * RowHeight;
    _scroll = std::clamp(centre - (view.Top - view.Bottom) * 0.5f, 0.0f, MaxScroll());
    _velocity = 0.0f;
}

LevelButton* LevelList::CellOf(int level) const {
    for (LevelButton* cell : _cells)
        if (cell->GetObject().ActiveSelf() && cell->Level() == level) return cell;
    return nullptr;
}

void LevelList::Choose(int level) {
    const bool replay = level != _current;
    GameController* controller = GetWorld().FindObjectOfType<GameController>();
    if (controller && controller->Stage() + 1 == level && controller->IsReplay() == replay &&
        !controller->IsCleared()) {
        // That level is on the board already, as it would be played: back to its title.
        UIController::Instance()->HideLevels();
        return;
    }
    GameData::ReplayLevel = replay ? level : 0;
    SceneNavigator::Instance()->LoadScene("Game");
}

void LevelList::Update() {
    eng::World& world = GetWorld();
    const eng::UIRoot* root = GetObject().GetComponentInParent<eng::UIRoot>();
    const bool held = world.PointerHeld();
    const eng::Vec2 at = world.PointerPosition();
    const float dt = world.UnscaledDeltaTime();
    const float was = _scroll;
    if (root && held && !_wasHeld) {
        // A finger on a gliding grid stops it where it is, and presses no level.
        if (_velocity != 0.0f)
            if (auto* ui = world.FindSystem<eng::UISystem>()) ui->CancelPress();
        _velocity = 0.0f;
        // Only a press in the grid scrolls it; the header's buttons keep theirs.
        eng::Vec4 origin = eng::UIRoot::LayoutMatrix(GetObject()) * eng::Vec4(0, 0, 0, 1);
        float y = root->ScreenToLayout(at).y - origin.y;
        View view = Area();
        _tracking = y <= view.Top && y >= view.Bottom;
        _dragging = false;
        _pressAt = at;
        _pressScroll = _scroll;
    }
    if (root && held && _tracking) {
        const float scale = std::max(root->PixelScale(), 1e-6f);
        if (!_dragging && glm::length(at - _pressAt) / scale > DRAG_SLOP) {
            _dragging = true;
            // The cell the finger went down on is not pressed by a scroll.
            if (auto* ui = world.FindSystem<eng::UISystem>()) ui->CancelPress();
        }
        // Screen y grows downwards: a finger going up moves the grid up.
        if (_dragging) {
            _scroll = std::clamp(_pressScroll + (_pressAt.y - at.y) / scale, 0.0f, MaxScroll());
            // The speed of the last few frames, which the glide starts from.
            if (dt > 0.0f) _velocity = 0.5f * _velocity + 0.5f * (_scroll - was) / dt;
        }
    }
    if (!held) {
        if (!_dragging && _velocity != 0.0f && dt > 0.0f) {
            _scroll = std::clamp(_scroll + _velocity * dt, 0.0f, MaxScroll());
            _velocity *= std::pow(GLIDE_DECAY, dt);
            if (std::abs(_velocity) < GLIDE_MIN_SPEED || _scroll <= 0.0f || _scroll >= MaxScroll())
                _velocity = 0.0f;
        }
        _tracking = _dragging = false;
    }
    _wasHeld = held;
}

void LevelList::LateUpdate() {
    Place();
}

void LevelList::Place() {
    const eng::UIRoot* root = GetObject().GetComponentInParent<eng::UIRoot>();
    if (!root || RowHeight <= 0.0f) return;
    const View view = Area();
    const int columns = Columns();
    const int rows = (GameController::LEVEL_COUNT + columns - 1) / columns;
    // A turned or resized screen may leave less to scroll.
    _scroll = std::clamp(_scroll, 0.0f, MaxScroll());
    const int first = std::clamp(static_cast<int>(std::floor(_scroll / RowHeight)), 0, rows - 1);
    const int last = std::clamp(static_cast<int>(std::floor((_scroll + view.Top - view.Bottom) / RowHeight)),
                                first, rows - 1);
    eng::Rect safe = root->SafeRect();
    eng::Vec4 origin = eng::UIRoot::LayoutMatrix(GetObject()) * eng::Vec4(0, 0, 0, 1);
    const float middle = safe.x + safe.width * 0.5f - origin.x;

    size_t used = 0;
    for (int row = first; row <= last; ++row) {
        const float y = view.Top - (static_cast<float>(row) + 0.5f) * RowHeight + _scroll;
        for (int column = 0; column < columns; ++column) {
            const int level = row * columns + column + 1;
            if (level > GameController::LEVEL_COUNT) break;
            if (used == _cells.size()) {
                eng::Object* copy = GetWorld().Instantiate(CellPrefab, GetObject().Position(),
                                                           eng::IdentityRotation(), &GetObject());
                LevelButton* made = copy ? copy->GetComponent<LevelButton>() : nullptr;
                if (!made) return;
                copy->SetLocalRotation(eng::IdentityRotation());
                copy->SetLocalScale(eng::Vec3(1.0f));
                _cells.push_back(made);
            }
            LevelButton* cell = _cells[used++];
            eng::Object& object = cell->GetObject();
            if (!object.ActiveSelf()) object.SetActive(true);
            if (cell->Level() != level || object.Name != LevelButton::NameFor(level))
                cell->Show(level, _current);
            const float x = middle + (static_cast<float>(column) - (columns - 1) * 0.5f) * ColumnWidth;
            object.SetLocalPosition({x, y, object.LocalPosition().z});
            // Half under the header or off the bottom, a cell could be pressed where it does not show.
            const bool whole = y + CellSize.y * 0.5f <= view.Top && y - CellSize.y * 0.5f >= view.Bottom;
            cell->SetReachable(cell->Playable() && whole);
        }
    }
    for (size_t i = used; i < _cells.size(); ++i) {
        eng::Object& object = _cells[i]->GetObject();
        if (object.ActiveSelf()) object.SetActive(false);
        object.Name = SPARE_CELL;
    }
}

}  // namespace game
