// The platform without a screen: fixed frame steps, the settable wall clock and zone, and what the game
// asked of it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "tests/engine/Probe.h"

namespace engine_support {
namespace {

using ::testing::ElementsAre;

// Exercises the platform without a screen through the fixture's _platform and _world. Frames moves
// game time and the wall clock together by a fixed step, while setting or advancing the wall clock
// leaves game time alone. A new platform's clock stands at this moment with a zero offset, and
// several tests count from it. A quit request, made between frames or inside one, ends the
// stepping.
constexpr int64_t NEW_YEAR_2027 = 1798761600;  // 2027-01-01 00:00:00 UTC
constexpr int32_t HOUR = 3600;

class HeadlessPlatformTest : public WorldTest {};

TEST_F(HeadlessPlatformTest, StepsTheWorldInFixedSixtiethsOfASecond) {
    EXPECT_EQ(_platform.FrameDelta(), 1.0 / 60.0);
    Frames(60);
    EXPECT_EQ(_world.FrameCount(), 60u);
    EXPECT_NEAR(_world.Time(), 1.0, 1e-9);
    EXPECT_NEAR(_world.UnscaledTime(), 1.0, 1e-9);
    EXPECT_FLOAT_EQ(_world.DeltaTime(), 1.0f / 60.0f);

    // The new step applies to the frames that follow and leaves past time as it is: 1.0 s plus
    // five steps of 0.1 s gives 1.5 s.
    _platform.SetFrameSeconds(0.1);
    Frames(5);
    EXPECT_NEAR(_world.Time(), 1.5, 1e-9);
}

TEST_F(HeadlessPlatformTest, GameTimeScalesButUnscaledTimeDoesNot) {
    _world.SetTimeScale(0.5);
    Frames(60);
    EXPECT_NEAR(_world.Time(), 0.5, 1e-9);
    EXPECT_NEAR(_world.UnscaledTime(), 1.0, 1e-9);
    EXPECT_FLOAT_EQ(_world.DeltaTime(), 0.5f / 60.0f);
    EXPECT_FLOAT_EQ(_world.UnscaledDeltaTime(), 1.0f / 60.0f);
}

TEST_F(HeadlessPlatformTest, WallClockStartsAtAFixedMomentAndMovesWithFrames) {
    eng::WallClock start = _platform.Now();
    EXPECT_EQ(start.UnixSeconds, NEW_YEAR_2027);
    EXPECT_EQ(start.Nanoseconds, 0);
    EXPECT_EQ(start.UtcOffsetSeconds, 0);

    Frames(60);
    EXPECT_EQ(_platform.Now().UnixSeconds, NEW_YEAR_2027 + 1);
    EXPECT_EQ(_platform.Now().Nanoseconds, 0);
    Frames(30);
    EXPECT_EQ(_platform.Now().UnixSeconds, NEW_YEAR_2027 + 1);
    // Thirty more frames make half a second. The tolerance is there because a sixtieth of a second
    // is not a whole number of nanoseconds.
    EXPECT_NEAR(_platform.Now().Nanoseconds, 500000000, 1000);
    // A whole hour of frames lands on the second.
    Frames(60 * 3600 - 90);
    // With the 90 frames before, this makes 216000. A step cut to 16666666 ns would lose two
    // thirds of a nanosecond per frame, 144000 ns in all, and the clock would still show the
    // second before.
    EXPECT_EQ(_platform.Now().UnixSeconds, NEW_YEAR_2027 + 3600);
    EXPECT_LT(_platform.Now().Nanoseconds, 1000);
}

TEST_F(HeadlessPlatformTest, WallClockCanBeSetAndAdvanced) {
    _platform.SetWallClock(1700000000, 2 * HOUR);
    EXPECT_EQ(_platform.Now().UnixSeconds, 1700000000);
    EXPECT_EQ(_platform.Now().UtcOffsetSeconds, 2 * HOUR);
    _platform.AdvanceWallClock(15 * 60);
    EXPECT_EQ(_platform.Now().UnixSeconds, 1700000000 + 15 * 60);
    EXPECT_EQ(_platform.Now().Nanoseconds, 0);
    // Advancing the wall clock is not game time.
    EXPECT_EQ(_world.FrameCount(), 0u);
    EXPECT_EQ(_world.Time(), 0.0);
}

TEST_F(HeadlessPlatformTest, MomentsTheClockCannotHoldAreRefusedAndChangeNothing) {
    const int64_t max = eng::HeadlessPlatform::MAX_WALL_SECONDS;
    EXPECT_TRUE(_platform.SetWallClock(max, 0));
    EXPECT_EQ(_platform.Now().UnixSeconds, max);
    EXPECT_TRUE(_platform.SetWallClock(-max, 0));
    EXPECT_EQ(_platform.Now().UnixSeconds, -max);

    _platform.SetWallClock(NEW_YEAR_2027, HOUR);
    // The extremes of the type are included so that the range check itself may not overflow. A
    // refused call has to leave the offset alone as well: 0 is passed, yet HOUR stays.
    for (int64_t moment : {max + 1, -max - 1, INT64_MAX, INT64_MIN}) {
        EXPECT_FALSE(_platform.SetWallClock(moment, 0)) << moment;
        EXPECT_EQ(_platform.Now().UnixSeconds, NEW_YEAR_2027);
        EXPECT_EQ(_platform.Now().UtcOffsetSeconds, HOUR);
    }
    // Six billion seconds (a hundred million minutes) once fits, twice does not.
    EXPECT_TRUE(_platform.AdvanceWallClock(6e9));
    // From 1798761600 the first jump reaches 7798761600, within the roughly 9.22 billion seconds
    // that 64 bits of nanoseconds hold; the second would reach 13798761600.
    EXPECT_FALSE(_platform.AdvanceWallClock(6e9));
    EXPECT_EQ(_platform.Now().UnixSeconds, NEW_YEAR_2027 + 6000000000LL);
    // NaN compares false with every bound, so a check that only asks whether the value is too
    // large or too small would let it through.
    for (double seconds : {1e300, -1e300, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_FALSE(_platform.AdvanceWallClock(seconds)) << seconds;
    // Two steps back from the advanced moment end at -4201238400, before 1970, and the frames
    // below must still count forward from a negative time.
    EXPECT_TRUE(_platform.AdvanceWallClock(-6e9));
    EXPECT_TRUE(_platform.AdvanceWallClock(-6e9));
    EXPECT_EQ(_platform.Now().UnixSeconds, NEW_YEAR_2027 - 6000000000LL);
    Frames(60);
    EXPECT_EQ(_platform.Now().UnixSeconds, NEW_YEAR_2027 - 6000000000LL + 1);
}

TEST_F(HeadlessPlatformTest, ZoneTransitionsChangeTheOffsetFromTheirMoment) {
    const int64_t summer = NEW_YEAR_2027 + 10;
    _platform.SetWallClock(NEW_YEAR_2027, 1 * HOUR);
    _platform.AddZoneTransition(summer + 100, 1 * HOUR);
    _platform.AddZoneTransition(summer, 2 * HOUR);  // out of order on purpose
    // A transition holds from its own second onward, and the one added first is the later one, so
    // lookup cannot depend on the order of adding.
    EXPECT_EQ(_platform.UtcOffsetAt(summer - 1), 1 * HOUR);
    EXPECT_EQ(_platform.UtcOffsetAt(summer), 2 * HOUR);
    EXPECT_EQ(_platform.UtcOffsetAt(summer + 99), 2 * HOUR);
    EXPECT_EQ(_platform.UtcOffsetAt(summer + 100), 1 * HOUR);

    EXPECT_EQ(_platform.Now().UtcOffsetSeconds, 1 * HOUR);
    // Ten seconds of frames land exactly on the transition, so a clock short by even one
    // nanosecond would still report the old offset.
    Frames(60 * 10);
    EXPECT_EQ(_platform.Now().UtcOffsetSeconds, 2 * HOUR);

    // Setting the clock again starts from a zone without rules.
    _platform.SetWallClock(summer + 50, -5 * HOUR);
    // Had the old transitions been kept, this moment would fall between them and give two hours.
    EXPECT_EQ(_platform.Now().UtcOffsetSeconds, -5 * HOUR);
}

TEST_F(HeadlessPlatformTest, RecordsOpenedAddressesAndTheQuitRequest) {
    _platform.OpenURL("https://example.org/privacy");
    _platform.OpenURL("market://details?id=com.telvor.Shuntling");
    EXPECT_THAT(_platform.OpenedUrls(),
                ElementsAre("https://example.org/privacy", "market://details?id=com.telvor.Shuntling"));
    EXPECT_FALSE(_platform.QuitRequested());

    Frames(2);
    _platform.Quit();
    EXPECT_TRUE(_platform.QuitRequested());
    EXPECT_TRUE(_platform.Quitted());
    // No frames run once quitting was asked for.
    Frames(5);
    EXPECT_EQ(_world.FrameCount(), 2u);
    EXPECT_FALSE(_platform.PumpEvents(_world));
}

TEST_F(HeadlessPlatformTest, QuitFromInsideAFrameStopsTheRun) {
    Probe* probe = AddProbe(*_world.CreateObject("Quitter"), "q");
    probe->UpdateHook = [&] {
        // The hook quits while the count reads 3, and the count must still read 3 although ten
        // frames were asked for.
        if (_world.FrameCount() == 3) _world.App()->Quit();
    };
    Frames(10);
    EXPECT_EQ(_world.FrameCount(), 3u);
}

}  // namespace
}  // namespace engine_support
