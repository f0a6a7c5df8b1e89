// Which widget a press reaches: depth order, disabled buttons, pointer-blocking panels, the board
// behind the UI, and the press-and-release path of a click.

#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/UiTestWorld.h"

namespace {

using eng::ButtonState;
using uitest::UiWorld;

// A board piece: records the pointer callbacks the world sends it.
class BoardPiece : public eng::Component {
public:
    int Downs = 0, Ups = 0;
    // Opts in to pointer callbacks, so the counters can move at all.
    bool TakesPointer() const override { return true; }
    void OnPointerDown() override { ++Downs; }
    void OnPointerUp() override { ++Ups; }
};

// Writes its name into a shared list when clicked, to show the order handlers run in.
class NamedHandler : public eng::Component, public eng::ClickHandler {
public:
    // The list is borrowed, so it has to outlive the handler. The tests declare it next to the
    // world and read it at the end.
    NamedHandler(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name)) {}
    void OnClick() override { _log->push_back(_name); }

private:
    std::vector<std::string>* _log;
    std::string _name;
};

// A UI with a board beneath it. The picker returns the block for any point, so whether Downs moves
// tells whether a press got past the UI. Piece belongs to an object in Ui.World and is usable only
// as long as that object lives.
struct BoardScene {
    UiWorld Ui;
    BoardPiece* Piece;
    BoardScene() {
        eng::Object* block = Ui.World.CreateObject("Block");
        Piece = block->AddComponent<BoardPiece>();
        // The board lies under every screen point.
        Ui.World.SetPicker([block](eng::Vec2) { return block; });
    }
};

// Positions are centres: Low spans x from -100 to 100 and High from -50 to 150. So 20 lies in
// both, and -80 in Low alone.
TEST(UIHitTest, TopmostButtonByDepthTakesTheClick) {
    UiWorld ui;
    auto low = ui.Button("Low", {0, 0}, {200, 100}, 5);
    auto high = ui.Button("High", {50, 0}, {200, 100}, 6);
    // The tests here tick the world once after building their widgets and before sending any
    // pointer input.
    ui.Tick();
    ui.Click(ui.Screen({20, 0}));  // inside both
    EXPECT_EQ(high.Counter->Clicks, 1);
    EXPECT_EQ(low.Counter->Clicks, 0);
    ui.Click(ui.Screen({-80, 0}));  // only the low one
    EXPECT_EQ(low.Counter->Clicks, 1);
}

// Both buttons take the same default size and depth, so only the order of creation can decide
// between them.
TEST(UIHitTest, EqualDepthsGoToTheLaterWidgetInTheHierarchy) {
    UiWorld ui;
    auto first = ui.Button("First", {0, 0});
    auto second = ui.Button("Second", {0, 0});
    ui.Tick();
    ui.Click(ui.Screen({0, 0}));
    EXPECT_EQ(second.Counter->Clicks, 1);
    EXPECT_EQ(first.Counter->Clicks, 0);
}

// A disabled button is passed over altogether, unlike a blocking panel, which stops a press
// without reacting to it.
TEST(UIHitTest, DisabledButtonLetsThePressThroughToTheOneBelow) {
    UiWorld ui;
    auto below = ui.Button("Below", {0, 0}, {200, 100}, 1);
    auto above = ui.Button("Above", {0, 0}, {200, 100}, 2);
    above.Button->SetIsEnabled(false);
    ui.Tick();
    ui.Click(ui.Screen({0, 0}));
    EXPECT_EQ(below.Counter->Clicks, 1);
    EXPECT_EQ(above.Counter->Clicks, 0);
}

TEST(UIHitTest, BlockingPanelAboveAButtonSwallowsThePress) {
    BoardScene s;
    auto button = s.Ui.Button("Under", {0, 0}, {200, 100}, 1);
    auto panel = s.Ui.Sprite("Panel", nullptr, {0, 0}, {750, 1334}, 10);
    // The panel covers the button and the open screen alike and has no click handler of its own.
    // This flag alone makes it take the press, from the button and from the board behind.
    panel->BlocksPointer = true;
    s.Ui.Tick();
    s.Ui.Click(s.Ui.Screen({0, 0}));
    EXPECT_EQ(button.Counter->Clicks, 0);
    EXPECT_EQ(s.Piece->Downs, 0);
}

TEST(UIHitTest, LabelsAndPlainSpritesOverAButtonDoNotStopIt) {
    UiWorld ui;
    auto button = ui.Button("Button", {0, 0}, {200, 100}, 1);
    // The caption is a child of the button and lies above it. It does not block the pointer, so
    // the search goes on to the button below.
    eng::UILabel* caption = ui.World.CreateObject("Caption", button.Object)->AddComponent<eng::UILabel>();
    caption->Depth = 2;
    ui.Tick();
    ui.Click(ui.Screen({0, 0}));
    EXPECT_EQ(button.Counter->Clicks, 1);
}

TEST(UIHitTest, UiTakesThePressBeforeTheBoard) {
    BoardScene s;
    auto button = s.Ui.Button("Undo", {0, 400});
    s.Ui.Tick();

    s.Ui.Click(s.Ui.Screen({0, 400}));
    EXPECT_EQ(button.Counter->Clicks, 1);
    EXPECT_EQ(s.Piece->Downs, 0);
    // Release is checked as well as press: a click the UI has taken must not reach the board by
    // half.
    EXPECT_EQ(s.Piece->Ups, 0);

    s.Ui.Click(s.Ui.Screen({0, -300}));  // open screen: the board gets it
    EXPECT_EQ(s.Piece->Downs, 1);
    EXPECT_EQ(s.Piece->Ups, 1);
    EXPECT_EQ(button.Counter->Clicks, 1);

    button.Button->SetIsEnabled(false);
    s.Ui.Click(s.Ui.Screen({0, 400}));  // a disabled button is not there for the pointer
    EXPECT_EQ(s.Piece->Downs, 2);
}

// Whoever took the press keeps the pointer until release. The piece therefore gets its OnPointerUp
// although the finger ends on the button, and the button gets nothing.
TEST(UIHitTest, BoardDragReleasedOverAButtonIsNotAClick) {
    BoardScene s;
    auto button = s.Ui.Button("Skip", {0, 400});
    s.Ui.Tick();
    s.Ui.Press(s.Ui.Screen({0, -300}));
    s.Ui.Move(s.Ui.Screen({0, 400}));
    EXPECT_EQ(button.Button->State(), ButtonState::Normal);  // no hover while the finger is down
    s.Ui.Release(s.Ui.Screen({0, 400}));
    EXPECT_EQ(button.Counter->Clicks, 0);
    EXPECT_EQ(s.Piece->Ups, 1);
}

// Leaving a button changes its look but does not give up the press. A release outside clicks
// nothing, while coming back inside before release counts as a click.
TEST(UIHitTest, SlidingOffAPressedButtonCancelsTheClickAndSlidingBackPressesAgain) {
    UiWorld ui;
    auto button = ui.Button("Home", {0, 0});
    ui.Tick();
    ui.Press(ui.Screen({0, 0}));
    EXPECT_EQ(button.Button->State(), ButtonState::Pressed);
    ui.Move(ui.Screen({300, 300}));
    EXPECT_EQ(button.Button->State(), ButtonState::Normal);
    ui.Release(ui.Screen({300, 300}));
    EXPECT_EQ(button.Counter->Clicks, 0);

    ui.Press(ui.Screen({0, 0}));
    ui.Move(ui.Screen({300, 300}));
    // (10, 10) is inside the button again but not where the press began, so the click does not
    // depend on returning to the same spot.
    ui.Move(ui.Screen({10, 10}));
    EXPECT_EQ(button.Button->State(), ButtonState::Pressed);
    ui.Release(ui.Screen({10, 10}));
    EXPECT_EQ(button.Counter->Clicks, 1);
}

TEST(UIHitTest, ReleaseLeavesTheButtonHoveredWithAMouseAndNormalOnATouchScreen) {
    for (bool mouse : {true, false}) {
        UiWorld ui;
        // Tells the UI whether the pointer is a mouse, which can rest on a widget, or a finger,
        // which is gone once lifted.
        ui.Ui().MouseHover = mouse;
        auto button = ui.Button("Rate", {0, 0});
        ui.Tick();
        ui.Click(ui.Screen({0, 0}));
        EXPECT_EQ(button.Button->State(), mouse ? ButtonState::Hover : ButtonState::Normal) << mouse;
        // A move with nothing pressed must not bring hover in on a touch screen either.
        ui.Move(ui.Screen({0, 0}));
        EXPECT_EQ(button.Button->State(), mouse ? ButtonState::Hover : ButtonState::Normal) << mouse;
    }
}

// The button's own Clicked event runs first, then the handlers in the order they were added,
// without the disabled one.
TEST(UIHitTest, ClickReachesEveryRunningHandlerInComponentOrder) {
    UiWorld ui;
    std::vector<std::string> log;
    auto button = ui.Button("Next", {0, 0});
    button.Object->AddComponent<NamedHandler>(&log, "first");
    auto* off = button.Object->AddComponent<NamedHandler>(&log, "switched off");
    off->SetEnabled(false);
    button.Object->AddComponent<NamedHandler>(&log, "last");
    // Added after the handlers and still logged first, so the order does not come from the time of
    // registration.
    button.Button->Clicked.Add([&] { log.push_back("button"); });
    ui.Tick();
    ui.Click(ui.Screen({0, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"button", "first", "last"}));
    // The counter that came with the button is a handler too and hears the same click.
    EXPECT_EQ(button.Counter->Clicks, 1);
}

TEST(UIHitTest, ButtonDestroyedWhilePressedIsForgotten) {
    UiWorld ui;
    auto button = ui.Button("Gone", {0, 0});
    ui.Tick();
    ui.Press(ui.Screen({0, 0}));
    // Destroyed between press and release. The UI has to drop its pointer to the button, or the
    // release below would reach an object that is gone.
    ui.World.Destroy(button.Object);
    ui.Tick();
    EXPECT_EQ(ui.Ui().PressedButton(), nullptr);
    ui.Release(ui.Screen({0, 0}));  // nothing to click, nothing breaks
}

TEST(UIHitTest, HiddenRootsAndInactiveButtonsTakeNoPress) {
    BoardScene s;
    auto button = s.Ui.Button("Menu", {0, 0});
    s.Ui.Tick();
    button.Object->SetActive(false);
    s.Ui.Click(s.Ui.Screen({0, 0}));
    EXPECT_EQ(s.Piece->Downs, 1);
    button.Object->SetActive(true);
    // The button itself is active again here, so only its hidden root can keep the press away from
    // it.
    s.Ui.Root->SetActive(false);
    s.Ui.Click(s.Ui.Screen({0, 0}));
    EXPECT_EQ(s.Piece->Downs, 2);
    EXPECT_EQ(button.Counter->Clicks, 0);
}

}  // namespace

TEST(UIHitTest, ACancelledPressClicksNothingOnReleaseAndLooksNormalAgain) {
    UiWorld ui;
    auto button = ui.Button("Cell", {0, 0});
    ui.Tick();
    eng::Vec2 at = ui.Screen({0, 0});
    // Press and release are queued by hand with a tick after each, so that the cancel can come
    // between them.
    ui.World.QueuePointerDown(at);
    ui.Tick();
    ASSERT_EQ(button.Button->State(), ButtonState::Pressed);
    auto& system = ui.World.System<eng::UISystem>();
    system.CancelPress();  // the press became a scroll
    // The cancel takes effect at once, without waiting for a tick.
    EXPECT_EQ(system.PressedButton(), nullptr);
    EXPECT_EQ(button.Button->State(), ButtonState::Normal);
    // The release still arrives after the cancel and finds no pressed button to click.
    ui.World.QueuePointerUp(at);
    ui.Tick();
    EXPECT_EQ(button.Counter->Clicks, 0);
    ui.Click(at);  // the next press is a press as ever
    EXPECT_EQ(button.Counter->Clicks, 1);
}
