// The board tells whatever screens the scene gives it, as play goes: play open after the build, the
// clear once both pets are out (after the clear is saved), the reload after a skip (after the next
// stage is saved). A board given no screens still opens and clears.

#include <functional>
#include <string>
#include <vector>

#include "game/board/BoardScreens.h"
#include "game/shell/UIController.h"
#include "tests/progress/ProgressFixture.h"

namespace progress_test {
namespace {

using game::UserData;

class RecordingScreens final : public game::BoardScreens {
public:
    bool IsUnderPopup() const override { return false; }
    void StartGame() override { Record("StartGame"); }
    void ShowTitle() override { Record("ShowTitle"); }
    void ShowGameClear() override { Record("ShowGameClear"); }
    void LoadGameScene() override { Record("LoadGameScene"); }

    std::vector<std::string> Calls;

private:
    // With the saved stage at the time, which shows what was stored before the screens heard.
    void Record(const std::string& call) {
        Calls.push_back(call + "@" + std::to_string(UserData::GetCurrentStage()));
    }
};

class BoardScreensTest : public ProgressTest {};

TEST_F(BoardScreensTest, TheBoardTellsTheScreensItIsGivenInThePlayOrder) {
    struct Case {
        const char* Name;
        std::function<void(game::GameController&)> Play;
        std::vector<std::string> Calls;
    };
    const Case cases[] = {
        {"one pet out", [](game::GameController& c) { c.CheckGameClear(); }, {"ShowTitle@0"}},
        {"both pets out",
         [](game::GameController& c) {
             c.CheckGameClear();
             c.CheckGameClear();
         },
         {"ShowTitle@0", "ShowGameClear@1"}},
        {"skip", [](game::GameController& c) { c.Skip(); }, {"ShowTitle@0", "LoadGameScene@1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FreshStart();
        RecordingScreens screens;
        game::GameController* controller = MakeGameController();
        controller->Screens = &screens;
        Frames(1);
        ASSERT_TRUE(controller->CanPlay());
        c.Play(*controller);
        EXPECT_EQ(screens.Calls, c.Calls);
    }
}

TEST_F(BoardScreensTest, ABoardWithNoScreensOpensAndClearsAlone) {
    game::GameController* controller = MakeGameController();
    controller->Screens = nullptr;
    Frames(1);
    EXPECT_TRUE(controller->CanPlay());
    controller->CheckGameClear();
    controller->CheckGameClear();
    EXPECT_FALSE(controller->CanPlay());
    EXPECT_EQ(UserData::GetCurrentStage(), 1);
    EXPECT_EQ(World.FindObjectOfType<game::UIController>(), nullptr) << "no screen made on demand";
}

}  // namespace
}  // namespace progress_test
