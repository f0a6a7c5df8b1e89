#pragma once
// Frames the boards in the space between the HUD and the play buttons, as large as they fit: side
// by side through the main camera on a wide screen, one above the other on an upright one (the left
// board through the main camera in the upper half, the right board through a second camera whose
// view is the screen below the middle), whichever gives the bigger cell. Stacked, each view draws
// only its own side of the gap between the left pet's landing spot and the right board. Each board is
// centred on its own outline; a pet's landing spot may lie past the outline as long as it stays on
// the screen. On a tall screen the boards grow into the title's settings row once play has started
// and no finger holds a block. The viewing angle and the distance to what is framed never change: a
// camera only slides across its own plane and narrows or widens its view.

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

class UIController;

class FitCameraToBoards : public eng::Component {
public:
    // How long the boards take to grow into the settings row after play starts.
    static constexpr float PLAY_ROOM_SECONDS = 0.35f;
    // A cell must grow by this much before the layout turns, so a resize near the turn never flickers.
    static constexpr float SWITCH_GAIN = 1.06f;

    // Distance along the view to what is framed.
    float Depth = 20.0f;
    // The layout root whose bars the boards are framed between; the whole screen without one.
    eng::Object* Root = nullptr;
    // Layout units under the top band that the boards keep out of (a notice's banner); they move or
    // shrink only when they would reach into it.
    float ReserveTop = 0.0f;
    // The view of the lower board while stacked; off otherwise.
    eng::Camera* Second = nullptr;
    // While this is shown (the pets screen, whose wall hides the boards) the main camera's view is the
    // only one.
    eng::Object* SoleView = nullptr;
    // Whose start of play gives the boards the settings row; none keeps the row.
    const UIController* Ui = nullptr;

    void Awake() override { Fit(); }
    void LateUpdate() override;

    void Fit();
    bool Stacked() const { return _stacked; }
    // The layout units kept for a notice in the last fit (0 when the boards needed none).
    float Reserved() const { return _reserved; }
    // The target rectangle of the boards in screen pixels, with the room play has given them so far.
    eng::Rect Area(float reserveTop = 0.0f) const;

    // What a view frames: a board's outline (walls, goal and stopper) and the landing spots past it.
    struct Framing {
        eng::Vec3 OutlineMin, OutlineMax;
        eng::Vec3 LandingMin, LandingMax;
    };
    static Framing BothBoards();
    static Framing LeftOnly();
    static Framing RightOnly();

private:
    struct Pose {
        eng::Vec3 Position;
        float FieldOfView;
        eng::Rect Viewport;  // pixels; the whole screen in the main camera's case
    };
    Pose FitInto(Pose pose, const eng::Rect& target, const Framing& framing) const;
    eng::Vec3 ScreenOf(const Pose& pose, eng::Vec3 world) const;
    float CellPixelsOf(const Pose& pose, bool rightBoard) const;
    // The boards' rectangles and their views in both layouts, without touching the cameras.
    void Plan(float reserveTop, Pose& side, Pose& upper, Pose& lower, float& lowerTop) const;
    eng::Rect Screen() const;
    // The rectangle a landing spot must stay in: the safe area, inside the board margin.
    eng::Rect Visible() const;
    void Apply(eng::Camera& camera, const Pose& pose, bool wholeScreen);

    // What the last fit was made for: nothing else moves the views, so a frame with the same skips it.
    struct Inputs {
        float Width = 0, Height = 0, Top = 0, Right = 0, Bottom = 0, Left = 0, Reserve = 0, Room = 0;
        bool Sole = false;
        // The layout root and the second view, which the scene sets after the first fit.
        const void* Bars = nullptr;
        const void* Lower = nullptr;
        bool operator==(const Inputs&) const = default;
    };
    Inputs _fitted;
    bool _placed = false;
    bool _decided = false;
    bool _stacked = false;
    float _reserved = 0.0f;
    float _playRoom = 0.0f;
    // The main camera's place and view as built, where every fit starts from.
    eng::Vec3 _home{0.0f};
    float _homeFieldOfView = 40.0f;
};

}  // namespace game
