/*
 * Holds the names of the scene being left and the one last requested, beside the exit dialog's
 * texts. LoadScene updates both names; the setters change only the record and load nothing.
 */
#pragma once
// The single place that switches scenes and that answers the back key with the exit dialog.

#include <string>

#include "engine/bridge/DialogService.h"
#include "game/common/Singleton.h"

namespace game {

class SceneNavigator : public Singleton<SceneNavigator> {
public:
    static constexpr const char* EXIT_MESSAGE = "Are you sure you want to exit ?";
    static constexpr const char* EXIT_TITLE = "Exit";
    // Staying is the positive answer and quitting the negative one, so these labels must match the
    // test in ShowAlertAction.
    static constexpr const char* EXIT_POSITIVE = "Cancel";
    static constexpr const char* EXIT_NEGATIVE = "Exit";
    static constexpr const char* EXIT_NEUTRAL = "";

    const std::string& LastScene() const { return m_lastScene; }
    void SetLastScene(const std::string& name) { m_lastScene = name; }
    const std::string& CurrentScene() const { return _currentScene; }
    void SetCurrentScene(const std::string& name) { _currentScene = name; }

    void Awake() override;
    void Update() override;

    void LoadScene(const std::string& sceneName);
    void ShowAlertAction(eng::DialogResult result);

private:
    // Stands until the first LoadScene or SetLastScene.
    std::string m_lastScene = "Title";
    std::string _currentScene;
};

}  // namespace game
