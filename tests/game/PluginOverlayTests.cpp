// The desktop plug-in's overlays, played as a player would: a video watched or closed, the advert
// after a level, the rating prompt.

#include "GameFixture.h"
#include "engine/bridge/DesktopNativeManager.h"

namespace game {
namespace {

class DesktopOverlays : public GameFixture {
protected:
    void SetUp() override { Restart(false); }
    eng::DesktopNativeManager& Manager() { return *App().DesktopPlugin(); }
    bool PanelShown() { return World().Find("PluginPanel")->ActiveSelf(); }
    void StartSkip(int stage) {
        StartAt(stage);
        Pointer().Tap(2);
        Seconds(1.0);
        ASSERT_TRUE(Pointer().Click("SkipButton"));
        Frames(2);
    }
};

TEST_F(DesktopOverlays, AVideoWatchedToTheEndSkipsTheLevel) {
    StartSkip(3);
    ASSERT_EQ(Manager().Showing(), eng::DesktopNativeManager::Overlay::Video);
    EXPECT_TRUE(PanelShown());
    Seconds(Manager().VideoSeconds() + 0.2);
    UntilPlay();
    EXPECT_EQ(UserData::GetCurrentStage(), 4);
    EXPECT_FALSE(PanelShown());
}

TEST_F(DesktopOverlays, AVideoClosedEarlyPaysNothing) {
    StartSkip(3);
    ASSERT_TRUE(Pointer().Click("OverlayCloseButton"));
    Frames(2);
    EXPECT_EQ(Manager().Showing(), eng::DesktopNativeManager::Overlay::None);
    EXPECT_FALSE(PanelShown());
    Seconds(1.0);
    EXPECT_EQ(UserData::GetCurrentStage(), 3);
}

TEST_F(DesktopOverlays, TheOverlayKeepsPressesFromTheBoard) {
    StartSkip(3);
    eng::Vec3 before = Pos(2);
    Pointer().Drag(2, 1.0f);
    EXPECT_EQ(Pos(2), before);
}

}  // namespace
}  // namespace game
