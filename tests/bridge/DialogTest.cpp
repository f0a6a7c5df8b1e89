// Alert dialogs without a screen: held open until answered, results handed to the main thread.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/bridge/DialogService.h"
#include "engine/bridge/HeadlessDialogService.h"
#include "engine/bridge/PlatformServices.h"
#include "tests/bridge/BridgeFixture.h"

namespace {

using eng::AlertDialog;
using eng::DialogResult;
using eng::HeadlessDialogService;

// Checks a dialog service that draws nothing: Show opens a dialog, Answer plays the button press,
// and the callback waits for a frame of the fixture's world. Recorder makes callbacks that append
// to answers and tags, so a test can see which dialog was answered, with what result and on which
// thread. Open dialogs form a stack, and an answer goes to the one on top.
const AlertDialog EXIT_DIALOG{"Exit", "Are you sure you want to exit ?", "Cancel", "Exit", ""};

struct Answered {
    DialogResult Result;
    std::thread::id Thread;
};

class HeadlessDialogTest : public bridge_support::BridgeTest {
protected:
    HeadlessDialogTest() : dialogs(GetWorld()) {}

    eng::DialogService::ResultCallback Recorder(const std::string& tag = {}) {
        // The tag is copied because the callback outlives this call. The fixture is captured by
        // pointer, so no callback may run after it is gone.
        return [this, tag](DialogResult result) {
            answers.push_back({result, std::this_thread::get_id()});
            tags.push_back(tag);
        };
    }

    HeadlessDialogService dialogs;
    // Grows in step with tags: the same index in both lists belongs to the same callback run.
    std::vector<Answered> answers;
    std::vector<std::string> tags;
};

TEST(DialogResultNames, NameEachButtonKind) {
    EXPECT_STREQ(eng::DialogResultName(DialogResult::Positive), "Positive");
    EXPECT_STREQ(eng::DialogResultName(DialogResult::Negative), "Negative");
    EXPECT_STREQ(eng::DialogResultName(DialogResult::Neutral), "Neutral");
}

TEST_F(HeadlessDialogTest, DialogStaysOpenUntilAnswered) {
    EXPECT_FALSE(dialogs.Current());
    dialogs.Show(EXIT_DIALOG, Recorder());

    // Passing frames do not answer a dialog; after 120 of them it is still open and its callback
    // has not run.
    Frame(120);
    ASSERT_TRUE(dialogs.Current());
    EXPECT_EQ(*dialogs.Current(), EXIT_DIALOG);
    EXPECT_TRUE(answers.empty());
}

TEST_F(HeadlessDialogTest, AnswerFromAnotherThreadRunsTheCallbackOnTheMainThread) {
    for (DialogResult result : {DialogResult::Positive, DialogResult::Negative, DialogResult::Neutral}) {
        answers.clear();
        dialogs.Show(EXIT_DIALOG, Recorder());

        bool taken = false;
        std::thread button([&] { taken = dialogs.Answer(result); });
        // Joining first makes the worker's write to taken visible here. The dialog closes within
        // Answer, while the callback is left for the next frame.
        button.join();
        EXPECT_TRUE(taken);
        EXPECT_FALSE(dialogs.Current()) << "closed by the press";
        EXPECT_TRUE(answers.empty()) << "not run on the answering thread";

        Frame();
        ASSERT_EQ(answers.size(), 1u) << eng::DialogResultName(result);
        EXPECT_EQ(answers[0].Result, result);
        EXPECT_EQ(answers[0].Thread, std::this_thread::get_id());
        // A result that stayed queued after its delivery would show up as a second answer in this
        // frame.
        Frame();
        EXPECT_EQ(answers.size(), 1u) << "once";
    }
}

TEST_F(HeadlessDialogTest, AnswerWithNoDialogOpenDoesNothing) {
    // With nothing open, Answer returns false and leaves nothing behind for the next frame to run.
    EXPECT_FALSE(dialogs.Answer(DialogResult::Negative));
    Frame();
    EXPECT_TRUE(answers.empty());
}

TEST_F(HeadlessDialogTest, NewestDialogIsOnTopAndAnsweredFirst) {
    AlertDialog rate{"Velloran", "Rate us", "Rate", "No Thanks !", "Later"};
    dialogs.Show(EXIT_DIALOG, Recorder("exit"));
    dialogs.Show(rate, Recorder("rate"));
    EXPECT_EQ(dialogs.OpenCount(), 2u);
    EXPECT_EQ(dialogs.Current()->Title, "Velloran");

    // Neutral goes to the rate dialog, which was shown last, and Negative then goes to the exit
    // dialog beneath it. Both callbacks run in the one frame below, in the order of the answers
    // and not of the Show calls.
    dialogs.Answer(DialogResult::Neutral);
    EXPECT_EQ(dialogs.Current()->Title, "Exit");
    dialogs.Answer(DialogResult::Negative);
    Frame();
    EXPECT_EQ(tags, (std::vector<std::string>{"rate", "exit"}));
    EXPECT_EQ(answers[0].Result, DialogResult::Neutral);
    EXPECT_EQ(answers[1].Result, DialogResult::Negative);
}

TEST_F(HeadlessDialogTest, WorldWithoutInstalledServicesGetsHeadlessOnes) {
    auto& services = eng::PlatformServices::Of(GetWorld());
    auto* headless = dynamic_cast<HeadlessDialogService*>(&services.Dialogs());
    ASSERT_NE(headless, nullptr);
    // A new service on each request would lose the dialogs still open in the earlier one.
    EXPECT_EQ(&services.Dialogs(), headless) << "the same service every time";

    auto installed = std::make_shared<HeadlessDialogService>(GetWorld());
    // From here on headless must not be used: it is a bare pointer to the service that is being
    // replaced.
    services.SetDialogs(installed);
    EXPECT_EQ(&services.Dialogs(), installed.get());
}

}  // namespace
