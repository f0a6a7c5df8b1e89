// The message-box dialog service with a stand-in box: the worker thread, the buttons, the hand-off.

#include "engine/bridge/sdl/SdlDialogService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/bridge/BridgeFixture.h"

namespace {

using eng::AlertDialog;
using eng::DialogResult;
using eng::SdlDialogService;

// Tests a dialog service that runs blocking message boxes on a worker thread, with FakeBox taking
// the place of the real box. Show hands over a dialog and returns; the worker calls the fake,
// which records the box and blocks until Press supplies a button id and a return code. The result
// then reaches the callback in a frame on the main thread. The test and the worker share the
// fake's state under its mutex, and each box shown needs a Press before the worker can go on.
struct ShownButton {
    int Id;
    std::string Label;
    bool ReturnDefault;
    bool operator==(const ShownButton&) const = default;
};

// Holds its own copies of the texts, so nothing points into the SDL data after the box function
// has returned.
struct ShownBox {
    std::string Title;
    std::string Message;
    std::vector<ShownButton> Buttons;
    std::thread::id Thread;
};

// A box that the test presses: it blocks like a real one until told which button was hit.
class FakeBox {
public:
    // The returned function refers to this object, so the fake must live until the last call to it
    // has ended.
    SdlDialogService::BoxFunction Function() {
        return [this](const SDL_MessageBoxData* data, int* buttonId) {
            // The thread id is taken inside the function, so it names the thread that shows the
            // box and not the one that made the function.
            ShownBox box{data->title, data->message, {}, std::this_thread::get_id()};
            for (int i = 0; i < data->numbuttons; ++i) {
                const SDL_MessageBoxButtonData& b = data->buttons[i];
                box.Buttons.push_back(
                    {b.buttonid, b.text, (b.flags & SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) != 0});
            }
            std::unique_lock lock(_mutex);
            _shown.push_back(box);
            ++_open;
            // Goes above 1 only if a box opens before the previous one was answered, which is how
            // an overlap is detected afterwards.
            _maxOpen = std::max(_maxOpen, _open);
            _changed.notify_all();
            // The wait releases the mutex, so Press can get in. A press made before the box opened
            // is already in the list and ends the wait at once, so a test may press first.
            _changed.wait(lock, [&] { return !_presses.empty(); });
            // Takes the oldest press and uses it up, so presses made ahead of time go to the boxes
            // in order.
            auto [code, id] = _presses.front();
            _presses.erase(_presses.begin());
            --_open;
            // Wakes a test waiting in WaitAllClosed, which watches the count just lowered.
            _changed.notify_all();
            *buttonId = id;
            return code;
        };
    }

    // The box's return code and the button id it reports.
    void Press(int buttonId, int code = 0) {
        std::lock_guard lock(_mutex);
        _presses.push_back({code, buttonId});
        _changed.notify_all();
    }
    // Returns false after two seconds, so a worker that shows no box fails the test instead of
    // hanging it. The count is the total since the fake was made, not the number open now.
    bool WaitShown(size_t count) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, std::chrono::seconds(2), [&] { return _shown.size() >= count; });
    }
    // True once every box shown has been answered.
    bool WaitAllClosed() {
        std::unique_lock lock(_mutex);
        // Also true while no box has been shown yet, since the count of open boxes starts at 0.
        return _changed.wait_for(lock, std::chrono::seconds(2), [&] { return _open == 0; });
    }
    std::vector<ShownBox> Shown() {
        // Returns a copy made under the lock, because the worker may add another box while the
        // caller is still reading.
        std::lock_guard lock(_mutex);
        return _shown;
    }
    int MaxOpen() {
        std::lock_guard lock(_mutex);
        return _maxOpen;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<ShownBox> _shown;
    // Each pair is the return code and then the button id, the reverse of the parameter order of
    // Press.
    std::vector<std::pair<int, int>> _presses;
    int _open = 0;
    int _maxOpen = 0;
};

class SdlDialogServiceTest : public bridge_support::BridgeTest {
protected:
    SdlDialogServiceTest() : service(GetWorld(), nullptr, box.Function()) {}
    // A box still open at the end would be left to a worker that outlives the fake.
    ~SdlDialogServiceTest() override { EXPECT_TRUE(box.WaitAllClosed()); }

    eng::DialogService::ResultCallback Recorder() {
        // Runs in a frame on the main thread, where the test also reads these lists, so they need
        // no lock.
        return [this](DialogResult result) {
            results.push_back(result);
            threads.push_back(std::this_thread::get_id());
        };
    }

    FakeBox box;  // declared first: it must outlive the service's worker
    SdlDialogService service;
    std::vector<DialogResult> results;
    std::vector<std::thread::id> threads;
};

const AlertDialog EXIT_DIALOG{"Exit", "Are you sure you want to exit ?", "Cancel", "Exit", ""};

TEST_F(SdlDialogServiceTest, BoxShowsOnAWorkerAndItsResultRunsOnTheMainThread) {
    service.Show(EXIT_DIALOG, Recorder());
    ASSERT_TRUE(box.WaitShown(1));
    ShownBox shown = box.Shown()[0];
    // The main thread must stay free: a box shown on it would block the frames run below.
    EXPECT_NE(shown.Thread, std::this_thread::get_id());
    EXPECT_EQ(shown.Title, "Exit");
    EXPECT_EQ(shown.Message, "Are you sure you want to exit ?");

    Frame(10);
    EXPECT_TRUE(results.empty()) << "the box is still open";

    box.Press(SdlDialogService::NEGATIVE_BUTTON);
    // The answer has to cross from the worker to the main thread first, which may take more than
    // one frame.
    ASSERT_TRUE(FramesUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<DialogResult>{DialogResult::Negative});
    EXPECT_EQ(threads[0], std::this_thread::get_id());
}

TEST_F(SdlDialogServiceTest, EmptyLabelsGiveNoButton) {
    struct Case {
        AlertDialog Dialog;
        std::vector<ShownButton> Buttons;
    };
    // Buttons come in the reverse order of the labels, and an empty label drops its button without
    // renumbering the rest: EXIT_DIALOG has no third label, so ids 1 and 0 remain. The first label
    // gets id 0 and the Return key. With no labels at all, one fallback button is added so that
    // the box can still be answered.
    const Case cases[] = {
        {EXIT_DIALOG, {{1, "Exit", false}, {0, "Cancel", true}}},
        {{"Velloran", "Rate?", "Rate", "No Thanks !", "Later"},
         {{2, "Later", false}, {1, "No Thanks !", false}, {0, "Rate", true}}},
        {{"Note", "Only neutral", "", "", "Fine"}, {{2, "Fine", false}}},
        {{"Bare", "No labels at all", "", "", ""}, {{2, SdlDialogService::FALLBACK_LABEL, true}}},
    };
    // The fake counts all boxes since it was made, so the expected number runs on from case to
    // case.
    size_t shown = 0;
    for (const Case& c : cases) {
        service.Show(c.Dialog, Recorder());
        ASSERT_TRUE(box.WaitShown(++shown));
        EXPECT_EQ(box.Shown().back().Buttons, c.Buttons) << c.Dialog.Title;
        // Releases the worker, which cannot show the next case's box until this one is answered.
        box.Press(-1);
    }
    EXPECT_TRUE(FramesUntil([&] { return results.size() == shown; }));
}

TEST_F(SdlDialogServiceTest, ButtonIdsMapToResultsAndAClosedOrFailedBoxIsNeutral) {
    struct Case {
        int ButtonId;
        int Code;
        DialogResult Result;
    };
    // The last case pairs the negative button's id with return code -1: the failed call decides,
    // the id is ignored and the result is neutral. It is also the one case that is logged, while a
    // box closed with id -1 and code 0 is not.
    const Case cases[] = {
        {SdlDialogService::POSITIVE_BUTTON, 0, DialogResult::Positive},
        {SdlDialogService::NEGATIVE_BUTTON, 0, DialogResult::Negative},
        {SdlDialogService::NEUTRAL_BUTTON, 0, DialogResult::Neutral},
        {-1, 0, DialogResult::Neutral},                                  // closed without a button
        {SdlDialogService::NEGATIVE_BUTTON, -1, DialogResult::Neutral},  // the box could not be shown
    };
    eng::LogCapture log;
    for (const Case& c : cases) {
        results.clear();
        service.Show(EXIT_DIALOG, Recorder());
        // Does not wait for the box first; the press stays in the fake's list until the worker
        // gets there.
        box.Press(c.ButtonId, c.Code);
        ASSERT_TRUE(FramesUntil([&] { return !results.empty(); })) << c.ButtonId;
        EXPECT_EQ(results, std::vector<DialogResult>{c.Result}) << c.ButtonId << " " << c.Code;
    }
    EXPECT_EQ(log.Count("could not be shown"), 1u);
}

TEST_F(SdlDialogServiceTest, DialogsAskedForTogetherAreShownOneAtATimeInOrder) {
    service.Show({"First", "1", "A", "", ""}, Recorder());
    // Show does not wait for an answer, so this dialog is asked for before the first one has been
    // pressed.
    service.Show({"Second", "2", "B", "", ""}, Recorder());
    ASSERT_TRUE(box.WaitShown(1));
    box.Press(SdlDialogService::POSITIVE_BUTTON);
    ASSERT_TRUE(box.WaitShown(2));
    // Pressing another button than for the first box shows which answer reached which dialog.
    box.Press(SdlDialogService::NEGATIVE_BUTTON);
    ASSERT_TRUE(FramesUntil([&] { return results.size() == 2; }));

    EXPECT_EQ(box.MaxOpen(), 1);
    EXPECT_EQ(box.Shown()[0].Title, "First");
    EXPECT_EQ(box.Shown()[1].Title, "Second");
    EXPECT_EQ(results, (std::vector<DialogResult>{DialogResult::Positive, DialogResult::Negative}));
}

TEST(SdlDialogServiceLifetime, ServiceGoneWhileABoxIsOpenDropsItsAnswer) {
    bridge_support::TempFolder folder;
    eng::HeadlessPlatform platform(folder.Path().string());
    eng::World world(&platform);
    auto box = std::make_shared<FakeBox>();
    // Atomic, so even a callback run on the worker by mistake would be counted without a data
    // race.
    std::atomic<int> answered{0};
    {
        // The box function keeps the fake alive for the detached worker.
        SdlDialogService service(
            world, nullptr, [box](const SDL_MessageBoxData* d, int* id) { return box->Function()(d, id); });
        service.Show(EXIT_DIALOG, [&](DialogResult) { ++answered; });
        service.Show(EXIT_DIALOG, [&](DialogResult) { ++answered; });  // still waiting: dropped
        ASSERT_TRUE(box->WaitShown(1));
    }
    // The service is gone by now. The press frees the worker blocked in the first box, whose
    // answer has nobody left to receive it.
    box->Press(SdlDialogService::NEGATIVE_BUTTON);
    // A callback that must not come gives no event to wait for, so the worker gets a fixed time
    // before the frames run.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    platform.Step(world, 3);
    EXPECT_EQ(answered.load(), 0);
    // The second dialog was dropped together with the service, so its box was never opened.
    EXPECT_EQ(box->Shown().size(), 1u);
}

TEST(SdlDialogServiceLifetime, IdleServiceStopsItsWorkerWhenGone) {
    bridge_support::TempFolder folder;
    eng::HeadlessPlatform platform(folder.Path().string());
    eng::World world(&platform);
    // Lives on the stack, unlike the shared fake above, so the worker must have ended before this
    // test returns.
    FakeBox box;
    // Starts with a value that a press of -1 does not give, so the change to Neutral proves that
    // the callback ran.
    DialogResult last = DialogResult::Positive;
    {
        SdlDialogService service(world, nullptr, box.Function());
        service.Show(EXIT_DIALOG, [&](DialogResult r) { last = r; });
        box.Press(-1);
        ASSERT_TRUE(box.WaitShown(1));
        // Frames are run until the worker has handed over the answer, for two seconds at most, so
        // that the service is idle when it is destroyed.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (last != DialogResult::Neutral && std::chrono::steady_clock::now() < giveUp)
            platform.Step(world);
    }  // joins the idle worker
    EXPECT_EQ(last, DialogResult::Neutral);
}

}  // namespace
