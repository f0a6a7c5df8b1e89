/*
 * Assigns the scene's clips and turns game events into sounds. BindSceneAudio fills the controller
 * and the two sources; SoundBindings then listens for coin changes, clears and button presses, and
 * polls the blocks each frame for what it has no event for. The polled sounds play on a change of
 * state, remembered per object id, so a lasting state is heard once.
 */
#include "scenes/SceneAudio.h"

#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/ui/UIButton.h"
#include "game/board/Block.h"
#include "game/board/GameController.h"
#include "game/common/UserData.h"
#include "game/shell/SoundController.h"
#include "game/shell/UIController.h"

namespace game {
namespace {

eng::AudioClipRef Clip(const char* name, float seconds, bool stream = false) {
    // The name doubles as the file's: "button" loads assets/sounds/button.ogg.
    return eng::MakeClip(name, seconds, eng::Assets::PathOf(std::string("assets/sounds/") + name + ".ogg"),
                         stream);
}

}  // namespace

void BindSceneAudio(SoundController& controller, eng::AudioSource& music, eng::AudioSource& effects) {
    controller.SeButton = Clip("button", 0.12f);
    controller.SeRate = Clip("rate", 0.6f);
    controller.SePickup = Clip("pickup", 0.18f);
    controller.SeClear = Clip("clear", 1.4f);
    controller.SePortal = Clip("portal", 0.5f);
    controller.SeHit = Clip("hit", 0.1f);
    controller.SeLose = Clip("lose", 0.8f);
    // The one clip here that is streamed, and the one source that loops.
    music.Clip = Clip("music", 32.0f, true);
    music.Loop = true;
    effects.Loop = false;
}

void SoundBindings::OnEnable() {
    // Added on enable and removed in OnDisable, so a disabled component plays neither sound and
    // enabling it again does not subscribe twice.
    UserData::OnCoinChange.Add(this, &SoundBindings::OnCoin);
    UIController::OnGameClear.Add(this, &SoundBindings::OnClear);
}

void SoundBindings::OnDisable() {
    UserData::OnCoinChange.Remove(this, &SoundBindings::OnCoin);
    UIController::OnGameClear.Remove(this, &SoundBindings::OnClear);
}

void SoundBindings::Start() {
    SoundController::Instance()->ResumeBackground();
    // Every button there is, shown or not: the title, the popups and the skin screen come in later.
    GetWorld().ForEachObject([this](eng::Object& object) {
        for (eng::UIButton* button : object.GetComponents<eng::UIButton>()) {
            int token = button->Clicked.Add([] { SoundController::Instance()->PlayButton(); });
            // The id is kept beside the pointer so that OnDestroy can ask whether the object still
            // lives before it touches the button.
            _buttons.push_back({object.Id(), button, token});
        }
    });
}

void SoundBindings::OnDestroy() {
    // Those still alive (a persistent object's, or the scene's while it is torn down) drop the handler.
    for (const PressBinding& b : _buttons)
        if (GetWorld().IsAlive(b.Object)) b.Button->Clicked.Remove(b.Token);
    _buttons.clear();
}

void SoundBindings::OnCoin() {
    SoundController::Instance()->PlayPickup();
}
void SoundBindings::OnClear() {
    SoundController::Instance()->PlayClear();
}

void SoundBindings::Update() {
    GameController* controller = GameController::Instance();
    if (!controller) return;
    for (eng::Object* object : controller->AdditionBlockList) {
        Block* block = object->GetComponent<Block>();
        if (!block) continue;
        bool atGoal = block->AtGoal();
        // A reference into the table, so the assignment below stores the state for the next frame.
        bool& wasAtGoal = _atGoal[object->Id()];
        if (atGoal && !wasAtGoal) SoundController::Instance()->PlayPortal();
        wasAtGoal = atGoal;

        // A dragged block that runs into its neighbour or the border.
        bool atBound = false;
        if (block->IsSelected()) {
            eng::Vec3 p = object->Position();
            float a = block->SlidesAlongZ() ? p.z : p.x;
            // Positions are floats, so touching means within 0.0001: with a maximum of 2, a block
            // at 1.99995 counts.
            atBound = std::fabs(a - block->Min()) < 1e-4f || std::fabs(a - block->Max()) < 1e-4f;
        }
        bool& wasAtBound = _atBound[object->Id()];
        // Needs a moving block on the very frame it arrives. If it arrives with direction 0, the
        // state is stored all the same, and no hit sounds until it has left the bound or been let
        // go.
        if (atBound && !wasAtBound && block->Direction() != 0) SoundController::Instance()->PlayHit();
        wasAtBound = atBound;
    }
}

}  // namespace game
