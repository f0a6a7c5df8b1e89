// Move, jump and value tweens and sequences: their timing at 1/60 s frames, easing, order and owners.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Tween.h"
#include "tests/engine/Probe.h"

namespace engine_support {
namespace {

using ::testing::ElementsAre;

class TweenTest : public WorldTest {
protected:
    TweenTest() {
        _mover = _world.CreateObject("Mover");
        _driver = AddProbe(*_world.CreateObject("Driver"), "driver");
        // Runs the driver's first frame now, so its Awake, OnEnable and Start lines can be dropped
        // and the tests begin with an empty journal.
        Frames();
        _journal.Take();
    }
    eng::TweenSystem& Tweens() { return eng::Tweens(_world); }
    uint64_t Frame() const { return _world.FrameCount(); }
    // Runs fn inside the next frame's Update and returns that frame's number.
    uint64_t DuringNextUpdate(std::function<void()> fn) {
        // The hook clears itself, so fn runs in one frame only. It keeps its own copy of fn, while
        // whatever fn captured by reference must live until the frame is done.
        _driver->UpdateHook = [this, fn] {
            fn();
            _driver->UpdateHook = nullptr;
        };
        Frames();
        return Frame();
    }
    // Steps until the flag is set (at most `limit` frames) and returns the frame it was set on.
    uint64_t FrameWhen(const bool& flag, int limit = 600) {
        // Looks at the flag before every step, so a flag that is already set costs no frame. A
        // timeout returns 0, which cannot equal a later expected frame such as made + 6.
        for (int i = 0; i < limit && !flag; ++i) Frames();
        return flag ? Frame() : 0;
    }

    eng::Object* _mover;
    Probe* _driver;
};

TEST_F(TweenTest, TenthOfASecondMoveMadeInUpdateCompletesSixFramesLater) {
    bool done = false;
    uint64_t made = DuringNextUpdate([&] {
        Tweens().Move(*_mover, {3, 0, 0}, 0.1f).OnComplete([&] { done = true; });
    });
    Frames(5);
    EXPECT_FALSE(done);
    EXPECT_LT(_mover->Position().x, 3.0f);
    // After 5 of 6 frames the default easing is at 1 - (1/6)² = 0.972, which puts x at about
    // 2.917.
    EXPECT_GT(_mover->Position().x, 2.9f);
    Frames();
    EXPECT_TRUE(done);
    // 0.1f is slightly more than 0.1, yet the move has to end on the sixth frame and not slip to
    // the seventh.
    EXPECT_EQ(Frame(), made + 6);
    // Compared exactly: a finished move sits on its target, with no rounding left from the
    // interpolation.
    EXPECT_EQ(_mover->Position(), eng::Vec3(3, 0, 0));
    EXPECT_EQ(Tweens().RunningCount(), 0u);
}

enum class MadeIn { Update, LateUpdate, BetweenFrames, CompletionCallback };

std::string PlaceName(const ::testing::TestParamInfo<MadeIn>& info) {
    // Indexed by the enum's value, so the names must keep the order of MadeIn, and a new place
    // needs its name at the same position. GoogleTest accepts letters, digits and underscores
    // here.
    const char* names[] = {"Update", "LateUpdate", "BetweenFrames", "CompletionCallback"};
    return names[static_cast<int>(info.param)];
}

class TweenStartTest : public TweenTest, public ::testing::WithParamInterface<MadeIn> {};

// Wherever in frame N a tween is made, it counts from frame N's time.
TEST_P(TweenStartTest, CountsFromTheFrameItWasMadeIn) {
    bool done = false;
    uint64_t made = 0;
    // Notes the frame at the moment the tween is made, because in three of the four cases that
    // happens later, inside a callback.
    auto start = [&] {
        made = Frame();
        Tweens().Move(*_mover, {1, 0, 0}, 0.1f).OnComplete([&] { done = true; });
    };
    switch (GetParam()) {
        case MadeIn::Update:
            _driver->UpdateHook = [&] {
                start();
                _driver->UpdateHook = nullptr;
            };
            break;
        case MadeIn::LateUpdate:
            _driver->LateUpdateHook = [&] {
                start();
                _driver->LateUpdateHook = nullptr;
            };
            break;
        case MadeIn::BetweenFrames:
            // No frame is running, so the count still names the last finished one, and the tween
            // counts from there.
            start();
            break;
        case MadeIn::CompletionCallback:
            // A helper tween that changes nothing. It ends after 0.05 s, or 3 frames, and its
            // completion makes the tween under test while the tween system is in the middle of its
            // step.
            Tweens()
                .Value(
                    *_mover, [] { return 0.0f; }, [](float) {}, 1, 0.05f)
                .OnComplete(start);
            break;
    }
    uint64_t finished = FrameWhen(done);
    EXPECT_EQ(finished, made + 6);
}

INSTANTIATE_TEST_SUITE_P(Places, TweenStartTest,
                         ::testing::Values(MadeIn::Update, MadeIn::LateUpdate, MadeIn::BetweenFrames,
                                           MadeIn::CompletionCallback),
                         PlaceName);

TEST_F(TweenTest, StartDelayWaitsThenMovesFromWhereTheObjectIsThen) {
    bool done = false;
    uint64_t made = DuringNextUpdate([&] {
        Tweens().Move(*_mover, {4, 0, 0}, 0.1f).SetDelay(0.2f).SetEase(eng::Ease::Linear).OnComplete([&] {
            done = true;
        });
    });
    // These 5 frames and the 7 below make up the 12 frames of the 0.2 s delay.
    Frames(5);
    _mover->SetLocalPosition({2, 0, 0});  // moved by someone else during the delay
    Frames(7);
    EXPECT_EQ(Frame(), made + 12);
    // The delay has just run out with no progress yet, so the object still stands where the other
    // code put it.
    EXPECT_EQ(_mover->Position(), eng::Vec3(2, 0, 0));
    Frames(3);
    // Halfway from 2 to 4. Had the start been read when the tween was made, x would be 2 here,
    // halfway from 0 to 4.
    EXPECT_NEAR(_mover->Position().x, 3.0f, 1e-4f);
    EXPECT_EQ(FrameWhen(done), made + 18);
    EXPECT_EQ(_mover->Position(), eng::Vec3(4, 0, 0));
}

struct EaseCase {
    eng::Ease Ease;
    // The expected value at half time, which tells the curves apart, as they agree at both ends.
    // OutQuad gives 1 - 0.5² = 0.75 and OutCubic 1 - 0.5³ = 0.875. OutBack goes past 1 before it
    // settles, so callers must accept values beyond the target. Linear and InOutQuad both give 0.5
    // and are not told apart by this.
    float AtHalf;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, StartsAtZeroEndsAtOneAndBendsAsNamed) {
    EXPECT_NEAR(eng::Evaluate(GetParam().Ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(eng::Evaluate(GetParam().Ease, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(eng::Evaluate(GetParam().Ease, 0.5f), GetParam().AtHalf, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EaseTest,
    ::testing::Values(EaseCase{eng::Ease::Linear, 0.5f}, EaseCase{eng::Ease::OutQuad, 0.75f},
                      EaseCase{eng::Ease::InQuad, 0.25f}, EaseCase{eng::Ease::InOutQuad, 0.5f},
                      EaseCase{eng::Ease::OutCubic, 0.875f}, EaseCase{eng::Ease::OutBack, 1.0876975f}));

TEST_F(TweenTest, MoveEasesOutQuadUnlessToldOtherwise) {
    eng::Object* linear = _world.CreateObject("Linear");
    DuringNextUpdate([&] {
        auto& t = Tweens().Move(*_mover, {10, 0, 0}, 0.2f);
        EXPECT_EQ(t.Duration(), 0.2f);
        Tweens().Move(*linear, {10, 0, 0}, 0.2f).SetEase(eng::Ease::Linear);
    });
    Frames(6);
    // Frame 6 of 12 is half time: OutQuad has covered 75% of the way and the linear move 50%.
    EXPECT_NEAR(_mover->Position().x, 7.5f, 1e-3f);
    EXPECT_NEAR(linear->Position().x, 5.0f, 1e-3f);
}

TEST_F(TweenTest, MoveDrivesTheWorldPositionUnderAMirroredParent) {
    eng::Object* rootR = _world.CreateObject("RootR");
    rootR->SetLocalScale({-1, 1, 1});
    rootR->SetLocalPosition({23, 0, 0});
    eng::Object* block = rootR->CreateChild("Block");
    block->SetLocalPosition({3, 0, 1});
    // The target is a world point. The block goes from a shown x of 20 to 18, which is 23 - 18 = 5
    // in its own data.
    Tweens().Move(*block, {18, 0, 1}, 0.1f);
    Frames(6);
    EXPECT_NEAR(block->Position().x, 18.0f, 1e-4f);
    EXPECT_NEAR(block->LocalPosition().x, 5.0f, 1e-4f);
}

TEST_F(TweenTest, CompletionsOfOneFrameRunInTheOrderTheTweensWereMade) {
    DuringNextUpdate([&] {
        // Made first but twice as long, so it ends on frame 12, after the 0.1 s entries on frame
        // 6.
        Tweens().Move(*_mover, {1, 0, 0}, 0.2f).OnComplete([&] { _journal.Add("long"); });
        Tweens()
            .Value(
                *_mover, [] { return 0.0f; }, [](float) {}, 1, 0.1f)
            .OnComplete([&] { _journal.Add("first"); });
        Tweens().NewSequence(*_mover).AppendInterval(0.1f).AppendCallback([&] { _journal.Add("sequence"); });
        Tweens()
            .Value(
                *_mover, [] { return 0.0f; }, [](float) {}, 1, 0.1f)
            .OnComplete([&] { _journal.Add("second"); });
    });
    Frames(12);
    // The two value tweens finish in the order they were made. The sequence's callback comes after
    // both, including the one made after the sequence.
    EXPECT_THAT(_journal.Take(), ElementsAre("first", "second", "sequence", "long"));
}

TEST_F(TweenTest, CompletionCallbacksRunBetweenUpdateAndLateUpdate) {
    _driver->RecordFrames = true;
    // A zero duration does not complete inside this call. It waits for the next frame's tween
    // step, which comes after Update and before LateUpdate.
    Tweens().Move(*_mover, {1, 0, 0}, 0.0f).OnComplete([&] { _journal.Add("done"); });
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("driver.Update", "done", "driver.LateUpdate"));
    EXPECT_EQ(_mover->Position(), eng::Vec3(1, 0, 0));
}

TEST_F(TweenTest, ChainedTweensDoNotDrift) {
    uint64_t made = Frame();
    bool done = false;
    // Each follow-up is made in the completion of the one before and counts from that frame, so
    // three moves of 6 frames take 18 with no frame lost between them.
    Tweens().Move(*_mover, {1, 0, 0}, 0.1f).OnComplete([&] {
        Tweens().Move(*_mover, {2, 0, 0}, 0.1f).OnComplete([&] {
            Tweens().Move(*_mover, {3, 0, 0}, 0.1f).OnComplete([&] { done = true; });
        });
    });
    EXPECT_EQ(FrameWhen(done), made + 18);
}

TEST_F(TweenTest, GameTimeScaleSlowsTweens) {
    _world.SetTimeScale(0.5);
    bool done = false;
    uint64_t made = Frame();
    Tweens().Move(*_mover, {1, 0, 0}, 0.1f).OnComplete([&] { done = true; });
    // At half speed a frame adds 1/120 s of game time, so 0.1 s takes 12 frames instead of 6.
    EXPECT_EQ(FrameWhen(done), made + 12);
}

struct JumpCase {
    int Jumps;
    float Duration;
};

class JumpTest : public TweenTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpTest, ArcsToTheEndPointInTheAskedNumberOfJumps) {
    constexpr float HEIGHT = 1.5f;
    // Start and end share the height 0.5, so taking 0.5 off the local y leaves the arc alone.
    _mover->SetLocalPosition({0, 0.5f, 0});
    bool done = false;
    Tweens().Jump(*_mover, {3, 0.5f, 0}, HEIGHT, GetParam().Jumps, GetParam().Duration).OnComplete([&] {
        done = true;
    });
    std::vector<float> heights;
    // The limit keeps a jump that never completes from hanging the test, and the assertion below
    // then reports it.
    while (!done && heights.size() < 600) {
        Frames();
        heights.push_back(_mover->LocalPosition().y - 0.5f);
    }
    ASSERT_TRUE(done);
    // One sample per frame, so the count is the duration in frames: 0.4 s gives 24.
    EXPECT_EQ(heights.size(), static_cast<size_t>(std::lround(GetParam().Duration * 60)));
    EXPECT_EQ(_mover->LocalPosition(), eng::Vec3(3, 0.5f, 0));

    int peaks = 0;
    float highest = 0;
    // Skips the first and last sample, which lack a neighbour. Writing i + 1 < size instead of i <
    // size - 1 also avoids unsigned wrap-around on an empty list.
    for (size_t i = 1; i + 1 < heights.size(); ++i) {
        // A strict rise before and no rise after, so a top spread over two equal samples counts
        // once.
        if (heights[i] > heights[i - 1] && heights[i] >= heights[i + 1]) ++peaks;
        highest = std::max(highest, heights[i]);
        EXPECT_GE(heights[i], -1e-4f);
    }
    EXPECT_EQ(peaks, GetParam().Jumps);
    // An arc lasts 30 frames in the first case and 12 in the others. Both are even, so a frame
    // falls on the middle of each arc and 2% is ample.
    EXPECT_NEAR(highest, HEIGHT, 0.02f * HEIGHT);
}

INSTANTIATE_TEST_SUITE_P(Arcs, JumpTest,
                         ::testing::Values(JumpCase{1, 0.5f}, JumpCase{2, 0.4f}, JumpCase{3, 0.6f}));

TEST_F(TweenTest, JumpMovesTheLocalPositionUnderAMirroredParent) {
    eng::Object* rootR = _world.CreateObject("RootR");
    rootR->SetLocalScale({-1, 1, 1});
    rootR->SetLocalPosition({23, 0, 0});
    eng::Object* block = rootR->CreateChild("Block");
    block->SetLocalPosition({5.5f, 0, 3});
    // Unlike Move, the target is in the parent's space: local x 7 shows at 23 - 7 = 16.
    Tweens().Jump(*block, {7, 0, 3}, 1, 1, 0.3f);
    Frames(18);
    EXPECT_NEAR(block->Position().x, 16.0f, 1e-4f);
    EXPECT_NEAR(block->Position().y, 0.0f, 1e-4f);
}

TEST_F(TweenTest, ValueTweenFadesAFloat) {
    float volume = 1.0f;
    Tweens()
        .Value(
            *_mover, [&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 0.5f)
        .SetEase(eng::Ease::Linear);
    Frames(15);
    EXPECT_NEAR(volume, 0.5f, 1e-4f);
    Frames(15);
    // Exactly zero, because the end value itself is handed to the setter on the last frame.
    EXPECT_EQ(volume, 0.0f);
}

TEST_F(TweenTest, KilledTweenStopsWithoutCompleting) {
    bool done = false;
    eng::Tween& tween = Tweens().Move(*_mover, {1, 0, 0}, 0.2f).OnComplete([&] { done = true; });
    Frames(3);
    EXPECT_TRUE(tween.Active());
    tween.Kill();
    // Read after Kill, 3 frames into a 12-frame move. A kill leaves the object where it is and
    // neither finishes the move nor takes it back.
    float stopped = _mover->Position().x;
    Frames(20);
    EXPECT_FALSE(done);
    EXPECT_EQ(_mover->Position().x, stopped);

    Tweens().Move(*_mover, {5, 0, 0}, 0.2f).OnComplete([&] { done = true; });
    Tweens().NewSequence(*_mover).AppendInterval(0.1f).AppendCallback([&] { done = true; });
    // Ends everything this owner has, the sequence as well as the move. Both would have completed
    // within the 20 frames that follow.
    Tweens().KillAll(*_mover);
    Frames(20);
    EXPECT_FALSE(done);
    EXPECT_EQ(Tweens().RunningCount(), 0u);
}

TEST_F(TweenTest, OwnerDestroyedMidTweenEndsItQuietly) {
    // A separate owner for the value tween, so the test covers a tween whose owner is not the
    // thing it changes.
    eng::Object* fader = _world.CreateObject("Fader");
    float volume = 1.0f;
    int calls = 0;
    Tweens().Move(*_mover, {1, 0, 0}, 0.5f).OnComplete([&] { ++calls; });
    Tweens()
        .Value(
            *fader, [&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 0.5f)
        .OnComplete([&] { ++calls; });
    Tweens().NewSequence(*_mover).AppendInterval(0.3f).AppendCallback([&] { ++calls; });
    Frames(10);
    _world.Destroy(_mover);
    _world.Destroy(fader);
    Frames();
    // The owners go at the end of that frame, so the volume may still change during it. Reading it
    // afterwards gives the value that must then stay.
    float left = volume;
    Frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(volume, left);
    EXPECT_EQ(Tweens().RunningCount(), 0u);
}

TEST_F(TweenTest, OwnerDestroyedFromASequenceCallbackStopsTheRest) {
    int calls = 0;
    Tweens()
        .NewSequence(*_mover)
        .AppendInterval(0.1f)
        .AppendCallback([&] {
            ++calls;
            // Destroys the owner while its own sequence is being stepped. The second callback, due
            // at 0.2 s, lies within the 30 frames but must not run.
            _world.Destroy(_mover);
        })
        .AppendInterval(0.1f)
        .AppendCallback([&] { ++calls; });
    Frames(30);
    EXPECT_EQ(calls, 1);
}

class SequenceTimingTest : public TweenTest, public ::testing::WithParamInterface<int> {};

// The game clear runs callbacks at 0.1, 0.6 and 2.6 s; each lands on its own frame however long the
// game has been running.
TEST_P(SequenceTimingTest, CallbacksLandOnTheirFramesWithoutDrift) {
    // Ages the world first, so a start time kept with too little precision would show as a
    // callback one frame off.
    Frames(GetParam());
    std::vector<uint64_t> fired;
    uint64_t made = DuringNextUpdate([&] {
        Tweens()
            .NewSequence(*_mover)
            .AppendInterval(0.1f)
            .AppendCallback([&] { fired.push_back(Frame()); })
            .AppendInterval(0.5f)
            .AppendCallback([&] { fired.push_back(Frame()); })
            .AppendInterval(2.0f)
            .AppendCallback([&] { fired.push_back(Frame()); });
    });
    Frames(200);
    // The intervals add up to 0.1, 0.6 and 2.6 s, which are 6, 36 and 156 frames.
    EXPECT_THAT(fired, ElementsAre(made + 6, made + 36, made + 156));
    EXPECT_EQ(Tweens().RunningCount(), 0u);
}

// At 60 frames a second, 7200 frames are two minutes and 216000 an hour.
INSTANTIATE_TEST_SUITE_P(RunningFor, SequenceTimingTest, ::testing::Values(0, 1, 59, 7200, 216000));

TEST_F(TweenTest, SequenceWithATrailingIntervalStaysActiveUntilItsEnd) {
    // With no interval before it the callback is due at once, yet it runs in the next frame's
    // step, not inside this call. The interval below can therefore still be added before the
    // sequence starts.
    eng::Sequence& sequence = Tweens().NewSequence(*_mover).AppendCallback([&] { _journal.Add("now"); });
    sequence.AppendInterval(0.5f);
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("now"));
    Frames(28);
    // 29 of the 30 frames have passed. The last callback ran long ago, but the trailing interval
    // still counts as running time.
    EXPECT_EQ(Tweens().RunningCount(), 1u);
    Frames(2);
    EXPECT_EQ(Tweens().RunningCount(), 0u);
}

}  // namespace
}  // namespace engine_support
