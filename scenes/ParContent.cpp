#include "scenes/ParContent.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIRoot.h"
#include "game/board/HintButton.h"
#include "game/board/HintMarker.h"
#include "game/progress/ParTracker.h"
#include "game/shell/MoveCounterLabel.h"
#include "game/shell/UIController.h"
#include "scenes/UiKit.h"

namespace game {
namespace {

using eng::Vec2;
using eng::Vec3;
using namespace game::ui;

// Layout units, y up from the screen's centre.
// From the safe area's top centre.
const Vec2 COUNTER_BELOW_TOP{0, -149};
const Vec2 COUNTER_BESIDE_CAPTION{360, -77};
const Vec2 HINT_ON_BAR{170, 140};  // from the reset bar: over the middle, above the play buttons
const float REWARD_Y = -285.0f;    // the clear panel's reward, lifted to make room for the summary
const Vec2 SUMMARY_AT{0, -347};
const Vec2 PERFECT_AT{0, -42};  // a badge on the card's top edge

// Keeps the hint button, which rides on the reset bar, over the middle of the safe area: above the
// play buttons on a tall screen, in their row on a wide one, where the middle of the row is free.
class HintPlace : public eng::Component {
public:
    float TallLift = 140.0f;  // from the bar's centre line
    float WideLift = 0.0f;

    void OnEnable() override { Place(); }
    // Before the bar's slide measures its content (a turned screen has the lift change), and again
    // once the bar's dock has followed the screen's edges.
    void Update() override { Place(); }
    void LateUpdate() override { Place(); }

private:
    void Place() {
        const eng::UIRoot* root = GetObject().GetComponentInParent<eng::UIRoot>();
        eng::Object* bar = GetObject().Parent();
        if (!root || !bar) return;
        eng::Rect safe = root->SafeRect();
        eng::Vec4 middle = glm::inverse(eng::UIRoot::LayoutMatrix(*bar)) *
                           eng::Vec4(safe.x + safe.width * 0.5f, 0.0f, 0.0f, 1.0f);
        eng::Vec3 at = GetObject().LocalPosition();
        GetObject().SetLocalPosition({middle.x, root->IsWide() ? WideLift : TallLift, at.z});
    }
};

eng::Color HintGold() {
    return Rgb(255, 206, 64);
}
// Warmer and deeper than any piece, so the arrow reads against the pet's yellow and the coral blocks.
eng::Color ArrowColour() {
    return Rgb(255, 96, 32);
}

void BuildClearLines(UIController& ui, ParTracker& tracker) {
    if (!ui.GameClear) return;
    if (eng::Object* reward = ui.GameClear->FindChild("Reward")) {
        Vec3 at = reward->LocalPosition();
        reward->SetLocalPosition(Vec3(at.x, REWARD_Y, at.z));
    }
    tracker.Summary =
        Label(*ui.GameClear, "ParSummary", "", SUMMARY_AT, {560, 44}, 30, Colors::Ink(), DEPTH_POPUP + 2);

    eng::Object* perfect = Node(*ui.GameClear, "Perfect", PERFECT_AT);
    perfect->SetActive(false);
    Sprite(*perfect, "Back", "Pill", {0, 0}, {250, 66}, HintGold(), DEPTH_POPUP + 3, true);
    Label(*perfect, "PerfectLabel", ParTracker::PERFECT_TEXT, {0, 2}, {230, 60}, 38, eng::Color::White(),
          DEPTH_POPUP + 4);
    auto* stamp = perfect->AddComponent<eng::TweenScale>();
    stamp->From = Vec3(1.6f);
    stamp->To = Vec3(1.0f);
    stamp->Duration = 0.35f;
    stamp->StartDelay = 0.2f;
    stamp->Method = eng::Ease::OutBack;
    tracker.Perfect = perfect;

    // The panel's stars, lit by the tracker for the moves the clear took.
    for (size_t i = 0; i < ui.GameClear->ChildCount(); ++i) {
        eng::Object* child = ui.GameClear->Child(i);
        if (child->Name != "Star") continue;
        if (auto* star = child->GetComponent<eng::UISprite>()) tracker.StarSprites.push_back(star);
    }
    std::sort(tracker.StarSprites.begin(), tracker.StarSprites.end(), [](eng::UISprite* a, eng::UISprite* b) {
        return a->GetObject().LocalPosition().x < b->GetObject().LocalPosition().x;
    });
    tracker.StarOff = Colors::StarOff();
}

HintMarker* BuildHintArrow(eng::World& world) {
    eng::Object* holder = world.CreateObject("HintMarker");
    holder->SetActive(false);
    auto* marker = holder->AddComponent<HintMarker>();
    eng::Object* arrow = holder->CreateChild("HintArrow");
    arrow->SetActive(false);
    auto paint = [](eng::MeshRenderer& mesh) {
        mesh.Tint = ArrowColour();
        mesh.Emission = 0.45f;
        mesh.Shininess = 0.6f;
        mesh.CastShadow = false;
    };
    auto* shaft = arrow->CreateChild("Shaft")->AddComponent<eng::MeshRenderer>();
    shaft->Shape = eng::MeshShape::RoundedBox;
    shaft->Size = Vec3(1.0f, 0.2f, 0.3f);
    shaft->Rounding = 0.09f;
    paint(*shaft);
    auto* head = arrow->CreateChild("Head")->AddComponent<eng::MeshRenderer>();
    head->Shape = eng::MeshShape::Cone;
    // A flat head, wide across and thin upright: from above it reads as a triangle whichever way it
    // points, where a round cone seen along its axis is a blob.
    head->Size = Vec3(0.2f, HintMarker::HEAD_LENGTH, 0.9f);
    // The cone's point is its +y: turned onto the arrow's +x (its x then stands upright).
    head->Rotation = glm::angleAxis(-glm::half_pi<float>(), Vec3(0, 0, 1));
    paint(*head);
    marker->Arrow = arrow;
    marker->Shaft = shaft;
    marker->Head = head;
    marker->Tip = arrow->CreateChild("Tip");
    return marker;
}

}  // namespace

void BuildParContent(eng::World& world, eng::Object& uiRoot, UIController& ui) {
    auto* tracker = Node(uiRoot, "ParTracker", {0, 0})->AddComponent<ParTracker>();

    // Under the level caption on a tall screen, beside it on a wide one.
    eng::Object* counterDock =
        Dock(uiRoot, "MoveCounterDock", {{0.5f, 1}, COUNTER_BELOW_TOP}, {{0.5f, 1}, COUNTER_BESIDE_CAPTION});
    eng::UILabel* counter =
        Label(*counterDock, "MoveCounterLabel", "Moves 0", {0, 0}, {320, 50}, 32, Colors::Ink(), DEPTH_HUD);
    counter->SetEnabled(false);  // shown once play begins
    counter->GetObject().AddComponent<MoveCounterLabel>()->Tracker = tracker;

    BuildClearLines(ui, *tracker);

    HintMarker* marker = BuildHintArrow(world);
    // On the reset bar, so it slides in and out with the play buttons.
    eng::Object& bar = ui.ButtonReset ? ui.ButtonReset->GetObject() : uiRoot;
    Vec2 at = ui.ButtonReset ? HINT_ON_BAR : Vec2(0, -400);
    eng::Object* hint = Button(bar, "HintButton", "Button", at, {210, 96}, Colors::Primary(), DEPTH_CONTROLS,
                               "bolt", "Hint", 38);
    hint->AddComponent<HintButton>()->Marker = marker;
    if (ui.ButtonReset) hint->AddComponent<HintPlace>()->TallLift = HINT_ON_BAR.y;
    marker->GetObject().SetActive(true);
}

}  // namespace game
