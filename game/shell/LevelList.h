#pragma once
// The level list: a grid of every level that scrolls under the finger, filled from a small pool of
// cells that follow the scroll, so a build costs nothing until the list first opens. A drag that
// goes past a few units scrolls and lets go of the cell it began on; a tap plays a cleared level
// again, or the current one.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"

namespace game {

class LevelButton;

class LevelList : public eng::Component {
public:
    // Layout units a finger travels before a press on a cell becomes a scroll.
    static constexpr float DRAG_SLOP = 14.0f;
    // A grid let go while moving glides on, slowing by this factor each second, and stops below the
    // least speed (layout units a second).
    static constexpr float GLIDE_DECAY = 0.02f;
    static constexpr float GLIDE_MIN_SPEED = 30.0f;

    // One cell, a LevelButton on its root; copied under this object as the view needs.
    eng::Template CellPrefab;
    eng::UILabel* StarTotal = nullptr;  // "12 / 960"
    // The view's edges, in layout units inside the safe area: under the header, above the bottom.
    float TopInset = 0.0f;
    float BottomInset = 0.0f;
    float SideInset = 0.0f;
    float ColumnWidth = 140.0f;
    float RowHeight = 160.0f;
    eng::Vec2 CellSize{124.0f, 144.0f};
    int MinColumns = 5;
    int MaxColumns = 10;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    // Plays a level: a replay of a cleared one, or the current level; the scene loads anew unless
    // that level is already on the board as it would be played.
    void Choose(int level);
    // Brings a level's row to the middle of the view (as far as the ends allow).
    void ScrollTo(int level);

    float Scroll() const { return _scroll; }
    // Still moving after the finger let go.
    bool Gliding() const { return _velocity != 0.0f; }
    float MaxScroll() const;
    int Columns() const;
    // The cell showing a level, if it is in view.
    LevelButton* CellOf(int level) const;

private:
    struct View {
        float Top = 0.0f, Bottom = 0.0f;  // in this object's space
    };
    View Area() const;
    void Place();

    std::vector<LevelButton*> _cells;
    float _scroll = 0.0f;  // layout units the grid has moved up
    int _current = 1;
    bool _wasHeld = false;
    bool _tracking = false;  // the press began in the view
    bool _dragging = false;
    eng::Vec2 _pressAt{0.0f};
    float _pressScroll = 0.0f;
    float _velocity = 0.0f;  // layout units a second, while dragged and then gliding
};

}  // namespace game
