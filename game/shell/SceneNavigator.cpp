/*
 * Turns the Escape key into a step back, closing the level list if it is open and otherwise
 * showing the exit dialog, and records scene names around each load.
 */
#include "game/shell/SceneNavigator.h"

#include "engine/bridge/PlatformServices.h"
#include "engine/core/World.h"
#include "game/shell/UIController.h"

namespace game {

void SceneNavigator::Awake() {
    KeepFirstPersistent();
    _currentScene = GetWorld().ActiveSceneName();
}

void SceneNavigator::Update() {
    if (!GetWorld().GetKeyDown(eng::KeyCode::Escape)) return;
    // Back from the level list goes back to the title; only from there does it ask to quit.
    if (UIController* ui = GetWorld().FindObjectOfType<UIController>(); ui && ui->HideLevels()) return;
    eng::World* world = &GetWorld();
    uint64_t self = GetObject().Id();
    eng::PlatformServices::Of(*world).Dialogs().Show(
        {EXIT_TITLE, EXIT_MESSAGE, EXIT_POSITIVE, EXIT_NEGATIVE, EXIT_NEUTRAL},
        [this, world, self](eng::DialogResult result) {
            // The answer arrives later, so the object's id is checked before this is touched.
            if (world->IsAlive(self)) ShowAlertAction(result);
        });
}

void SceneNavigator::LoadScene(const std::string& sceneName) {
    // Read before the load is requested, so it names the scene being left.
    m_lastScene = GetWorld().ActiveSceneName();
    _currentScene = sceneName;
    GetWorld().LoadScene(sceneName);
}

void SceneNavigator::ShowAlertAction(eng::DialogResult result) {
    // Any other result leaves the game running.
    if (std::string(eng::DialogResultName(result)) == "Negative") {
        if (eng::Application* app = GetWorld().App()) app->Quit();
    }
}

}  // namespace game
