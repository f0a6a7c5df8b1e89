#include "scenes/GameScene.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticlePresets.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/IgnoreTweenEffected.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIRoot.h"
#include "game/board/GameController.h"
#include "game/board/ResetButton.h"
#include "game/board/SkipButton.h"
#include "game/board/UndoButton.h"
#include "game/board/model/BoardGeometry.h"
#include "game/common/VibrateButton.h"
#include "game/progress/DailyRewardLabel.h"
#include "game/progress/SkinController.h"
#include "game/progress/SkinItemButton.h"
#include "game/progress/UnlockRandomButton.h"
#include "game/services/FreeCoinButton.h"
#include "game/services/NativeController.h"
#include "game/services/PrivacyButton.h"
#include "game/services/RateButton.h"
#include "game/services/ShareButton.h"
#include "game/services/SocialController.h"
#include "game/shell/ClaimDailyRewardButton.h"
#include "game/shell/GemLabel.h"
#include "game/shell/HomeButton.h"
#include "game/shell/LevelLabel.h"
#include "game/shell/MusicButton.h"
#include "game/shell/NextButton.h"
#include "game/shell/SceneNavigator.h"
#include "game/shell/SelfDeactiveParticle.h"
#include "game/shell/ShellScreens.h"
#include "game/shell/SkinBackButton.h"
#include "game/shell/SkinButton.h"
#include "game/shell/SoundButton.h"
#include "game/shell/SoundController.h"
#include "game/shell/TopBanner.h"
#include "game/shell/UIController.h"
#include "scenes/BoardContent.h"
#include "scenes/DialogOverlay.h"
#include "scenes/FitCameraToBoards.h"
#include "scenes/LevelListContent.h"
#include "scenes/NoticeOverlay.h"
#include "scenes/ParContent.h"
#include "scenes/PluginOverlay.h"
#include "scenes/SceneAudio.h"
#include "scenes/ScreenLayout.h"
#include "scenes/SkinCatalog.h"
#include "scenes/StageInView.h"
#include "scenes/UiKit.h"

namespace game {
namespace {

using eng::Vec2;
using eng::Vec3;
using namespace game::ui;

// The UI lives far from the boards, scaled so one world unit is half the layout's height, the way
// token bursts and flights measure it.
const Vec3 UI_ORIGIN(0.0f, -1000.0f, 0.0f);
constexpr float UI_WORLD_SCALE = 2.0f / 1334.0f;

constexpr int DEPTH_TOKENS = 90;
// A press this close to a block's outline picks it: a third of a cell, or 8 layout units of the
// screen's smaller side, whichever is larger.
constexpr float TOUCH_SLOP_CELLS = 1.0f / 3.0f;
constexpr float TOUCH_SLOP_LAYOUT_UNITS = 8.0f;
// A popup's shade: larger than any screen in layout units.
constexpr float BACKDROP = 8000.0f;

eng::Color GemColor() {
    return Rgb(90, 210, 255);
}

void BuildPersistentControllers(eng::World& world) {
    // Each scene carries the persistent controllers; copies after the first remove themselves.
    world.CreateObject("SceneNavigator")->AddComponent<SceneNavigator>();
    eng::Object* sound = world.CreateObject("SoundController");
    sound->SetActive(false);
    auto* music = sound->AddComponent<eng::AudioSource>();
    auto* effects = sound->AddComponent<eng::AudioSource>();
    auto* controller = sound->AddComponent<SoundController>();
    BindSceneAudio(*controller, *music, *effects);
    sound->SetActive(true);
    world.CreateObject(NativeController::OBJECT_NAME)->AddComponent<NativeController>();
    world.CreateObject("SocialController")->AddComponent<SocialController>();
}

eng::Object* ToggleButton(eng::Object& parent, const char* name, const char* icon, Vec2 at) {
    eng::Object* o =
        Button(parent, name, "ToggleOn", at, {96, 96}, Colors::Secondary(), DEPTH_CONTROLS, icon);
    // Off reads as off at a glance: the icon fades and a slash crosses it.
    eng::UILabel* slash = Icon(*o, "Off", "ban", {0, 3}, 62, Rgb(235, 80, 90), DEPTH_CONTROLS + 2);
    slash->GetObject().AddComponent<eng::IgnoreTweenEffected>();
    auto* look = o->AddComponent<ToggleLook>();
    look->OffSprite = "ToggleOff";
    look->Slash = &slash->GetObject();
    look->Icon = o->FindChild("Icon")->GetComponent<eng::UILabel>();
    return o;
}

template <class T>
T* WithSprites(eng::Object& o, const char* on, const char* off) {
    T* button = o.AddComponent<T>();
    button->SpriteOn = on;
    button->SpriteOff = off;
    return button;
}

eng::Template GemToken() {
    return {"GemToken", [](eng::Object& o) {
                auto* s = o.AddComponent<eng::UISprite>();
                s->SpriteName = "Gem";
                s->Width = 58;
                s->Height = 58;
                s->Depth = DEPTH_TOKENS;
                s->Tint = GemColor();
            }};
}

// Where a payment's gem tokens burst out: on the button's spot but beside it, not under it, so the
// button's tint and scale never reach the flying tokens.
eng::Object* GemBurstBeside(eng::Object& button) {
    eng::Vec3 at = button.LocalPosition();
    return Node(*button.Parent(), button.Name + "GemBurst", {at.x, at.y});
}

// Placements against the safe area's edges, in layout units (see ScreenLayout.h for the bands).
const eng::DockPlacement SAFE_CENTRE{{0.5f, 0.5f}, {0, 0}};

eng::Object* Popup(eng::Object& root, const char* name, Vec2 cardAt, Vec2 cardSize, float dim) {
    eng::Object* panel = Dock(root, name, SAFE_CENTRE, SAFE_CENTRE);
    panel->SetActive(false);
    eng::UISprite* shade =
        Sprite(*panel, "Dim", "White", {0, 0}, {BACKDROP, BACKDROP}, Colors::Dim(), DEPTH_POPUP);
    shade->Tint.a = dim;
    shade->BlocksPointer = true;
    Sprite(*panel, "Card", "Panel", cardAt, cardSize, Colors::Cream(), DEPTH_POPUP + 1, true);
    return panel;
}

void BuildHud(eng::Object& root, eng::Object*& coinIcon) {
    eng::Object* hud = Node(root, "Hud", {0, 0});
    // A soft light behind the HUD that fades out downwards: a hard lower edge would cut across the
    // home button on tall screens. It reaches up past the screen's top, under a notch too, and down
    // to the HUD's lower edge inside the safe area, so the HUD always sits on it.
    eng::UISprite* strip =
        Sprite(*hud, "TopBanner", "Fade", {0, 700}, {750, 60}, Rgb(255, 255, 255, 0.6f), 1);
    eng::UISprite* frame = Sprite(*hud, "TopBannerFrame", "White", {0, 0}, {1, 1}, eng::Color::White(), 0);
    frame->SetEnabled(false);  // only its rectangle counts
    auto* hangs = frame->GetObject().AddComponent<TopStripFrame>();
    hangs->Strip = &strip->GetObject();
    hangs->Below = layout::HUD_ROW;
    strip->GetObject().AddComponent<TopBanner>()->SetRoot(&frame->GetObject());

    eng::Object* homeDock = Dock(*hud, "HomeDock", {0, 1}, {75, -81});
    Button(*homeDock, "HomeButton", "Button", {0, 0}, {104, 104}, Colors::Secondary(), DEPTH_HUD, "home")
        ->AddComponent<HomeButton>();
    eng::Object* levelDock = Dock(*hud, "LevelDock", {0.5f, 1}, {0, -77});
    eng::UILabel* level =
        Label(*levelDock, "LevelLabel", "Level 1", {0, 0}, {360, 90}, 54, Colors::Ink(), DEPTH_HUD);
    level->GetObject().AddComponent<LevelLabel>();

    eng::Object* coinsDock = Dock(*hud, "CoinsDock", {1, 1}, {-137, -79});
    eng::Object* coins = Node(*coinsDock, "Coins", {0, 0});
    auto* pop = coins->AddComponent<eng::TweenScale>();
    pop->From = Vec3(1.25f);
    pop->To = Vec3(1.0f);
    pop->Duration = 0.18f;
    pop->Method = eng::Ease::OutQuad;
    pop->SetEnabled(false);
    Sprite(*coins, "Back", "Pill", {0, 0}, {210, 78}, Rgb(255, 255, 255, 0.85f), DEPTH_HUD, true);
    eng::UISprite* gem = Sprite(*coins, "CoinIcon", "Gem", {-74, 2}, {64, 64}, GemColor(), DEPTH_HUD + 1);
    coinIcon = &gem->GetObject();
    eng::UILabel* count =
        Label(*coins, "GemLabel", "0", {24, 0}, {140, 70}, 40, Colors::Ink(), DEPTH_HUD + 1);
    count->GetObject().AddComponent<GemLabel>();
}

void BuildTitleOverlay(eng::Object& root, UIController& ui) {
    eng::Object* help = Node(root, "Help", {0, 0});
    help->SetActive(false);
    ui.Help = help;
    // Above the skin button, in the band the play buttons take once play starts.
    eng::Object* hint = Dock(*help, "Hint", {0.5f, 0}, {0, 267});
    Sprite(*hint, "Back", "Pill", {0, 0}, {660, 110}, Rgb(255, 255, 255, 0.9f), DEPTH_CONTROLS, true);
    Label(*hint, "Text", "Drag a block to free the pets!", {45, 0}, {500, 90}, 30, Colors::Ink(),
          DEPTH_CONTROLS + 1);
    // The hand wiggles in the pill's left end, clear of the text.
    eng::UILabel* hand = Icon(*hint, "Hand", "hand", {-265, 0}, 56, Colors::Primary(), DEPTH_CONTROLS + 1);
    auto* wiggle = hand->GetObject().AddComponent<eng::TweenPosition>();
    wiggle->From = Vec3(-277, 0, 0);
    wiggle->To = Vec3(-253, 0, 0);
    wiggle->Duration = 0.55f;
    wiggle->Style = eng::TweenStyle::PingPong;
    wiggle->Method = eng::Ease::InOutQuad;

    // Settings and outward links, on the title overlay only.
    // Under the HUD on a tall screen; at the bottom right, beside the hint, on a wide one.
    eng::Object* settings = Dock(*help, "Settings", {{0.5f, 1}, {0, -197}}, {{1, 0}, {-302, 127}});
    WithSprites<MusicButton>(*ToggleButton(*settings, "MusicButton", "music", {-224, 0}), "ToggleOn",
                             "ToggleOff");
    WithSprites<SoundButton>(*ToggleButton(*settings, "SoundButton", "volume", {-112, 0}), "ToggleOn",
                             "ToggleOff");
    WithSprites<VibrateButton>(*ToggleButton(*settings, "VibrateButton", "mobile", {0, 0}), "ToggleOn",
                               "ToggleOff");
    Button(*settings, "RateButton", "Button", {112, 0}, {96, 96}, Rgb(255, 196, 70), DEPTH_CONTROLS, "star")
        ->AddComponent<RateButton>();
    Button(*settings, "PrivacyButton", "Button", {224, 0}, {96, 96}, Rgb(150, 200, 170), DEPTH_CONTROLS,
           "shield")
        ->AddComponent<PrivacyButton>();
}

void BuildPlayButtons(eng::Object& root, UIController& ui) {
    // Skin button: in on the title overlay.
    eng::Object* skinDock = Dock(root, "SkinDock", {0, 0}, {113, 127});
    eng::Object* skinBar = Node(*skinDock, "SkinBar", {0, 0});
    eng::Object* skin =
        Button(*skinBar, "SkinButton", "Button", {0, 0}, {150, 130}, Colors::Accent(), DEPTH_CONTROLS, "paw");
    auto* skinButton = skin->AddComponent<SkinButton>();
    eng::UISprite* badge =
        Sprite(*skin, "Badge", "Circle", {56, 50}, {44, 44}, Rgb(255, 90, 90), DEPTH_CONTROLS + 2);
    badge->GetObject().AddComponent<eng::IgnoreTweenEffected>();
    Label(badge->GetObject(), "Mark", "!", {0, 1}, {44, 44}, 30, eng::Color::White(), DEPTH_CONTROLS + 3)
        ->GetObject()
        .AddComponent<eng::IgnoreTweenEffected>();
    badge->GetObject().SetActive(false);
    skinButton->Icon = &badge->GetObject();
    // A little nudge the badge plays (the button's own tweener, taken on its first frame).
    auto* nudge = skin->AddComponent<eng::TweenPosition>();
    nudge->From = Vec3(0, 0, 0);
    nudge->To = Vec3(0, 14, 0);
    nudge->Duration = 0.5f;
    nudge->Style = eng::TweenStyle::PingPong;
    nudge->SetEnabled(false);
    ui.ButtonSkin = SlideIn(*skinBar, eng::ScreenEdge::Left, eng::ScreenEdge::Left, 0.35f, 0.0f);

    // Reset and undo: in once play starts.
    eng::Object* resetDock = Dock(root, "ResetDock", {0, 0}, {205, 127});
    eng::Object* resetBar = Node(*resetDock, "ResetBar", {0, 0});
    Button(*resetBar, "UndoButton", "Button", {-92, 0}, {150, 130}, Colors::Secondary(), DEPTH_CONTROLS,
           "undo")
        ->AddComponent<UndoButton>();
    Button(*resetBar, "ResetButton", "Button", {92, 0}, {150, 130}, Colors::Secondary(), DEPTH_CONTROLS,
           "reset")
        ->AddComponent<ResetButton>();
    ui.ButtonReset = SlideIn(*resetBar, eng::ScreenEdge::Bottom, eng::ScreenEdge::Bottom, 0.35f, 0.1f);

    eng::Object* skipDock = Dock(root, "SkipDock", {1, 0}, {-160, 127});
    eng::Object* skipBar = Node(*skipDock, "SkipBar", {0, 0});
    eng::Object* skip = Button(*skipBar, "SkipButton", "Button", {0, 0}, {250, 130}, Colors::Accent(),
                               DEPTH_CONTROLS, "film", "Skip", 40);
    skip->AddComponent<SkipButton>();
    ui.ButtonSkip = SlideIn(*skipBar, eng::ScreenEdge::Right, eng::ScreenEdge::Right, 0.35f, 0.2f);
    auto* pulse = skip->AddComponent<eng::TweenScale>();
    pulse->From = Vec3(1.0f);
    pulse->To = Vec3(1.06f);
    pulse->Duration = 0.7f;
    pulse->StartDelay = 0.6f;
    pulse->Style = eng::TweenStyle::PingPong;
    pulse->Method = eng::Ease::InOutQuad;
    pulse->SetEnabled(false);
    ui.ButtonSkipAnim = pulse;
}

void BuildClearPanel(eng::Object& root, UIController& ui, eng::Object& coinIcon) {
    eng::Object* panel = Popup(root, "GameClear", {0, -300}, {620, 520}, 0.25f);
    ui.GameClear = panel;
    Label(*panel, "Title", "Level Complete!", {0, -110}, {560, 90}, 56, Colors::Ink(), DEPTH_POPUP + 2);
    for (int i = 0; i < 3; ++i)
        Sprite(*panel, "Star", "Star", {-110.0f + 110.0f * i, -200 + (i == 1 ? 14.0f : 0.0f)}, {96, 96},
               Colors::Star(), DEPTH_POPUP + 2);
    eng::Object* reward = Node(*panel, "Reward", {0, -300});
    Sprite(*reward, "Gem", "Gem", {-50, 0}, {64, 64}, GemColor(), DEPTH_POPUP + 2);
    Label(*reward, "Amount", Caption("+", NextButton::LEVEL_REWARD), {34, 0}, {140, 70}, 46, Colors::Ink(),
          DEPTH_POPUP + 2);
    // Next and Share side by side, the pair centred on the card and well inside its edges.
    eng::Object* next = Button(*panel, "NextButton", "Button", {-60, -440}, {380, 124}, Colors::Success(),
                               DEPTH_POPUP + 3, "arrow", "Next", 46);
    auto* nextButton = next->AddComponent<NextButton>();
    nextButton->Target = GemBurstBeside(*next);
    nextButton->GemPrefab = GemToken();
    nextButton->Goal = &coinIcon;
    // Beside Next: the clear shared as a screenshot.
    Button(*panel, "ShareButton", "Button", {200, -440}, {100, 100}, Colors::Accent(), DEPTH_POPUP + 3,
           "share")
        ->AddComponent<ShareButton>();
}

void BuildDailyReward(eng::Object& root, UIController& ui, eng::Object& coinIcon) {
    eng::Object* panel = Popup(root, "DailyReward", {0, 0}, {620, 740}, 0.55f);
    ui.DailyReward = panel;
    Icon(*panel, "Gift", "gift", {0, 270}, 110, Colors::Primary(), DEPTH_POPUP + 2);
    Label(*panel, "Title", "Welcome back!", {0, 170}, {560, 80}, 52, Colors::Ink(), DEPTH_POPUP + 2);
    Label(*panel, "Text", "A gift for the time you were away", {0, 110}, {560, 60}, 30, Colors::Ink(),
          DEPTH_POPUP + 2);
    Sprite(*panel, "Gem", "Gem", {-90, 20}, {80, 80}, GemColor(), DEPTH_POPUP + 2);
    eng::UILabel* amount =
        Label(*panel, "Amount", "+ 0", {30, 20}, {220, 90}, 62, Colors::Ink(), DEPTH_POPUP + 2);
    amount->GetObject().AddComponent<DailyRewardLabel>();

    eng::Object* claim = Button(*panel, "ClaimButton", "Button", {0, -120}, {360, 120}, Colors::Success(),
                                DEPTH_POPUP + 3, "check", "Claim", 44);
    // The video claim shows three times the amount beside its film icon, in its caption.
    eng::Object* video = Button(*panel, "ClaimVideoButton", "Button", {0, -260}, {360, 120}, Colors::Accent(),
                                DEPTH_POPUP + 3, "film", "0", 44);
    eng::Object* value = video->FindChild("Caption");
    value->Name = "Value";
    eng::UILabel* times = value->GetComponent<eng::UILabel>();
    auto* attention = claim->AddComponent<eng::TweenScale>();
    attention->From = Vec3(1.0f);
    attention->To = Vec3(1.07f);
    attention->Duration = 0.6f;
    attention->Style = eng::TweenStyle::PingPong;
    attention->Method = eng::Ease::InOutQuad;
    attention->SetEnabled(false);

    auto* plain = claim->AddComponent<ClaimDailyRewardButton>();
    auto* tripled = video->AddComponent<ClaimDailyRewardButton>();
    plain->IsVideo = false;
    tripled->IsVideo = true;
    plain->OtherButton = video->GetComponent<eng::UIButton>();
    tripled->OtherButton = claim->GetComponent<eng::UIButton>();
    for (ClaimDailyRewardButton* b : {plain, tripled}) {
        b->Target = GemBurstBeside(b->GetObject());
        b->GemPrefab = GemToken();
        b->Goal = &coinIcon;
    }
    tripled->LabelValue = times;
}

void BuildSkinScreen(eng::World& world, eng::Object& root, eng::Object& camera, UIController& ui) {
    // The card stands on the safe area's bottom edge (over the title's buttons), its buttons inside
    // its top edge; the 3D stage shows the pets in the space above it. On a wide screen the two stand
    // side by side over the bottom band.
    const float cardTop = layout::SKIN_CARD_TOP;
    eng::Object* panel = Dock(root, "Skin", {{0.5f, 0}, {0, 0}},
                              {{0.5f, 0}, {layout::SKIN_WIDE_CARD_X, layout::SKIN_WIDE_LIFT}});
    panel->SetActive(false);
    ui.Skin = panel;
    // A sheet from below the screen's bottom to just above the card (above the bottom band, on a wide
    // screen), across the whole screen: what the title showed there stays out of sight and reach.
    eng::Object* sheetTop = Dock(*panel, "SheetTop", {{0.5f, 0}, {0, cardTop + 12}},
                                 {{0.5f, 0}, {0, layout::SKIN_WIDE_SHEET_TOP}});
    eng::UISprite* sheet =
        Sprite(*sheetTop, "Sheet", "White", {0, 0}, {BACKDROP, 2000}, Rgb(244, 232, 218), DEPTH_POPUP);
    sheet->Pivot = {0.5f, 1.0f};
    sheet->BlocksPointer = true;
    eng::UISprite* card =
        Sprite(*panel, "Card", "Panel", {0, cardTop - layout::SKIN_CARD_HEIGHT * 0.5f},
               {layout::SKIN_CARD_WIDTH, layout::SKIN_CARD_HEIGHT}, Colors::Cream(), DEPTH_POPUP + 1, true);
    card->BlocksPointer = true;
    // The header keeps the same room from the card's top edge as the buttons keep from its sides.
    const float header = cardTop - 66;
    Label(*panel, "Title", "Pets", {0, header}, {300, 80}, 50, Colors::Ink(), DEPTH_POPUP + 2);
    Button(*panel, "SkinBackButton", "Button", {-290, header}, {92, 92}, Colors::Secondary(), DEPTH_POPUP + 3,
           "back")
        ->AddComponent<SkinBackButton>();
    Button(*panel, "FreeCoinButton", "Button", {222, header}, {220, 92}, Colors::Accent(), DEPTH_POPUP + 3,
           "film", Caption("+", FreeCoinButton::FREE_COINS), 34)
        ->AddComponent<FreeCoinButton>();

    eng::Object* controllerObject = world.CreateObject("SkinController");
    controllerObject->SetActive(false);
    auto* skins = controllerObject->AddComponent<SkinController>();

    eng::Object* grid = Node(*panel, "Grid", {0, cardTop - 335});
    for (int id = 0; id < SKIN_COUNT; ++id) {
        Vec2 at{-170.0f + 170.0f * static_cast<float>(id % 3), 145.0f - 145.0f * static_cast<float>(id / 3)};
        eng::UISprite* frame = Sprite(*grid, "Frame" + std::to_string(id), "RoundedRect", at, {158, 138},
                                      Rgb(255, 214, 80), DEPTH_POPUP + 2, true);
        frame->GetObject().SetActive(false);
        skins->UnlockFrame.push_back(&frame->GetObject());

        eng::Object* item = Button(*grid, std::to_string(id), "SkinItem", at, {140, 120}, eng::Color::White(),
                                   DEPTH_POPUP + 3);
        // The first child is the skin's icon, shown once it is unlocked; it covers the lock below it.
        eng::UISprite* face =
            Sprite(*item, "Icon", "Circle", {0, 0}, {92, 92}, Skins()[id].Body, DEPTH_POPUP + 5);
        face->GetObject().AddComponent<eng::IgnoreTweenEffected>();
        Icon(face->GetObject(), "Paw", "paw", {0, 0}, 48,
             eng::Color::Lerp(Skins()[id].Body, Colors::Ink(), 0.55f), DEPTH_POPUP + 6)
            ->GetObject()
            .AddComponent<eng::IgnoreTweenEffected>();
        face->GetObject().SetActive(false);
        Icon(*item, "Lock", "lock", {0, 0}, 46, Rgb(150, 140, 160), DEPTH_POPUP + 4);
        eng::Object* sparkle = Node(*item, "Sparkle", {0, 0});
        auto* particles = sparkle->AddComponent<eng::ParticleSystem>();
        eng::MakeSparkles(*particles, 120.0f);
        particles->PlayOnAwake = false;
        WithSprites<SkinItemButton>(*item, "SkinItem", "SkinItemSelected");
    }

    eng::Object* unlock =
        Button(*panel, "UnlockRandomButton", "Button", {0, cardTop - 625}, {420, 110}, Colors::Primary(),
               DEPTH_POPUP + 3, "gem", Caption("Unlock ", SkinController::UNLOCK_COST), 40);
    auto* unlockButton = unlock->AddComponent<UnlockRandomButton>();
    unlockButton->Cost = SkinController::UNLOCK_COST;
    unlockButton->Min = 1;
    unlockButton->Max = SKIN_COUNT;

    // The 3D stage: a pedestal and one model per skin, held in front of the camera above the panel.
    eng::Object* stage = camera.CreateChild("Skin3D");
    stage->SetActive(false);
    stage->SetLocalPosition(Vec3(0.0f, 2.4f, -11.0f));
    auto* inView = stage->AddComponent<StageInView>();
    inView->Root = &root;
    // The wall the pets are shown against, hiding the boards: the sky's light blue, flat.
    eng::Object* backdrop = camera.CreateChild("SkinBackdrop");
    backdrop->SetActive(false);
    auto* wall = backdrop->AddComponent<eng::MeshRenderer>();
    wall->Shape = eng::MeshShape::Box;
    wall->Size = Vec3(1.0f, 1.0f, 0.01f);
    wall->Tint = Rgb(196, 218, 242);
    wall->Shininess = 0.0f;
    wall->CastShadow = false;
    inView->Backdrop = backdrop;
    stage->SetLocalRotation(glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)) *
                            glm::angleAxis(glm::radians(-12.0f), Vec3(1, 0, 0)));
    ui.Skin3D = stage;
    eng::Object* pedestal = stage->CreateChild("Pedestal");
    pedestal->SetLocalPosition(Vec3(0, 0.3f, 0));
    auto* disc = pedestal->AddComponent<eng::MeshRenderer>();
    disc->Shape = eng::MeshShape::Cylinder;
    disc->Size = Vec3(2.6f, 0.3f, 2.6f);
    disc->Tint = Rgb(255, 236, 200);
    for (int id = 0; id < SKIN_COUNT; ++id) skins->Model.push_back(BuildPetModel(*stage, id, 1.9f));
    // The stage floats in front of the camera: a shadow of it would smear across the board behind.
    std::vector<eng::MeshRenderer*> meshes;
    stage->GetComponentsInChildren<eng::MeshRenderer>(meshes, true);
    for (eng::MeshRenderer* mesh : meshes) mesh->CastShadow = false;
    controllerObject->SetActive(true);
}

void BuildEffects(eng::World& world, UIController& ui) {
    // Over the middle of the two boards, where the pets land.
    eng::Object* hearts = world.CreateObject("HeartFx");
    hearts->SetActive(false);
    hearts->SetLocalPosition(Vec3(MIRROR_PLANE_X, 2.0f, 3.0f));
    eng::MakeHearts(*hearts->AddComponent<eng::ParticleSystem>(), 1.0f);
    hearts->AddComponent<SelfDeactiveParticle>();
    ui.HeartFx = hearts;

    eng::Object* confetti = world.CreateObject("ConfettiFx");
    confetti->SetActive(false);
    confetti->SetLocalPosition(Vec3(MIRROR_PLANE_X, 4.0f, 4.0f));
    eng::MakeConfetti(*confetti->AddComponent<eng::ParticleSystem>(), 1.0f);
    confetti->AddComponent<SelfDeactiveParticle>();
    ui.ConfettiFx = confetti;
}

}  // namespace

void BuildGameScene(eng::World& world) {
    BuildPersistentControllers(world);
    eng::Object* camera = BuildMainCamera(world);
    // Touch that forgives: a press just beside a block still takes it.
    auto& physics = world.System<eng::Physics>();
    physics.PickSlopWorld = TOUCH_SLOP_CELLS * CELL_SIZE;
    physics.PickSlopScreenShare = TOUCH_SLOP_LAYOUT_UNITS / eng::UIRoot::LAYOUT_WIDTH;

    eng::Object* root = world.CreateObject("Root");
    eng::Object* rootR = world.CreateObject("RootR");
    root->SetActive(false);
    rootR->SetActive(false);
    BuildBoardFrame(*root, false);
    BuildBoardFrame(*rootR, true);

    // The screens first, so the controllers find every field set when they wake.
    eng::Object* uiObject = world.CreateObject("UI Root");
    uiObject->SetActive(false);
    uiObject->SetLocalPosition(UI_ORIGIN);
    uiObject->SetLocalScale(Vec3(UI_WORLD_SCALE));
    uiObject->AddComponent<eng::UIRoot>();
    // The boards are framed between the HUD and the play buttons of this root; on an upright screen
    // a second view shows the right board under the left one.
    auto* fit = camera->GetComponent<FitCameraToBoards>();
    fit->Root = uiObject;
    fit->Second = BuildLowerCamera(world);
    eng::Object* uiControllerObject = world.CreateObject("UIController");
    uiControllerObject->SetActive(false);
    auto* ui = uiControllerObject->AddComponent<UIController>();
    fit->Ui = ui;
    eng::Object* coinIcon = nullptr;
    BuildHud(*uiObject, coinIcon);
    BuildTitleOverlay(*uiObject, *ui);
    BuildPlayButtons(*uiObject, *ui);
    BuildClearPanel(*uiObject, *ui, *coinIcon);
    BuildParContent(world, *uiObject, *ui);
    BuildDailyReward(*uiObject, *ui, *coinIcon);
    BuildSkinScreen(world, *uiObject, *camera, *ui);
    // The pets are shown against a wall across the main camera's whole view.
    fit->SoleView = camera->FindChild("SkinBackdrop");
    BuildLevelListContent(world, *uiObject, *ui);
    BuildEffects(world, *ui);
    BuildPluginOverlay(world, *uiObject);
    BuildDialogOverlay(world, *uiObject);
    BuildNoticeOverlay(world, *uiObject);
    // The screen controller's time label: part of the HUD, hidden, nothing writes it.
    ui->TimeLabel = Label(*uiObject, "TimeLabel", "", {0, 520}, {300, 50}, 30, Colors::Ink(), DEPTH_HUD);
    ui->TimeLabel->GetObject().SetActive(false);

    eng::Object* controllerObject = world.CreateObject("GameController");
    controllerObject->SetActive(false);
    auto* controller = controllerObject->AddComponent<GameController>();
    SetBlockTemplates(*controller);
    controller->Root = root;
    controller->RootR = rootR;
    controller->Screens = &ShellScreens::Shared();

    world.CreateObject("SoundBindings")->AddComponent<SoundBindings>();

    root->SetActive(true);
    rootR->SetActive(true);
    uiObject->SetActive(true);
    uiControllerObject->SetActive(true);
    controllerObject->SetActive(true);
    // The build has run: with no level to play, the player is told why the board is empty.
    if (!controller->LevelFound()) NoticeBoard::Of(world).Post(GameController::NO_LEVEL_NOTICE);
}

void BuildTitleScene(eng::World& world) {
    BuildPersistentControllers(world);
    BuildMainCamera(world);
    eng::Object* splash = world.CreateObject("Splash");
    world.Invoke(splash, 0.0, [] { SceneNavigator::Instance()->LoadScene(GAME_SCENE); });
}

void RegisterScenes(eng::World& world) {
    world.RegisterScene(GAME_SCENE, BuildGameScene);
    world.RegisterScene(TITLE_SCENE, BuildTitleScene);
}

}  // namespace game
