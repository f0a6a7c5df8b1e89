// Delayed calls and routines: when their steps run, and that they die with their owners.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "tests/engine/Probe.h"

namespace engine_support {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TimerTest : public WorldTest {
protected:
    TimerTest() { _owner = _world.CreateObject("Owner"); }
    uint64_t Frame() const { return _world.FrameCount(); }

    // Records frames at 0.1 s and every 0.15 s after that, then once more 0.3 s after the last
    // 0.15 s wait. The vector is held by reference across the waits, so it has to outlive the
    // routine.
    eng::Routine Ticker(std::vector<uint64_t>& frames, int steps) {
        co_await eng::WaitForSeconds{0.1};
        for (int i = 0; i < steps; ++i) {
            frames.push_back(Frame());
            co_await eng::WaitForSeconds{0.15};
        }
        co_await eng::WaitForSeconds{0.3};
        frames.push_back(Frame());
    }

    eng::Object* _owner;
};

TEST_F(TimerTest, DelayedCallRunsOnTheFrameItIsDue) {
    Frames(3);
    uint64_t made = Frame();
    std::vector<uint64_t> fired;
    // Made out of order on purpose: the calls fire by due time. At 60 frames a second 0.1 s is 6
    // frames and 0.5 s is 30, while a delay of zero still waits for the next frame.
    _world.Invoke(_owner, 0.1, [&] { fired.push_back(Frame()); });
    _world.Invoke(_owner, 0.5, [&] { fired.push_back(Frame()); });
    _world.Invoke(_owner, 0.0, [&] { fired.push_back(Frame()); });
    EXPECT_EQ(_world.PendingTimerCount(), 3u);
    Frames(40);
    EXPECT_THAT(fired, ElementsAre(made + 1, made + 6, made + 30));
    EXPECT_EQ(_world.PendingTimerCount(), 0u);
}

TEST_F(TimerTest, DelayedCallMadeInADelayedCallCountsFromThatFrame) {
    uint64_t made = Frame();
    uint64_t fired = 0;
    // The inner delay starts on the frame the outer call runs in, so the two add up to 6 + 6 = 12
    // frames.
    _world.Invoke(_owner, 0.1, [&] { _world.Invoke(_owner, 0.1, [&] { fired = Frame(); }); });
    Frames(20);
    EXPECT_EQ(fired, made + 12);
}

class RoutineStepsTest : public TimerTest, public ::testing::WithParamInterface<int> {};

// Waits of 0.1, then n of 0.15, then 0.3 s: every step lands where the sum of the waits says.
TEST_P(RoutineStepsTest, WaitsAddUpWithoutDrift) {
    const int steps = GetParam();
    Frames(7);
    uint64_t made = Frame();
    std::vector<uint64_t> frames;
    _world.StartRoutine(_owner, Ticker(frames, steps));
    // With 3 steps the waits sum to 0.85 s, which is 51 frames. The 10 spare frames would expose a
    // late or extra step.
    Frames(static_cast<int>(std::lround((0.1 + 0.15 * steps + 0.3) * 60)) + 10);

    std::vector<uint64_t> expected;
    // 0.1 s is 6 frames and 0.15 s is 9, so 3 steps land on made + 6, + 15 and + 24, and the
    // closing entry on made + 51.
    for (int i = 0; i < steps; ++i) expected.push_back(made + 6 + 9 * i);
    expected.push_back(made + std::lround((0.1 + 0.15 * steps + 0.3) * 60));
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(_world.PendingTimerCount(), 0u);
}

// Zero steps skips the loop and leaves just the closing entry at made + 24. At 400 steps the waits
// sum to 60.4 s, or 3624 frames, long enough for a small error per wait to move a step to another
// frame.
INSTANTIATE_TEST_SUITE_P(Steps, RoutineStepsTest, ::testing::Values(0, 1, 3, 40, 400));

TEST_F(TimerTest, RoutineRunsToItsFirstWaitAtOnce) {
    std::vector<std::string> steps;
    // A coroutine lambda reads its captures from the closure object, not from its own frame, so
    // `body` is a named local that stays alive while the routine waits.
    auto body = [&]() -> eng::Routine {
        steps.push_back("begin");
        co_await eng::WaitForSeconds{0.05};
        steps.push_back("end");
    };
    _world.StartRoutine(_owner, body());
    EXPECT_THAT(steps, ElementsAre("begin"));
    Frames(3);
    EXPECT_THAT(steps, ElementsAre("begin", "end"));
}

TEST_F(TimerTest, RoutineWithoutWaitsFinishesAtOnce) {
    int runs = 0;
    auto body = [&]() -> eng::Routine {
        ++runs;
        // Without a wait in the body, this is what makes the lambda a coroutine at all.
        co_return;
    };
    _world.StartRoutine(_owner, body());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(_world.PendingTimerCount(), 0u);
}

TEST_F(TimerTest, ZeroWaitResumesOnTheNextFrame) {
    std::vector<uint64_t> frames;
    auto poll = [&]() -> eng::Routine {
        for (int i = 0; i < 3; ++i) {
            frames.push_back(Frame());
            // A zero wait gives up the rest of the frame, which makes this loop a once-per-frame
            // poll.
            co_await eng::WaitForSeconds{0};
        }
        // A real wait after a frame wait counts from the frame it resumed in.
        co_await eng::WaitForSeconds{0.1};
        frames.push_back(Frame());
    };
    Probe* starter = AddProbe(*_owner, "starter");
    uint64_t made = 0;
    starter->UpdateHook = [&] {
        made = Frame();
        _world.StartRoutine(_owner, poll());
        starter->UpdateHook = nullptr;
    };
    Frames(20);
    // The third zero wait resumes on made + 3, and 0.1 s more is 6 frames, hence made + 9.
    EXPECT_THAT(frames, ElementsAre(made, made + 1, made + 2, made + 9));
}

TEST_F(TimerTest, RoutineMayStartOtherRoutines) {
    std::vector<std::string> steps;
    std::function<eng::Routine(int)> child = [&](int n) -> eng::Routine {
        steps.push_back("child" + std::to_string(n));
        co_await eng::WaitForSeconds{0.1};
        steps.push_back("child" + std::to_string(n) + " done");
    };
    auto parent = [&]() -> eng::Routine {
        for (int i = 0; i < 20; ++i) {
            // 0.02 s is 1.2 frames, so children start at uneven frame gaps while earlier children
            // are still waiting.
            co_await eng::WaitForSeconds{0.02};
            _world.StartRoutine(_owner, child(i));
        }
    };
    _world.StartRoutine(_owner, parent());
    Frames(60);
    // Twenty children write two lines each. The last starts at about 0.4 s and ends at about 0.5
    // s, well inside the 60 frames.
    EXPECT_EQ(steps.size(), 40u);
    EXPECT_EQ(steps.front(), "child0");
    EXPECT_EQ(steps.back(), "child19 done");
    EXPECT_EQ(_world.PendingTimerCount(), 0u);
}

TEST_F(TimerTest, TimersDieWithTheirOwner) {
    int calls = 0;
    auto body = [&]() -> eng::Routine {
        for (;;) {
            ++calls;
            co_await eng::WaitForSeconds{0.05};
        }
    };
    _world.StartRoutine(_owner, body());
    // Adds a number far above what the routine can count to, so the check against 1000 shows
    // whether this call ever ran.
    _world.Invoke(_owner, 0.5, [&] { calls += 1000; });
    Frames(6);
    int before = calls;
    _world.Destroy(_owner);
    Frames();
    // Destroying takes effect at the end of a frame, so the routine may still step once in it. The
    // count to compare against is therefore taken after that frame.
    int atEnd = calls;
    Frames(60);
    EXPECT_EQ(calls, atEnd);
    EXPECT_GE(atEnd, before);
    EXPECT_LT(calls, 1000);
    EXPECT_EQ(_world.PendingTimerCount(), 0u);
}

TEST_F(TimerTest, RoutineWhoseOwnerGoesMidStepStopsThere) {
    std::vector<std::string> steps;
    auto body = [&]() -> eng::Routine {
        co_await eng::WaitForSeconds{0.05};
        steps.push_back("one");
        // The owner is only marked here, so the running step goes on to its next wait. The routine
        // is not resumed from there.
        _world.Destroy(_owner);
        co_await eng::WaitForSeconds{0.05};
        steps.push_back("two");
    };
    _world.StartRoutine(_owner, body());
    Frames(30);
    EXPECT_THAT(steps, ElementsAre("one"));
}

TEST_F(TimerTest, TimersOfASceneObjectDoNotSurviveASceneLoad) {
    int sceneCalls = 0, freeCalls = 0;
    _world.RegisterScene("Game", [](eng::World& world) { world.CreateObject("Board"); });
    _world.Invoke(_owner, 0.5, [&] { ++sceneCalls; });
    // Without an owner there is nothing for the scene load to take the timer down with, so this
    // one still fires.
    _world.Invoke(nullptr, 0.5, [&] { ++freeCalls; });
    _world.LoadScene("Game");
    Frames(60);
    EXPECT_EQ(sceneCalls, 0);
    EXPECT_EQ(freeCalls, 1);
}

TEST_F(TimerTest, OwnerlessRoutineRunsToItsEnd) {
    std::vector<uint64_t> frames;
    uint64_t made = Frame();
    _world.StartRoutine(nullptr, Ticker(frames, 2));
    Frames(60);
    // The waits sum to 0.1, 0.25 and 0.7 s, which are frames 6, 15 and 42.
    EXPECT_THAT(frames, ElementsAre(made + 6, made + 15, made + 42));
}

TEST_F(TimerTest, ClearDropsEveryTimer) {
    int calls = 0;
    // Ownerless, so its disappearance is due to Clear itself and not to the death of an owner.
    _world.Invoke(nullptr, 0.1, [&] { ++calls; });
    _world.Clear();
    Frames(20);
    EXPECT_EQ(calls, 0);
    // Clear removes objects as well: the fixture's `_owner` was a root, and its pointer must not
    // be used after this.
    EXPECT_EQ(_world.RootCount(), 0u);
    EXPECT_THAT(_journal.Take(), IsEmpty());
}

}  // namespace
}  // namespace engine_support
