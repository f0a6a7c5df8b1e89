// The animation controller's named triggers and the "Pressed" punch a clicked button plays.

#include <gtest/gtest.h>

#include "engine/fx/Animator.h"
#include "tests/ui/UiTestWorld.h"

namespace {

using uitest::FRAME;

// What a game button does on a click: start the press animation.
class PressAnimation : public eng::Component, public eng::ClickHandler {
public:
    // The animator is looked up at each click, so the order in which the two components are added
    // does not matter, and a button without one simply does nothing.
    void OnClick() override {
        if (auto* animator = GetObject().GetComponent<eng::Animator>()) animator->SetTrigger("Pressed");
    }
};

// A lone button with an animator, in a world of its own that owns both; the pointers are good for
// as long as the struct lives. One frame runs in the constructor, so the tests begin with the
// animator already in the running world.
struct Pressable {
    eng::World World;
    eng::Object* Button;
    eng::Animator* Animator;
    Pressable() {
        Button = World.CreateObject("ResetButton");
        Animator = Button->AddComponent<eng::Animator>();
        World.Tick(FRAME);
    }
    void Tick(int frames) {
        for (int i = 0; i < frames; ++i) World.Tick(FRAME);
    }
    float Scale() const { return Button->LocalScale().x; }
};

TEST(AnimationClip, PressedPunchDipsToNinetyPercentAndBack) {
    eng::AnimationClip punch = eng::AnimationClip::PressedPunch();
    EXPECT_FLOAT_EQ(punch.Length(), 0.15f);
    EXPECT_FLOAT_EQ(punch.ScaleAt(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(punch.ScaleAt(0.075f), 0.9f);
    // 0.1125 s is halfway between the dip at 0.075 s and the end at 0.15 s, so the factor is
    // halfway between 0.9 and 1. Times past the end hold the last value.
    EXPECT_NEAR(punch.ScaleAt(0.1125f), 0.95f, 1e-5f);
    EXPECT_FLOAT_EQ(punch.ScaleAt(1.0f), 1.0f);
}

TEST(Animator, PressedTriggerPunchesTheScaleAndReturnsToRest) {
    Pressable p;
    // A rest scale that is neither 1 nor the same on all axes shows that the clip multiplies the
    // scale instead of replacing it.
    p.Button->SetLocalScale({2, 2, 1});
    p.Animator->SetTrigger("Pressed");
    EXPECT_TRUE(p.Animator->IsTriggerSet("Pressed"));
    // Setting a trigger only marks it; the next frame uses it up and starts the clip at time 0.
    p.Tick(1);
    EXPECT_FALSE(p.Animator->IsTriggerSet("Pressed"));
    EXPECT_EQ(p.Animator->Playing(), "Pressed");
    p.Tick(4);  // 0.067 s in
    // At 0.067 s the factor is about 1 - 0.1 × 0.067 / 0.075 = 0.911, which makes 1.82 out of 2.
    EXPECT_LT(p.Scale(), 1.85f);
    EXPECT_FLOAT_EQ(p.Button->LocalScale().z, p.Scale() / 2.0f);  // every axis by the same factor
    // Ten frames after the start is 0.167 s, past the clip's 0.15 s.
    p.Tick(6);
    EXPECT_FALSE(p.Animator->IsPlaying());
    EXPECT_EQ(p.Button->LocalScale(), eng::Vec3(2, 2, 1));
}

// The second punch begins while the scale is about 0.91. If that were taken as the new rest, the
// button would end up smaller after every quick double click.
TEST(Animator, TriggerAgainMidPunchRestartsItAroundTheSameRest) {
    Pressable p;
    p.Animator->SetTrigger("Pressed");
    p.Tick(5);
    ASSERT_LT(p.Scale(), 1.0f);
    p.Animator->SetTrigger("Pressed");
    p.Tick(1);
    EXPECT_FLOAT_EQ(p.Scale(), 1.0f);  // the clip's first key, times the original rest
    p.Tick(20);
    EXPECT_FLOAT_EQ(p.Scale(), 1.0f);
}

// Only a trigger that has a clip is used up by a frame; this one waits until it is reset by hand.
TEST(Animator, TriggerWithoutAClipStaysSetAndChangesNothing) {
    Pressable p;
    p.Animator->SetTrigger("Celebrate");
    p.Tick(3);
    EXPECT_TRUE(p.Animator->IsTriggerSet("Celebrate"));
    EXPECT_FALSE(p.Animator->IsPlaying());
    p.Animator->ResetTrigger("Celebrate");
    EXPECT_FALSE(p.Animator->IsTriggerSet("Celebrate"));
}

TEST(Animator, SwitchedOffMidPunchPutsTheScaleBack) {
    Pressable p;
    p.Animator->SetTrigger("Pressed");
    p.Tick(5);
    p.Animator->SetEnabled(false);
    // No frame runs after the switch-off, so the scale has to be restored by the call itself; a
    // disabled animator would get no later chance.
    EXPECT_FLOAT_EQ(p.Scale(), 1.0f);
    EXPECT_FALSE(p.Animator->IsPlaying());
}

TEST(Animator, ClipsCanBeAddedUnderOtherTriggers) {
    Pressable p;
    // Each pair is a time and a scale factor. The first of the seven frames starts the clip, and
    // six more bring it to 0.1 s, its peak of 1.5.
    p.Animator->SetClip("Pop", {{{0.0f, 1.0f}, {0.1f, 1.5f}, {0.2f, 1.0f}}});
    p.Animator->SetTrigger("Pop");
    p.Tick(7);
    EXPECT_GT(p.Scale(), 1.4f);
    // Removing the clip while it plays ends it and restores the rest scale at once.
    p.Animator->RemoveClip("Pop");
    EXPECT_FLOAT_EQ(p.Scale(), 1.0f);
}

TEST(Animator, ClickedButtonPlaysItsPressedPunch) {
    uitest::UiWorld ui;
    auto button = ui.Button("HomeButton", {0, 0});
    button.Object->AddComponent<eng::Animator>();
    button.Object->AddComponent<PressAnimation>();
    ui.Tick();
    ui.Click(ui.Screen({0, 0}));
    // Four frames fall inside the 0.15 s punch, and the ten that follow carry it past its end. The
    // counter shows that the button's other click handler ran as well.
    ui.Tick(4);
    EXPECT_LT(button.Object->LocalScale().x, 0.95f);
    EXPECT_EQ(button.Counter->Clicks, 1);
    ui.Tick(10);
    EXPECT_FLOAT_EQ(button.Object->LocalScale().x, 1.0f);
}

}  // namespace
