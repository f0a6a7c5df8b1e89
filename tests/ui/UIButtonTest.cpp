// The button widget: state colours and sprites, the tint of its target and the widgets below it,
// and what disabling does.

#include <gtest/gtest.h>

#include "engine/ui/IgnoreTweenEffected.h"
#include "tests/ui/UiTestWorld.h"

namespace {

using eng::ButtonState;
using eng::Color;
using uitest::Near;
using uitest::UiWorld;

// The three colours differ from each other and from white, the untouched sprite tint, so a check
// cannot pass on the wrong state's colour.
const Color DEFAULT{0.9f, 0.9f, 0.9f, 1.0f};
const Color PRESSED{0.6f, 0.2f, 0.2f, 1.0f};
const Color DISABLED{0.3f, 0.3f, 0.3f, 1.0f};

struct ButtonScene {
    // This has to stay ahead of Button: members are initialised in declaration order, and the
    // constructor builds the button from it.
    UiWorld Ui;
    UiWorld::ButtonParts Button;
    eng::UILabel* Label;         // a child of the button
    eng::UISprite* Marked;       // a child carrying the marker
    eng::UISprite* UnderMarked;  // a child of the marked one
    eng::UISprite* HiddenChild;  // under an inactive object

    ButtonScene() : Button(Ui.Button("Play", {0.0f, 0.0f})) {
        Button.Button->DefaultColor = DEFAULT;
        Button.Button->PressedColor = PRESSED;
        Button.Button->DisabledColor = DISABLED;
        // 0.2 s is 12 frames, so in the tests below Tick(6) stops halfway through a tint and
        // Tick(12) completes it.
        Button.Button->TintDuration = 0.2f;

        eng::Object* labelObject = Ui.World.CreateObject("Caption", Button.Object);
        Label = labelObject->AddComponent<eng::UILabel>();
        Label->Tint = {0, 0, 0, 1};

        Marked = Ui.Sprite("Badge", Button.Object, {50, 20}, {30, 30}, 1);
        Marked->Tint = {1, 1, 0, 1};
        Marked->GetObject().AddComponent<eng::IgnoreTweenEffected>();
        UnderMarked = Ui.Sprite("BadgeGlow", &Marked->GetObject(), {0, 0}, {30, 30}, 1);
        UnderMarked->Tint = {0, 1, 0, 1};

        eng::Object* hidden = Ui.World.CreateObject("Hidden", Button.Object);
        // The parent is inactive and the sprite itself is not, so a tint that looked only at the
        // sprite's own switch would reach it.
        hidden->SetActive(false);
        HiddenChild = Ui.Sprite("HiddenIcon", hidden, {0, 0}, {10, 10});
        HiddenChild->Tint = {0, 0, 1, 1};
        Ui.Tick();
    }
    eng::Vec2 Centre() const { return Ui.Screen({0, 0}); }
};

TEST(UIButton, StartsEnabledWithoutTouchingTheScenesColours) {
    ButtonScene s;
    EXPECT_EQ(s.Button.Button->State(), ButtonState::Normal);
    // The constructor has already run a tick, and the default colour is not white. The white
    // sprite shows that starting in Normal applies no tint until a state changes.
    EXPECT_TRUE(Near(s.Button.Sprite->Tint, Color::White()));
    EXPECT_TRUE(Near(s.Label->Tint, {0, 0, 0, 1}));
}

TEST(UIButton, StateColoursFollowTheHoverRule) {
    // A bare button without an object is enough, as StateColor works from the colour fields alone.
    eng::UIButton button;
    button.DefaultColor = DEFAULT;
    button.HoverColor = {0, 0, 1, 1};
    button.PressedColor = PRESSED;
    button.DisabledColor = DISABLED;
    struct Case {
        ButtonState State;
        Color Expected;
    };
    const Case cases[] = {{ButtonState::Normal, DEFAULT},
                          {ButtonState::Hover, DEFAULT},
                          {ButtonState::Pressed, PRESSED},
                          {ButtonState::Disabled, DISABLED}};
    for (const Case& c : cases) EXPECT_TRUE(Near(button.StateColor(c.State), c.Expected)) << int(c.State);

    button.DefaultColor = {0.2f, 0.4f, 0.6f, 0.0f};
    EXPECT_TRUE(Near(button.StateColor(ButtonState::Hover), Color::White()));
    EXPECT_TRUE(Near(button.StateColor(ButtonState::Normal), {0.2f, 0.4f, 0.6f, 0.0f}));
}

TEST(UIButton, PressTintsTargetAndWidgetsBelowOverTheTintDuration) {
    ButtonScene s;
    s.Ui.World.QueuePointerDown(s.Centre());
    s.Ui.Tick(6);  // 0.1 s of 0.2 s
    // Each widget tweens from its own colour, so the halfway values differ: the white sprite is
    // near (0.8, 0.6, 0.6) and the black label near (0.3, 0.1, 0.1). Both end at the same pressed
    // colour.
    Color half = Color::Lerp(Color::White(), PRESSED, 0.5f);
    EXPECT_TRUE(Near(s.Button.Sprite->Tint, half, 0.02f));
    EXPECT_TRUE(Near(s.Label->Tint, Color::Lerp({0, 0, 0, 1}, PRESSED, 0.5f), 0.02f));
    s.Ui.Tick(6);
    EXPECT_TRUE(Near(s.Button.Sprite->Tint, PRESSED));
    EXPECT_TRUE(Near(s.Label->Tint, PRESSED));
    EXPECT_FALSE(s.Button.Sprite->IsTintTweening());
}

TEST(UIButton, MarkedWidgetKeepsItsColourInEveryStateButItsChildrenDoNot) {
    ButtonScene s;
    for (ButtonState state : {ButtonState::Pressed, ButtonState::Hover, ButtonState::Disabled}) {
        // The enabled flag is set first so that it agrees with the state asked for next. The
        // marker protects only the widget that carries it; the tint still passes through to the
        // widgets below.
        s.Button.Button->SetIsEnabled(state != ButtonState::Disabled);
        s.Button.Button->SetState(state, true);
        EXPECT_TRUE(Near(s.Marked->Tint, {1, 1, 0, 1})) << int(state);
        EXPECT_TRUE(Near(s.UnderMarked->Tint, s.Button.Button->StateColor(state))) << int(state);
    }
}

TEST(UIButton, InactiveWidgetsBelowAreNotTinted) {
    ButtonScene s;
    // The immediate change writes the colours at once, so a hidden widget that was wrongly
    // included would already be red.
    s.Button.Button->SetState(ButtonState::Pressed, true);
    EXPECT_TRUE(Near(s.HiddenChild->Tint, {0, 0, 1, 1}));
}

TEST(UIButton, ImmediateChangeJumpsEveryTweenToItsEndColour) {
    ButtonScene s;
    s.Button.Button->SetState(ButtonState::Pressed, false);
    // Three of twelve frames leave both tweens running. The immediate change has to end them as
    // well as set the colour, or the next frames would go on towards the pressed colour.
    s.Ui.Tick(3);
    ASSERT_TRUE(s.Button.Sprite->IsTintTweening());
    s.Button.Button->SetState(ButtonState::Normal, true);
    for (eng::Widget* w : {static_cast<eng::Widget*>(s.Button.Sprite), static_cast<eng::Widget*>(s.Label)}) {
        EXPECT_FALSE(w->IsTintTweening());
        EXPECT_TRUE(Near(w->Tint, DEFAULT));
    }
}

TEST(UIButton, TintTargetElsewhereTakesTheTintAndTheStateSprite) {
    UiWorld ui;
    auto frame = ui.Sprite("Frame", nullptr, {0, 300}, {400, 200});
    auto parts = ui.Button("Go", {0, 0});
    // The target is set before the first state change because that is when an empty NormalSprite
    // is filled from the target's current sprite. The button's own sprite then takes no part: it
    // keeps both its white tint and its name.
    parts.Button->TintTarget = &frame->GetObject();
    parts.Button->PressedSprite = "frame_down";
    parts.Button->PressedColor = PRESSED;
    ui.Tick();
    parts.Button->SetState(ButtonState::Pressed, true);
    EXPECT_EQ(frame->SpriteName, "frame_down");
    EXPECT_TRUE(Near(frame->Tint, PRESSED));
    EXPECT_TRUE(Near(parts.Sprite->Tint, Color::White()));
    EXPECT_EQ(parts.Sprite->SpriteName, "Go");
    parts.Button->SetState(ButtonState::Normal, true);
    EXPECT_EQ(parts.Button->NormalSprite, "Frame");  // taken from the target before the first change
    EXPECT_EQ(frame->SpriteName, "Frame");
}

TEST(UIButton, EachStateShowsItsSpriteAndFallsBackToTheNormalOne) {
    ButtonScene s;
    eng::UIButton& b = *s.Button.Button;
    // NormalSprite is given here, so nothing is taken from the scene. Hover has no sprite of its
    // own and falls back to this one. Pressed comes first in the list, so the Hover and Normal
    // cases also show the sprite changing back.
    b.NormalSprite = "btn";
    b.PressedSprite = "btn_down";
    b.DisabledSprite = "btn_off";
    struct Case {
        ButtonState State;
        const char* Sprite;
    };
    const Case cases[] = {{ButtonState::Pressed, "btn_down"},
                          {ButtonState::Hover, "btn"},
                          {ButtonState::Normal, "btn"},
                          {ButtonState::Disabled, "btn_off"}};
    for (const Case& c : cases) {
        b.SetIsEnabled(c.State != ButtonState::Disabled);
        b.SetState(c.State, true);
        EXPECT_EQ(s.Button.Sprite->SpriteName, c.Sprite) << int(c.State);
    }
}

TEST(UIButton, HoverReplacesATransparentDefaultColourWithWhiteForGood) {
    ButtonScene s;
    s.Button.Button->DefaultColor = {0.5f, 0.5f, 0.5f, 0.0f};
    // Entering hover writes white into DefaultColor itself, unlike StateColor, which only returns
    // it. After the pointer leaves, the Normal tint therefore ends at white and not at the
    // transparent grey set above.
    s.Ui.Move(s.Centre());
    EXPECT_EQ(s.Button.Button->State(), ButtonState::Hover);
    EXPECT_TRUE(Near(s.Button.Button->DefaultColor, Color::White()));
    s.Ui.Move(s.Ui.Screen({300, 500}));
    EXPECT_EQ(s.Button.Button->State(), ButtonState::Normal);
    s.Ui.Tick(12);
    EXPECT_TRUE(Near(s.Button.Sprite->Tint, Color::White()));
}

TEST(UIButton, DisablingTintsToTheDisabledLookAndRefusesClicks) {
    ButtonScene s;
    s.Button.Button->DisabledSprite = "play_off";
    s.Button.Button->SetIsEnabled(false);
    EXPECT_EQ(s.Button.Button->State(), ButtonState::Disabled);
    // The sprite changes at once, while the colour takes the full twelve frames.
    EXPECT_EQ(s.Button.Sprite->SpriteName, "play_off");
    s.Ui.Tick(12);
    EXPECT_TRUE(Near(s.Button.Sprite->Tint, DISABLED));
    EXPECT_TRUE(Near(s.Label->Tint, DISABLED));

    s.Ui.Click(s.Centre());
    s.Ui.Move(s.Centre());
    EXPECT_EQ(s.Button.Counter->Clicks, 0);
    EXPECT_EQ(s.Button.Button->State(), ButtonState::Disabled);

    s.Button.Button->SetIsEnabled(true);
    // Enabling goes to Normal even though the pointer was last moved over the button; the click
    // after it counts as the first, so the refused one was not kept for later.
    EXPECT_EQ(s.Button.Button->State(), ButtonState::Normal);
    s.Ui.Click(s.Centre());
    EXPECT_EQ(s.Button.Counter->Clicks, 1);
}

TEST(UIButton, DisabledWhileInactiveShowsItsLookAtOnceWhenActivated) {
    UiWorld ui;
    eng::Object* panel = ui.World.CreateObject("Panel", ui.Root);
    panel->SetActive(false);
    auto parts = ui.Button("Claim", {0, 0}, {200, 100}, 0, panel);
    parts.Button->DisabledColor = DISABLED;
    // The button sits under an inactive panel, so the disabled look has to be applied on
    // activation. There is no tick before the checks: it must appear without a tween, or the panel
    // would open with a button fading to grey.
    parts.Button->SetIsEnabled(false);
    panel->SetActive(true);
    EXPECT_EQ(parts.Button->State(), ButtonState::Disabled);
    EXPECT_TRUE(Near(parts.Sprite->Tint, DISABLED));
    EXPECT_FALSE(parts.Sprite->IsTintTweening());

    // Enabled again while hidden: it comes back normal, at once.
    panel->SetActive(false);
    parts.Button->SetIsEnabled(true);
    panel->SetActive(true);
    EXPECT_EQ(parts.Button->State(), ButtonState::Normal);
    EXPECT_TRUE(Near(parts.Sprite->Tint, parts.Button->DefaultColor));
}

TEST(UIButton, SwitchingTheComponentOffDropsAPressedLookAtOnce) {
    ButtonScene s;
    s.Ui.Press(s.Centre());
    ASSERT_EQ(s.Button.Button->State(), ButtonState::Pressed);
    // SetEnabled switches the component off and leads to Normal, whereas SetIsEnabled(false) leads
    // to Disabled. The colour is dropped without a tick, and the release that follows must not
    // complete the press begun before.
    s.Button.Button->SetEnabled(false);
    EXPECT_EQ(s.Button.Button->State(), ButtonState::Normal);
    EXPECT_TRUE(Near(s.Button.Sprite->Tint, DEFAULT));
    s.Ui.Release(s.Centre());
    EXPECT_EQ(s.Button.Counter->Clicks, 0);
}

}  // namespace
