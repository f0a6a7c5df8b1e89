// Every button the game scene builds plays the press sound, on whichever screen it comes in.

#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameFixtureHelpers.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"

namespace game {
namespace {

class PressSound : public GameFixture {
protected:
    size_t Presses() {
        size_t n = 0;
        for (const eng::AudioPlayRecord& play : eng::Audio(World()).Headless()->Plays())
            if (play.Clip == "button") ++n;
        return n;
    }

    // Clicks each button in turn, as a finger would, and expects one press sound per click.
    void ExpectEachPlaysOnce(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            size_t before = Presses();
            std::string why;
            ASSERT_TRUE(Pointer().Click(name, &why)) << why;
            EXPECT_EQ(Presses(), before + 1);
            Frames(2);
        }
    }
};

TEST_F(PressSound, TitleOverlayPlayButtonsAndSkinScreen) {
    UserData::SetTotalCoin(1000);  // enough for a random unlock
    StartAt(0);
    Seconds(0.5);
    ExpectEachPlaysOnce({"MusicButton", "SoundButton", "VibrateButton", "RateButton", "PrivacyButton"});

    Pointer().Tap(2);  // play starts: the reset, undo, skip and skin buttons come in
    Seconds(1.0);
    ExpectEachPlaysOnce({"UndoButton", "ResetButton", "SkinButton"});
    Seconds(1.0);
    ASSERT_TRUE(Ui()->Skin->ActiveSelf());
    ExpectEachPlaysOnce({"0", "UnlockRandomButton", "FreeCoinButton", "SkinBackButton"});
    Seconds(1.0);
    EXPECT_FALSE(Ui()->Skin->ActiveSelf());
}

TEST_F(PressSound, ClearPanelAndTheExitDialog) {
    StartAt(0);
    ClearLevel(World(), Pointer());
    ASSERT_TRUE(Ui()->GameClear->ActiveSelf());
    World().QueueKeyDown(eng::KeyCode::Escape);
    Frames(2);
    ExpectEachPlaysOnce({"DialogPositiveButton", "NextButton"});
}

TEST_F(PressSound, DailyRewardPanelThatOpensOnReturn) {
    StartAt(0);
    Seconds(0.5);
    // Away for 20 minutes: the panel opens when the game comes back.
    AwayFor(20 * 60.0);
    ASSERT_TRUE(Ui()->DailyReward->ActiveSelf());
    // The video is closed early, so the panel stays for the plain claim.
    ExpectEachPlaysOnce({"ClaimVideoButton"});
    ASSERT_TRUE(Plugin().CompleteVideo(false));
    Frames(2);
    ExpectEachPlaysOnce({"ClaimButton"});
}

}  // namespace
}  // namespace game
