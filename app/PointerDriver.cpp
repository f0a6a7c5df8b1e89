/*
 * Turns requests such as dragging a block or clicking a button into pointer events in screen
 * pixels, queued on the world so that the game's own input code handles them. Press, Move and
 * Release each queue one event and run one frame; the drags, taps and clicks are built from them,
 * and DragSolution feeds the solver's moves to Drag. Blocks are addressed by their place in the
 * controller's AdditionBlockList. Where to press comes from projecting world points through
 * cameras, with physics or the UI system asked what lies under the point.
 */
#include "app/PointerDriver.h"

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widget.h"
#include "game/board/Block.h"
#include "game/board/GameController.h"
#include "game/board/model/Board.h"
#include "game/board/model/Solver.h"

namespace game {
namespace {
// The centre of a button's hit area on the screen.
std::optional<eng::Vec2> ClickPoint(eng::Object& object) {
    // Empty when the object has no UIButton or the button has no hit widget.
    auto* button = object.GetComponent<eng::UIButton>();
    eng::Widget* widget = button ? button->HitWidget() : nullptr;
    if (!widget) return std::nullopt;
    return widget->ScreenCenter();
}
}  // namespace

// The frame run here lets the world handle the press before the call returns; ClickReachable
// relies on that when it asks which button is pressed.
void PointerDriver::Press(eng::Vec2 screen) {
    _pointer = screen;
    _world.QueuePointerDown(screen);
    Frames(1);
}

void PointerDriver::Move(eng::Vec2 screen) {
    _pointer = screen;
    _world.QueuePointerMove(screen);
    Frames(1);
}

// Lets go at the last point pressed or moved to, which is why _pointer is kept.
void PointerDriver::Release() {
    _world.QueuePointerUp(_pointer);
    Frames(1);
}

eng::Vec2 PointerDriver::ScreenOf(eng::Vec3 world) const {
    std::vector<eng::Camera*> cameras = _world.DrawingCameras();
    // Goes through the cameras from last to first, so the view drawn on top wins where views
    // overlap.
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        eng::Vec3 s = (*it)->WorldToScreenPoint(world);
        // A depth of zero or less is not in front of the camera, and its x and y would mean
        // nothing.
        if (s.z > 0.0f && (*it)->PixelRect().Contains({s.x, s.y})) return {s.x, s.y};
    }
    // No view contains the point, so the main camera still gives a position, which may lie off the
    // screen.
    eng::Camera* camera = _world.MainCamera();
    if (!camera) return {0, 0};
    eng::Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

eng::Vec2 PointerDriver::ScreenOf(const eng::Object& object, eng::Vec3 world) const {
    eng::Camera* camera = _world.CameraShowing(object);
    if (!camera) return {0, 0};
    eng::Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// Null without a controller or for an index outside the list, which callers take as "no such
// object".
eng::Object* PointerDriver::Entry(int index) const {
    GameController* controller = GameController::Instance();
    if (!controller || index < 0 || static_cast<size_t>(index) >= controller->AdditionBlockList.size())
        return nullptr;
    return controller->AdditionBlockList[static_cast<size_t>(index)];
}

eng::Vec2 PointerDriver::PressPoint(eng::Object& object) const {
    // On the top of the block, where a finger would touch it: its middle, or else the first spot
    // (along it, then across) that no pet's head in front hides; a pet seen from beside hides much
    // of a block behind it, so the spots reach to the block's ends and edges.
    auto* block = object.GetComponent<Block>();
    bool alongZ = block && block->SlidesAlongZ();
    // A block 3 wide gives 1.3, so the spots at 1.2 times that lie 1.56 from the middle, just past
    // the end at 1.5; the Pick test below decides whether such a spot counts.
    float half = block ? std::max(0.0f, block->Width * 0.5f - 0.2f) : 0.0f;
    eng::Vec3 along = alongZ ? eng::Vec3(0, 0, 1) : eng::Vec3(1, 0, 0);
    eng::Vec3 across = alongZ ? eng::Vec3(1, 0, 0) : eng::Vec3(0, 0, 1);
    eng::Vec3 top = object.Position() + eng::Vec3(0, 0.6f, 0);
    eng::Physics* physics = _world.FindSystem<eng::Physics>();
    if (!physics) return ScreenOf(object, top);
    for (float side : {0.0f, -0.3f, 0.3f, -0.42f, 0.42f})
        for (float t : {0.0f, 1.0f, -1.0f, 0.5f, -0.5f, 0.75f, -0.75f, 0.25f, -0.25f, 1.2f, -1.2f}) {
            eng::Vec2 at = ScreenOf(object, top + along * (half * t) + across * side);
            if (physics->Pick(at) == &object) return at;
        }
    // Every spot was hidden: the middle is returned all the same, so a result does not prove that
    // a press there reaches the object.
    return ScreenOf(object, top);
}

bool PointerDriver::Drag(int index, float delta) {
    eng::Object* object = Entry(index);
    eng::Camera* camera = object ? _world.CameraAt(PressPoint(*object)) : nullptr;
    if (!object || !camera) return false;
    auto* block = object->GetComponent<Block>();
    bool alongZ = block && block->SlidesAlongZ();
    eng::Vec2 start = PressPoint(*object);
    // The block follows the point the finger holds, in that point's plane: moving the finger's point
    // along the axis there moves the block as far.
    eng::Vec3 held;
    // The drag plane lies at the height where the press meets the block, so held is the very point
    // under the finger.
    float height = _world.System<eng::Physics>().PressHeight(start, *object);
    // Checked before Press, so a failure leaves no pointer held down.
    if (!camera->ScreenToPlaneAtHeight(start, height, held)) return false;
    Press(start);
    // A delta of 2 travels 1.75 and -1 travels -0.75. Zero is kept apart because copysign would
    // turn it into a quarter-unit move backwards.
    float travel = delta == 0.0f ? 0.0f : delta - std::copysign(SHORTFALL, delta);
    eng::Vec3 axis = alongZ ? eng::Vec3(0, 0, 1) : eng::Vec3(1, 0, 0);
    for (int i = 1; i <= DRAG_STEPS; ++i) {
        // Each step is measured from held, not from the step before, so rounding does not add up:
        // with a travel of 1.75 the first step is at 0.21875 and the eighth at 1.75.
        eng::Vec3 s = camera->WorldToScreenPoint(held + axis * (travel * static_cast<float>(i) / DRAG_STEPS));
        Move({s.x, s.y});
    }
    Release();
    // The release starts the snap, so the wait comes after it. True means the gesture was made,
    // not that the block got as far as asked.
    WaitSettled(index);
    return true;
}

bool PointerDriver::Tap(int index) {
    eng::Object* object = Entry(index);
    if (!object) return false;
    Press(PressPoint(*object));
    Release();
    WaitSettled(index);
    return true;
}

int PointerDriver::DragSolution(bool rightBoard) {
    GameController* controller = GameController::Instance();
    if (!controller || !controller->Data()) return -1;
    BoardBuildResult built = Board::FromLevel(*controller->Data(), rightBoard);
    if (!built.Ok()) return -1;
    // The board is built from the level's data, not from where the blocks stand now, so the moves
    // fit only a board still at its start.
    static thread_local Solver solver;  // keeps its buffers from board to board
    Solution solution = solver.Solve(*built.Built);
    if (!solution.Solved()) return -1;
    for (const SolverMove& move : solution.Path) {
        int piece = built.Built->PieceOfEntry(move.Entry);
        // The solver's cell delta becomes world units for that piece. Drag waits for the block to
        // settle, so the next move starts from a board at rest.
        Drag(move.Entry, built.Built->WorldDelta(static_cast<size_t>(piece), move.Delta));
    }
    return solution.Moves;
}

// Tests before stepping, so a block at rest costs no frames. A missing entry counts as settled,
// and running out of frames is not reported.
void PointerDriver::WaitSettled(int index, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        eng::Object* object = Entry(index);
        Block* block = object ? object->GetComponent<Block>() : nullptr;
        if (!block || !block->IsMoving()) return;
        Frames(1);
    }
}

// Checks neither whether the button is enabled nor whether something covers it; true means the
// press was made. ClickReachable is the stricter form.
bool PointerDriver::Click(const std::string& name, std::string* why) {
    eng::Object* object = _world.Find(name);
    if (!object) {
        if (why) *why = "not available yet";
        return false;
    }
    if (!object->ActiveInHierarchy()) {
        if (why) *why = "is not shown";
        return false;
    }
    std::optional<eng::Vec2> centre = ClickPoint(*object);
    if (!centre) {
        if (why) *why = "is not a button";
        return false;
    }
    Press(*centre);
    Release();
    return true;
}

namespace {
// Appended piece by piece: GCC 12 at -O3 reports a false overlap (-Wrestrict) on "(" + std::string.
std::string PointText(eng::Vec2 p) {
    // Rounds to whole pixels: (269.6, 480.2) reads "(270, 480)".
    std::string text = "(";
    text += std::to_string(static_cast<int>(std::lround(p.x)));
    text += ", ";
    text += std::to_string(static_cast<int>(std::lround(p.y)));
    text += ")";
    return text;
}
}  // namespace

// The tests build on each other: the centre needs a button, and the hit test needs a centre on the
// screen. The first that fails gives the reason.
std::string PointerDriver::WhyNotClickable(const std::string& name) const {
    eng::Object* object = _world.Find(name);
    if (!object) return "not available yet";
    if (!object->ActiveInHierarchy()) return "is not shown";
    auto* button = object->GetComponent<eng::UIButton>();
    std::optional<eng::Vec2> centre = ClickPoint(*object);
    if (!button || !centre) return "is not a button";
    if (!button->IsEnabled()) return "is disabled";
    if (!button->AcceptsClicks()) return "is not active";
    eng::Vec2 screen = _world.ScreenSize();
    // The far edges are outside: on a screen 540 wide, 539.5 is on it and 540 is not.
    if (centre->x < 0 || centre->y < 0 || centre->x >= screen.x || centre->y >= screen.y)
        return "is off the screen: its centre " + PointText(*centre) + " is outside the " +
               std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)) +
               " screen";
    eng::UISystem* ui = _world.FindSystem<eng::UISystem>();
    if (!ui || ui->ButtonAt(*centre) != button) {
        // Names the widget on top if there is one, which need not be a button.
        eng::Widget* top = ui ? ui->HitTest(*centre) : nullptr;
        return top ? "is covered by " + top->GetObject().Name + " at " + PointText(*centre)
                   : "a press at " + PointText(*centre) + " would not reach it";
    }
    return {};
}

bool PointerDriver::ClickReachable(const std::string& name, std::string* why) {
    std::string reason = WhyNotClickable(name);
    if (reason.empty()) {
        // An empty reason means the object, its button and its centre were all found, and no frame
        // has run since, so they are used unchecked.
        eng::Object* object = _world.Find(name);
        auto* button = object->GetComponent<eng::UIButton>();
        eng::Vec2 centre = *ClickPoint(*object);
        Press(centre);
        // The release clicks only if the button still holds the press and is still under the pointer
        // (a tween may carry it away in the frame between).
        eng::UISystem* ui = _world.FindSystem<eng::UISystem>();
        // Read before Release, which ends the press.
        bool reaches = ui && ui->PressedButton() == button && ui->ButtonAt(centre) == button;
        // Done even when the press missed, so the pointer is not left down for the next gesture.
        Release();
        if (reaches) return true;
        reason = "the press did not reach it: it moved away or was covered while pressed";
    }
    if (why) *why = reason;
    return false;
}

}  // namespace game
