#include "scenes/FitCameraToBoards.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIRoot.h"
#include "game/board/Player.h"
#include "game/board/model/BoardGeometry.h"
#include "game/shell/UIController.h"
#include "scenes/ScreenLayout.h"

namespace game {
namespace {

// Up to the blocks' tops: the pets may stand into the bars, as they do at the edges of a toy box.
constexpr float TOP = 0.6f;
// A pet's block after its jump out of the goal, end to end along its board's local x.
constexpr float LANDED_NEAR = LEFT_GOAL_X + Player::GOAL_JUMP - 1.0f;
constexpr float LANDED_FAR = LEFT_GOAL_X + Player::GOAL_JUMP + 1.0f;
constexpr float RIGHT_LANDED_NEAR = RIGHT_GOAL_X - Player::GOAL_JUMP + 1.0f;
constexpr float RIGHT_LANDED_FAR = RIGHT_GOAL_X - Player::GOAL_JUMP - 1.0f;
constexpr float WALL = 0.5f;

eng::Vec3 Lo(float x) {
    return {x, 0.0f, BOARD_MIN_Z - WALL};
}
eng::Vec3 Hi(float x) {
    return {x, TOP, BOARD_MAX_Z + WALL};
}

struct ScreenBox {
    eng::Vec2 Lo{INFINITY, INFINITY}, Hi{-INFINITY, -INFINITY};
    eng::Vec2 Centre() const { return (Lo + Hi) * 0.5f; }
};

eng::Rect Intersect(const eng::Rect& a, const eng::Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

FitCameraToBoards::Framing FitCameraToBoards::LeftOnly() {
    return {Lo(BOARD_MIN_X - WALL),
            Hi(LEFT_STOPPER_X + WALL),
            {LANDED_NEAR, 0.0f, EXIT_ROW_Z - 0.5f},
            {LANDED_FAR, TOP, EXIT_ROW_Z + 0.5f}};
}

FitCameraToBoards::Framing FitCameraToBoards::RightOnly() {
    // The right board is the left one's data mirrored: data x becomes MIRROR_OFFSET_X - x.
    return {Lo(MirrorToWorldX(BOARD_MAX_X + WALL)),
            Hi(MirrorToWorldX(RIGHT_STOPPER_X - WALL)),
            {MirrorToWorldX(RIGHT_LANDED_NEAR), 0.0f, EXIT_ROW_Z - 0.5f},
            {MirrorToWorldX(RIGHT_LANDED_FAR), TOP, EXIT_ROW_Z + 0.5f}};
}

FitCameraToBoards::Framing FitCameraToBoards::BothBoards() {
    Framing left = LeftOnly(), right = RightOnly();
    return {glm::min(left.OutlineMin, right.OutlineMin), glm::max(left.OutlineMax, right.OutlineMax),
            right.LandingMin, right.LandingMax};
}

eng::Rect FitCameraToBoards::Screen() const {
    eng::Vec2 s = GetWorld().ScreenSize();
    return {0.0f, 0.0f, s.x, s.y};
}

eng::Rect FitCameraToBoards::Area(float reserveTop) const {
    const eng::UIRoot* root = Root ? Root->GetComponent<eng::UIRoot>() : nullptr;
    if (!root) return Screen();
    // A notice's banner stands under the whole top band: while it makes room, the row goes back.
    float given = root->IsWide() ? 0.0f : _playRoom * layout::SETTINGS_ROW;
    given *= 1.0f - std::clamp(reserveTop / layout::NOTICE_BAND, 0.0f, 1.0f);
    return layout::BoardAreaPixels(*root, reserveTop, given);
}

void FitCameraToBoards::LateUpdate() {
    // The boards never move under a finger that holds a block: the room comes once it is let go.
    if (Ui && !GetWorld().PointerTarget()) {
        float step = GetWorld().UnscaledDeltaTime() / PLAY_ROOM_SECONDS;
        _playRoom = std::clamp(_playRoom + (Ui->PlayStarted() ? step : -step), 0.0f, 1.0f);
    }
    Fit();
}

eng::Rect FitCameraToBoards::Visible() const {
    eng::EdgeInsets safe = GetWorld().SafeArea();
    eng::Rect s = Screen();
    const eng::UIRoot* root = Root ? Root->GetComponent<eng::UIRoot>() : nullptr;
    float margin = root ? layout::BOARD_MARGIN * root->PixelScale() : 0.0f;
    return {safe.Left + margin, safe.Top, std::max(1.0f, s.width - safe.Left - safe.Right - 2 * margin),
            std::max(1.0f, s.height - safe.Top - safe.Bottom)};
}

eng::Vec3 FitCameraToBoards::ScreenOf(const Pose& pose, eng::Vec3 world) const {
    return eng::Camera::Project(pose.Position, GetObject().Rotation(), pose.FieldOfView, pose.Viewport,
                                world);
}

FitCameraToBoards::Pose FitCameraToBoards::FitInto(Pose pose, const eng::Rect& target,
                                                   const Framing& framing) const {
    const eng::Quat rotation = GetObject().Rotation();
    const eng::Vec3 right = rotation * eng::Vec3(1, 0, 0), up = rotation * eng::Vec3(0, 1, 0);
    const eng::Rect& view = pose.Viewport;
    const eng::Rect visible = Intersect(Visible(), view);
    auto box = [&](eng::Vec3 lo, eng::Vec3 hi) {
        ScreenBox b;
        for (int i = 0; i < 8; ++i) {
            eng::Vec3 s =
                ScreenOf(pose, {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
            b.Lo = glm::min(b.Lo, eng::Vec2(s.x, s.y));
            b.Hi = glm::max(b.Hi, eng::Vec2(s.x, s.y));
        }
        return b;
    };
    const eng::Vec2 want{target.x + target.width * 0.5f, target.y + target.height * 0.5f};
    // Room from the target's centre to the visible edges, for a landing spot past the outline.
    const eng::Vec2 roomLo = glm::max(want - eng::Vec2(visible.x, visible.y), eng::Vec2(1.0f));
    const eng::Vec2 roomHi =
        glm::max(eng::Vec2(visible.x + visible.width, visible.y + visible.height) - want, eng::Vec2(1.0f));
    // Perspective is mild at this distance: a few rounds of scale-and-shift settle it.
    for (int round = 0; round < 6; ++round) {
        ScreenBox outline = box(framing.OutlineMin, framing.OutlineMax);
        ScreenBox landing = box(framing.LandingMin, framing.LandingMax);
        eng::Vec2 centre = outline.Centre();
        float grow = std::max((outline.Hi.x - outline.Lo.x) / target.width,
                              (outline.Hi.y - outline.Lo.y) / target.height);
        // Once the outline is centred, the landing spot must still be on the screen.
        for (int a = 0; a < 2; ++a) {
            grow = std::max(grow, (landing.Hi[a] - centre[a]) / roomHi[a]);
            grow = std::max(grow, (centre[a] - landing.Lo[a]) / roomLo[a]);
        }
        if (!(grow > 0.0f) || !std::isfinite(grow)) break;
        float tanHalf = std::tan(glm::radians(pose.FieldOfView) * 0.5f) * grow;
        pose.FieldOfView = std::clamp(glm::degrees(2.0f * std::atan(tanHalf)), 5.0f, 120.0f);
        tanHalf = std::tan(glm::radians(pose.FieldOfView) * 0.5f);
        // The view scales about its own centre; then slide to put the outline's centre on the target's.
        eng::Vec2 middle{view.x + view.width * 0.5f, view.y + view.height * 0.5f};
        eng::Vec2 scaled = middle + (centre - middle) / grow;
        float perPixel = 2.0f * tanHalf * Depth / view.height;
        eng::Vec2 d = (want - scaled) * perPixel;
        pose.Position = pose.Position - right * d.x + up * d.y;
    }
    return pose;
}

float FitCameraToBoards::CellPixelsOf(const Pose& pose, bool rightBoard) const {
    // Two neighbouring cells' centres of the exit row, at the blocks' tops.
    float x0 = ColumnCentreX(2), x1 = ColumnCentreX(3);
    if (rightBoard) {
        x0 = MirrorToWorldX(x0);
        x1 = MirrorToWorldX(x1);
    }
    eng::Vec3 a = ScreenOf(pose, {x0, TOP, EXIT_ROW_Z}), b = ScreenOf(pose, {x1, TOP, EXIT_ROW_Z});
    return glm::length(eng::Vec2(b.x - a.x, b.y - a.y));
}

void FitCameraToBoards::Plan(float reserveTop, Pose& side, Pose& upper, Pose& lower, float& lowerTop) const {
    const eng::Rect screen = Screen(), area = Area(reserveTop);
    const Pose home{_home, _homeFieldOfView, screen};
    side = FitInto(home, area, BothBoards());
    const eng::UIRoot* root = Root ? Root->GetComponent<eng::UIRoot>() : nullptr;
    const float gap = root ? layout::BOARD_MARGIN * root->PixelScale() : 0.0f;
    const float half = std::max(1.0f, (area.height - gap) * 0.5f);
    lowerTop = area.y + area.height * 0.5f;
    upper = FitInto(home, {area.x, area.y, area.width, half}, LeftOnly());
    Pose below{_home, _homeFieldOfView, {screen.x, lowerTop, screen.width, screen.height - lowerTop}};
    lower = FitInto(below, {area.x, area.y + area.height - half, area.width, half}, RightOnly());
}

void FitCameraToBoards::Apply(eng::Camera& camera, const Pose& pose, bool wholeScreen) {
    // Only a real change moves the camera: every move of an object makes the physics measure again.
    if (glm::distance(camera.GetObject().Position(), pose.Position) > 1e-5f)
        camera.GetObject().SetPosition(pose.Position);
    // Every view looks at the boards from the same angle.
    if (camera.GetObject().Rotation() != GetObject().Rotation())
        camera.GetObject().SetLocalRotation(GetObject().Rotation());
    camera.FieldOfView = pose.FieldOfView;
    camera.Viewport = wholeScreen ? eng::Rect{} : pose.Viewport;
}

void FitCameraToBoards::Fit() {
    auto* camera = GetObject().GetComponent<eng::Camera>();
    eng::Rect screen = Screen();
    if (!camera || screen.width <= 0.0f || screen.height <= 0.0f) return;
    if (!_placed) {
        _home = GetObject().Position();
        _homeFieldOfView = camera->FieldOfView;
        _placed = true;
    }
    const eng::EdgeInsets safe = GetWorld().SafeArea();
    const bool sole = SoleView && SoleView->ActiveInHierarchy();
    const Inputs inputs{screen.width, screen.height, safe.Top, safe.Right, safe.Bottom, safe.Left,
                        ReserveTop,   _playRoom,     sole,     Root,       Second};
    if (_decided && inputs == _fitted) return;
    _fitted = inputs;
    Pose side, upper, lower;
    float lowerTop = 0.0f;
    Plan(0.0f, side, upper, lower, lowerTop);
    // Only room for both views makes stacking a choice; it is taken where it gives the bigger cell.
    float sideCell = CellPixelsOf(side, false);
    float stackedCell = std::min(CellPixelsOf(upper, false), CellPixelsOf(lower, true));
    if (!Second) {
        _stacked = false;
    } else if (!_decided) {
        _stacked = stackedCell > sideCell;
    } else if (_stacked ? sideCell > stackedCell * SWITCH_GAIN : stackedCell > sideCell * SWITCH_GAIN) {
        _stacked = !_stacked;
    }
    _decided = true;

    _reserved = 0.0f;
    if (ReserveTop > 0.0f && Root) {
        // A notice's band: the boards move or shrink only where they would reach into it.
        const Pose& top = _stacked ? upper : side;
        const Framing framing = _stacked ? LeftOnly() : BothBoards();
        float highest = INFINITY;
        for (int i = 0; i < 8; ++i) {
            eng::Vec3 p{(i & 1) ? framing.OutlineMax.x : framing.OutlineMin.x,
                        (i & 2) ? framing.OutlineMax.y : framing.OutlineMin.y,
                        (i & 4) ? framing.OutlineMax.z : framing.OutlineMin.z};
            highest = std::min(highest, ScreenOf(top, p).y);
        }
        if (highest < Area(ReserveTop).y) {
            _reserved = ReserveTop;
            Plan(ReserveTop, side, upper, lower, lowerTop);
        }
    }

    if (_stacked) {
        Apply(*camera, upper, true);
        // Between the left pet's landing spot and the right board's closed wall.
        const eng::Vec3 gap{(LeftOnly().LandingMax.x + RightOnly().OutlineMin.x) * 0.5f, 0.0f, 0.0f};
        camera->Keeps = eng::Camera::HalfSpace{gap, {-1, 0, 0}};
        Second->Keeps = eng::Camera::HalfSpace{gap, {1, 0, 0}};
        Second->Background = camera->Background;
        Apply(*Second, lower, false);
        Second->SetEnabled(!sole);
    } else {
        Apply(*camera, side, true);
        camera->Keeps.reset();
        if (Second) Second->SetEnabled(false);
    }
}

}  // namespace game
