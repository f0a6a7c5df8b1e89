// The daily reward's clock: the packed date-time text, time away measured at each level start and
// on resume, saved on pause.

#include "GameFixture.h"
#include "app/DriverScript.h"
#include "game/common/GameData.h"
#include "game/progress/PackedDateTime.h"

namespace game {
namespace {

// In seconds, the unit in which the wall clock is advanced.
constexpr int64_t MINUTE = 60;

class DailyClock : public GameFixture {
protected:
    // Local wall time as "YYYY-MM-DDTHH:MM:SS+HH:MM".
    void SetClock(const std::string& text) {
        long long unix = 0;
        int offset = 0;
        ASSERT_TRUE(ParseClock(text, unix, offset));
        _platform.SetWallClock(unix, offset);
    }
    // The pause is only queued, so a frame has to run before the game reacts to it and saves.
    void Pause() {
        World().QueuePause(true);
        Frames(1);
    }
    void Resume() {
        World().QueuePause(false);
        Frames(1);
    }
    bool PanelOpen() { return Ui()->DailyReward->ActiveSelf(); }
    std::string Stored() { return Store().GetString("DAILY_REWARD", ""); }
    std::string VideoLabel() {
        return World().Find("ClaimVideoButton")->FindChild("Value")->GetComponent<eng::UILabel>()->Text;
    }
};

// The moment is 638396640000000000 ticks of 100 ns since year 1 in UTC. Setting bit 63 subtracts
// 9223372036854775808 when read as a signed number, which gives the negative text expected below.
TEST(PackedDateTime, WritesALocalMomentAsItsUtcTicksWithBit63) {
    // UTC+2, local 2024-01-01 02:00:00: the moment 2024-01-01 00:00:00 UTC.
    eng::WallClock clock{1704067200, 0, 2 * 3600};
    std::string text = PackedDateTime::Write(PackedDateTime::LocalTicks(clock), clock.UtcOffsetSeconds);
    EXPECT_EQ(text, "-8584975396854775808");
    eng::HeadlessPlatform platform;
    platform.SetWallClock(1704067200, 2 * 3600);
    // Reading adds the platform's zone offset back, so the result is local 02:00 again and not the
    // UTC midnight that was written.
    EXPECT_EQ(PackedDateTime::Read(text, platform), PackedDateTime::LocalTicks(clock));
    // Each text must be refused whole: empty, no digits, trailing letters, a leading space, a
    // number too large for 64 bits, and a lone sign.
    for (const char* bad : {"", "abc", "12x", " -1", "99999999999999999999", "-"})
        EXPECT_FALSE(PackedDateTime::Read(bad, platform).has_value()) << bad;
}

TEST_F(DailyClock, TimeAwayPaysFromFifteenMinutesUpToTwoHundred) {
    struct Case {
        int64_t SecondsAway;
        bool Opens;
        int Amount;
        const char* VideoAmount;
    };
    // Whole minutes pay one coin each, so 37:30 gives 37. Three days are 4320 minutes, capped at
    // 200. The video label shows three times the amount, as in 37 * 3 = 111.
    const Case cases[] = {
        {14 * MINUTE + 59, false, 0, ""},
        {15 * MINUTE, true, 15, "45"},
        {37 * MINUTE + 30, true, 37, "111"},
        {3 * 24 * 60 * MINUTE, true, 200, "600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.SecondsAway);
        // A fresh in-memory store for each case, so no timestamp is left over from the one before.
        Restart();
        SetClock("2027-03-01T09:00:00+01:00");
        StartAt(0);
        EXPECT_FALSE(PanelOpen()) << "a first run never pays";
        EXPECT_TRUE(Stored().empty()) << "nothing is written before the first pause";
        Pause();
        ASSERT_FALSE(Stored().empty());
        EXPECT_EQ(Stored()[0], '-');
        _platform.AdvanceWallClock(static_cast<double>(c.SecondsAway));
        Resume();
        EXPECT_EQ(PanelOpen(), c.Opens);
        EXPECT_EQ(GameData::DailyReward, c.Opens);
        if (c.Opens) {
            EXPECT_EQ(GameData::DailyRewardValue, c.Amount);
            EXPECT_EQ(VideoLabel(), c.VideoAmount);
        }
    }
}

TEST_F(DailyClock, APauseWithThePanelOpenMeasuresAgainInsteadOfRestarting) {
    SetClock("2027-03-01T09:00:00+01:00");
    StartAt(0);
    Pause();
    std::string saved = Stored();
    _platform.AdvanceWallClock(20.0 * MINUTE);
    Resume();
    ASSERT_TRUE(PanelOpen());
    _platform.AdvanceWallClock(10.0 * MINUTE);
    Pause();
    // The pause leaves the old timestamp alone while the panel is open, so the amount grows from
    // 20 to 20 + 10 = 30 minutes. The label still shows 3 * 20 = 60.
    EXPECT_EQ(Stored(), saved);
    EXPECT_EQ(GameData::DailyRewardValue, 30);
    EXPECT_EQ(VideoLabel(), "60") << "labels keep what they showed when the panel opened";
}

TEST_F(DailyClock, AnUnreadableOrFutureTimestampPaysNothingAndThePauseMendsIt) {
    for (const char* stored : {"not a date", "-1", "42x"}) {
        SCOPED_TRACE(stored);
        Restart();
        SetClock("2027-03-01T09:00:00+01:00");
        Store().SetString("DAILY_REWARD", stored);
        StartAt(0);
        EXPECT_FALSE(PanelOpen());
        EXPECT_FALSE(GameData::DailyReward);
        Pause();
        EXPECT_TRUE(PackedDateTime::Read(Stored(), _platform).has_value());
    }
    // A clock set back: the stored moment lies in the future.
    Restart();
    SetClock("2027-03-01T09:00:00+01:00");
    StartAt(0);
    Pause();
    _platform.AdvanceWallClock(-300.0 * MINUTE);
    Resume();
    EXPECT_FALSE(PanelOpen());
}

TEST_F(DailyClock, AcrossADaylightSavingChangeTheWallClocksAreCompared) {
    // 01:30 at UTC+1; an hour later the zone moves to UTC+2, so the wall clock reads 03:30.
    SetClock("2027-03-28T01:30:00+01:00");
    // 1806193800 is the starting moment, 00:30 UTC, so the zone changes half an hour into the
    // absence.
    int64_t change = 1806193800 + 30 * MINUTE;  // 2027-03-28T01:00:00Z
    _platform.AddZoneTransition(change, 2 * 3600);
    StartAt(0);
    Pause();
    _platform.AdvanceWallClock(60.0 * MINUTE);
    Resume();
    ASSERT_TRUE(PanelOpen());
    // One real hour passed, but local time went from 01:30 to 03:30, and that difference of 120
    // minutes is what pays.
    EXPECT_EQ(GameData::DailyRewardValue, 120);
}

TEST_F(DailyClock, ClaimingClosesThePanelAndRestartsTheTimer) {
    SetClock("2027-03-01T09:00:00+01:00");
    StartAt(0);
    Pause();
    _platform.AdvanceWallClock(37.0 * MINUTE);
    Resume();
    ASSERT_TRUE(PanelOpen());
    // Set after the panel opened and before the claim, so the total must become 100 + 37 = 137.
    Store().SetInt("COIN", 100);
    ASSERT_TRUE(Pointer().Click("ClaimButton"));
    Seconds(2.1);
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(UserData::TotalCoin(), 137);
    EXPECT_TRUE(Ui()->Help->ActiveSelf());
    // The timer restarted when the panel closed, a moment ago.
    int64_t since = PackedDateTime::LocalTicks(_platform.Now()) - *PackedDateTime::Read(Stored(), _platform);
    EXPECT_GE(since, 0);
    EXPECT_LT(since, PackedDateTime::TICKS_PER_SECOND);
}

}  // namespace
}  // namespace game
