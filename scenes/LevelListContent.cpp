#include "scenes/LevelListContent.h"

#include "engine/ui/IgnoreTweenEffected.h"
#include "engine/ui/UIDock.h"
#include "engine/ui/UIRoot.h"
#include "game/board/GameController.h"
#include "game/shell/LevelButton.h"
#include "game/shell/LevelList.h"
#include "game/shell/LevelsBackButton.h"
#include "game/shell/LevelsButton.h"
#include "game/shell/UIController.h"
#include "scenes/ScreenLayout.h"
#include "scenes/UiKit.h"

namespace game {
namespace {

using eng::Vec2;
using eng::Vec3;
using namespace game::ui;

// The grid scrolls under the header, which hides what passes under it.
constexpr int DEPTH_CELLS = DEPTH_POPUP + 2;
constexpr int DEPTH_HEADER = DEPTH_POPUP + 20;
constexpr float BACKDROP = 8000.0f;

// Beside the pets button (its dock stands 113 units in, the button 150 wide), coming and going with it.
const Vec2 LEVELS_SIZE{250, 130};
const Vec2 LEVELS_DOCK{113 + 75 + 20 + 125, 127};
constexpr float LEVELS_HIDDEN_MARGIN = 400.0f;
// From the level caption's centre.
const Vec2 REPLAY_MARK_AT{-186, 0};
constexpr const char* REPLAY_TEXT = "Replay";
const Vec2 CELL_SIZE{124, 144};

eng::Color Sheet() {
    return Rgb(244, 232, 218);
}
eng::Color Replay() {
    return Rgb(150, 90, 230);
}

// One cell of the list: its number, three stars as on the clear panel, its best against par, a lock,
// and the current level's frame and play mark.
eng::Template LevelCell() {
    return {
        "LevelCell", [](eng::Object& o) {
            ButtonOn(o, "Button", CELL_SIZE, eng::Color::White(), DEPTH_CELLS + 1);
            auto* cell = o.AddComponent<LevelButton>();
            auto keep = [](eng::Widget* w) {
                w->GetObject().AddComponent<eng::IgnoreTweenEffected>();
                return w;
            };
            eng::Object* mark = Node(o, "Mark", {0, 0});
            keep(Sprite(*mark, "Frame", "RoundedRect", {0, 0}, CELL_SIZE + Vec2(14, 14), Colors::Star(),
                        DEPTH_CELLS, true));
            cell->Mark = mark;
            eng::UILabel* play = Icon(o, "Play", "play", {4, -22}, 44, Colors::Primary(), DEPTH_CELLS + 2);
            keep(play);
            cell->PlayMark = &play->GetObject();
            cell->Number = static_cast<eng::UILabel*>(
                keep(Label(o, "Number", "1", {0, 34}, {116, 56}, 44, Colors::Ink(), DEPTH_CELLS + 2)));
            for (int i = 0; i < 3; ++i)
                cell->Stars.push_back(static_cast<eng::UISprite*>(
                    keep(Sprite(o, "Star", "Star", {-36.0f + 36.0f * i, -12 + (i == 1 ? 6.0f : 0.0f)},
                                {38, 38}, Colors::Star(), DEPTH_CELLS + 2))));
            cell->Best = static_cast<eng::UILabel*>(
                keep(Label(o, "Best", "", {0, -50}, {116, 34}, 24, Colors::Ink(), DEPTH_CELLS + 2)));
            eng::UILabel* lock = Icon(o, "Lock", "lock", {0, -22}, 44, Rgb(150, 140, 160), DEPTH_CELLS + 2);
            keep(lock);
            cell->Lock = &lock->GetObject();
            cell->ClearedTint = eng::Color::White();
            cell->CurrentTint = Rgb(255, 238, 176);
            cell->LockedTint = Rgb(214, 208, 222);
            cell->StarOn = Colors::Star();
            cell->StarOff = Colors::StarOff();
        }};
}

// The replay's look, set once the board is built: its clear pays nothing, and its skip only leaves.
class ReplayLook : public eng::Component {
public:
    eng::Object* Reward = nullptr;
    eng::UILabel* SkipIcon = nullptr;
    eng::Object* Mark = nullptr;  // beside the level caption

    void Start() override {
        GameController* controller = GetWorld().FindObjectOfType<GameController>();
        if (!controller || !controller->IsReplay()) return;
        if (Reward) Reward->SetActive(false);
        if (SkipIcon) SkipIcon->Text = "forward";
        if (Mark) Mark->SetActive(true);
    }
};

// "Replay" in a pill left of the level caption, which names the level: between it and the home button
// at every width, "Level 320" too.
eng::Object* BuildReplayMark(eng::Object& caption) {
    eng::Object* mark = Node(*caption.Parent(), "ReplayMark", REPLAY_MARK_AT);
    mark->SetActive(false);
    Sprite(*mark, "Back", "Pill", {0, 0}, {110, 50}, Replay(), caption.GetComponent<eng::Widget>()->Depth,
           true);
    Label(*mark, "Text", REPLAY_TEXT, {0, 1}, {100, 44}, 26, eng::Color::White(),
          caption.GetComponent<eng::Widget>()->Depth + 1);
    return mark;
}

void BuildLevelsButton(eng::Object& root, UIController& ui) {
    eng::Object* dock = Dock(root, "LevelsDock", {0, 0}, LEVELS_DOCK);
    eng::Object* bar = Node(*dock, "LevelsBar", {0, 0});
    eng::Object* button = Button(*bar, "LevelsButton", "Button", {0, 0}, LEVELS_SIZE, Colors::Primary(),
                                 DEPTH_CONTROLS, "star", "0", 44);
    button->AddComponent<LevelsButton>()->Total = button->FindChild("Caption")->GetComponent<eng::UILabel>();
    // Up from the bottom, beside the pets button's path, never across it; hidden, it waits well below
    // where the play row waits, so no two hidden buttons lie on one spot.
    ui.ButtonLevels = SlideIn(*bar, eng::ScreenEdge::Bottom, eng::ScreenEdge::Bottom, 0.35f, 0.0f);
    bar->GetComponent<eng::UIEdgeSlide>()->Margin = LEVELS_HIDDEN_MARGIN;
}

void BuildList(eng::Object& root, UIController& ui) {
    const eng::DockPlacement centre{{0.5f, 0.5f}, {0, 0}};
    eng::Object* panel = Dock(root, "LevelList", centre, centre);
    panel->SetActive(false);
    ui.Levels = panel;
    eng::UISprite* sheet =
        Sprite(*panel, "Sheet", "White", {0, 0}, {BACKDROP, BACKDROP}, Sheet(), DEPTH_POPUP);
    sheet->BlocksPointer = true;

    // The header: from past the screen's top edge down to the HUD's lower edge, over the grid.
    eng::Object* top = Dock(*panel, "HeaderTop", {0.5f, 1}, {0, -layout::HUD_ROW});
    eng::UISprite* bar =
        Sprite(*top, "Header", "White", {0, 0}, {BACKDROP, 2000}, Colors::Cream(), DEPTH_HEADER);
    bar->Pivot = {0.5f, 0.0f};
    bar->BlocksPointer = true;
    Sprite(*top, "Rule", "White", {0, 0}, {BACKDROP, 4}, Rgb(230, 214, 196), DEPTH_HEADER + 1);
    eng::Object* backDock = Dock(*panel, "LevelsBackDock", {0, 1}, {75, -81});
    Button(*backDock, "LevelsBackButton", "Button", {0, 0}, {104, 104}, Colors::Secondary(), DEPTH_HEADER + 2,
           "back")
        ->AddComponent<LevelsBackButton>();
    eng::Object* titleDock = Dock(*panel, "LevelsTitleDock", {0.5f, 1}, {0, -77});
    Label(*titleDock, "Title", "Levels", {0, 0}, {300, 90}, 54, Colors::Ink(), DEPTH_HEADER + 2);
    eng::Object* starsDock = Dock(*panel, "LevelsStarsDock", {1, 1}, {-137, -79});
    Sprite(*starsDock, "Back", "Pill", {0, 0}, {210, 78}, eng::Color::White(), DEPTH_HEADER + 2, true);
    Sprite(*starsDock, "Star", "Star", {-74, 2}, {60, 60}, Colors::Star(), DEPTH_HEADER + 3);
    eng::UILabel* total =
        Label(*starsDock, "StarTotal", "0 / 960", {24, 0}, {150, 70}, 26, Colors::Ink(), DEPTH_HEADER + 3);

    auto* list = panel->AddComponent<LevelList>();
    list->CellPrefab = LevelCell();
    list->StarTotal = total;
    list->TopInset = layout::HUD_ROW;
    list->BottomInset = 0.0f;
    list->SideInset = 20.0f;
    list->ColumnWidth = 140.0f;
    list->RowHeight = 160.0f;
    list->CellSize = CELL_SIZE;
}

}  // namespace

void BuildLevelListContent(eng::World& world, eng::Object& uiRoot, UIController& ui) {
    BuildLevelsButton(uiRoot, ui);
    BuildList(uiRoot, ui);
    auto* look = Node(uiRoot, "ReplayLook", {0, 0})->AddComponent<ReplayLook>();
    look->Reward = ui.GameClear ? ui.GameClear->FindChild("Reward") : nullptr;
    if (eng::Object* skip = world.Find("SkipButton"))
        if (eng::Object* icon = skip->FindChild("Icon")) look->SkipIcon = icon->GetComponent<eng::UILabel>();
    if (eng::Object* caption = world.Find("LevelLabel")) look->Mark = BuildReplayMark(*caption);
}

}  // namespace game
