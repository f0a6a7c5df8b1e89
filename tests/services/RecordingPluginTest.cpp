// The recording plug-in: every call in order, scripted readiness, and the video report on command.

#include "game/services/RecordingPlugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bridge/Bridge.h"
#include "engine/bridge/MessageReceivers.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "tests/bridge/BridgeFixture.h"

namespace {

using eng::Bridge;
using eng::JavaObject;
using game::PluginCall;
using game::RecordingPlugin;
namespace nm = game::native_manager;

class RecordingPluginTest : public bridge_support::BridgeTest {
protected:
    RecordingPluginTest() : recorder(RecordingPlugin::Install(Bridge::Of(GetWorld()).Registry())) {
        eng::Object* receiver = GetWorld().CreateObject(nm::DEFAULT_RECEIVER);
        eng::MessageReceivers::Register(*receiver, nm::VIDEO_COMPLETE_MESSAGE,
                                        [this](const std::string& arg) { reports.push_back(arg); });
        plugin = Bridge::Of(GetWorld()).New(nm::CLASS_NAME);
    }

    std::shared_ptr<RecordingPlugin> recorder;
    JavaObject plugin;
    std::vector<std::string> reports;
};

TEST_F(RecordingPluginTest, RecordsEveryCallInOrderStaticOnesIncluded) {
    ASSERT_TRUE(plugin);
    // Creating the object in the fixture counts as one instance; the static call below needs none
    // and must not add one.
    EXPECT_EQ(recorder->InstanceCount(), 1);

    plugin.Call(nm::REPORT_EVENT, "CLEAR_LEVEL_7");
    plugin.Call(nm::SHOW_INTERSTITIAL_ADS);
    // Goes through the bridge by class name instead of through the object, and still has to land
    // in the same list, in its place between the other calls.
    Bridge::Of(GetWorld()).CallStaticBool(nm::CLASS_NAME, nm::CAN_SHOW_VIDEO_ADS);
    plugin.Call(nm::SHOW_RATE_POPUP);
    plugin.Call("ShowIntersititalAds");  // a misspelt name is recorded as it came, for tests to catch

    std::vector<PluginCall> expected = {
        {"ReportEvent", "CLEAR_LEVEL_7", {}}, {"ShowInterstitialAds", "", {}},
        {"CanShowVideoAds", "", {}},          {"ShowRatePopup", "", {}},
        {"ShowIntersititalAds", "", {}},
    };
    EXPECT_EQ(recorder->Calls(), expected);
    // The expected entry for this call was written with an empty list and still compared equal, so
    // the comparison does not cover the arguments. They are checked here on their own.
    EXPECT_EQ(recorder->Calls()[0].Args, std::vector<std::string>{"CLEAR_LEVEL_7"});
    EXPECT_EQ(recorder->CallCount(nm::SHOW_INTERSTITIAL_ADS), 1u);

    recorder->ClearCalls();
    EXPECT_TRUE(recorder->Calls().empty());
}

TEST_F(RecordingPluginTest, CanShowVideoAdsAnswersTheScriptedFlag) {
    EXPECT_TRUE(plugin.CallStaticBool(nm::CAN_SHOW_VIDEO_ADS)) << "ready unless told otherwise";
    // The flag goes down, up and down again, so an answer remembered from an earlier call would be
    // caught.
    for (bool ready : {false, true, false}) {
        recorder->SetVideoReady(ready);
        EXPECT_EQ(plugin.CallStaticBool(nm::CAN_SHOW_VIDEO_ADS), ready);
    }
    EXPECT_FALSE(plugin.CallStaticBool("SomethingElse"));
}

TEST_F(RecordingPluginTest, CompletesTheVideoInProgressOnCommand) {
    struct Case {
        bool Watched;
        const char* Report;
    };
    for (const Case c : {Case{true, "true"}, Case{false, "false"}}) {
        reports.clear();
        plugin.Call(nm::SHOW_VIDEO_ADS);
        EXPECT_TRUE(recorder->VideoInProgress());

        // The video is over as soon as this returns, while its report waits for the next frame.
        // Code that reacts to the report therefore never runs inside this call.
        EXPECT_TRUE(recorder->CompleteVideo(c.Watched));
        EXPECT_FALSE(recorder->VideoInProgress());
        EXPECT_TRUE(reports.empty()) << "the report arrives as a message, on the next frame";
        Frame();
        EXPECT_EQ(reports, std::vector<std::string>{c.Report});
    }
}

TEST_F(RecordingPluginTest, NoVideoInProgressMeansNoReport) {
    EXPECT_FALSE(recorder->CompleteVideo(true));

    plugin.Call(nm::SHOW_VIDEO_ADS);
    recorder->CompleteVideo(true);
    // The first completion ended the video, so the second returns false and queues nothing; after
    // the frame there is a single report.
    EXPECT_FALSE(recorder->CompleteVideo(true)) << "one report per video";
    Frame();
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(RecordingPluginTest, SendsAnyReportTextWhenTold) {
    // No video has to be in progress for this call, and the text is passed on untouched, capitals
    // and leading space included. That lets tests feed the game reports other than plain "true"
    // and "false". Both messages arrive in the order sent, within one frame.
    EXPECT_TRUE(recorder->SendVideoReport("TRUE"));
    EXPECT_TRUE(recorder->SendVideoReport(" true"));
    Frame();
    EXPECT_EQ(reports, (std::vector<std::string>{"TRUE", " true"}));
}

TEST(RecordingPluginAlone, ReportWithoutAnInstanceIsRefused) {
    // Made without `Install` and with no plug-in object created, so there is nothing to send the
    // report through. It returns false and leaves a log line instead of dropping the text
    // silently.
    auto recorder = std::make_shared<RecordingPlugin>();
    eng::LogCapture log;
    EXPECT_FALSE(recorder->SendVideoReport("true"));
    EXPECT_FALSE(log.Lines().empty());
}

}  // namespace
