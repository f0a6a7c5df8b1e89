// Plug-in messages: queued from any thread, delivered on the main thread, and only to registered handlers.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/bridge/Bridge.h"
#include "engine/bridge/MessageReceivers.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "tests/bridge/BridgeFixture.h"

namespace {

using eng::Bridge;
using eng::LogCapture;
using eng::MessageReceivers;
using eng::Object;

// Sends messages addressed by object name and method name, and checks who hears them. Send queues
// a message through the PluginContext, and a later frame passes it to the handlers that Listen
// registered, each of which appends a Delivery with its own label, the argument and the thread it
// ran on. A message that finds no handler leaves a log line with the word "dropped" instead. The
// fixture starts with one listening object, NativeController.
struct Delivery {
    std::string Who;
    std::string Arg;
    std::thread::id Thread;
};

class MessageTest : public bridge_support::BridgeTest {
protected:
    MessageTest()
        : context(Bridge::Of(GetWorld()).Context()),
          bridgeObject(GetWorld().CreateObject("NativeController")) {
        Listen(*bridgeObject, "OnVideoCompleteNative", "bridge");
    }

    void Listen(Object& object, const std::string& method, const std::string& who) {
        // The label is copied because the handler outlives this call. The fixture is captured by
        // pointer and must exist for as long as messages can be delivered.
        MessageReceivers::Register(object, method, [this, who](const std::string& arg) {
            deliveries.push_back({who, arg, std::this_thread::get_id()});
        });
    }
    // Any thread: the context was taken on the main thread, where the bridge lives.
    void Send(const std::string& object, const std::string& method, const std::string& arg) {
        context->SendMessage(object, method, arg);
    }

    // Shared ownership lets a test go on sending through the context after the world has been
    // destroyed.
    std::shared_ptr<eng::PluginContext> context;
    // Made by the world and not owned here, so it must not be used after DestroyWorld.
    Object* bridgeObject;
    std::vector<Delivery> deliveries;
};

TEST_F(MessageTest, MessageReachesTheRegisteredHandlerAtTheNextFrame) {
    Send("NativeController", "OnVideoCompleteNative", "true");
    EXPECT_TRUE(deliveries.empty()) << "queued, not run inside the send";

    Frame();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].Who, "bridge");
    EXPECT_EQ(deliveries[0].Arg, "true");

    Frame();
    EXPECT_EQ(deliveries.size(), 1u) << "delivered once";
}

TEST_F(MessageTest, NothingButARegisteredObjectAndMethodIsReachable) {
    Object* other = GetWorld().CreateObject("Other");
    Listen(*other, "OnSomethingElse", "other");
    GetWorld().CreateObject("Plain");  // an object without handlers

    struct Case {
        const char* Object;
        const char* Method;
    };
    const Case unreachable[] = {
        {"Nobody", "OnVideoCompleteNative"},            // no such object
        {"NativeController", "Destroy"},                // a method the object did not register
        {"NativeController", "onvideocompletenative"},  // names match exactly
        {"Other", "OnVideoCompleteNative"},             // another object's method
        {"Plain", "OnVideoCompleteNative"},             // an object that registered nothing
        {"", "OnVideoCompleteNative"},
    };
    // Each case has its own capture, so the log line must come from that very message. The
    // deliveries are not cleared, so one stray delivery also fails the cases after it.
    for (const Case& c : unreachable) {
        LogCapture log;
        Send(c.Object, c.Method, "true");
        Frame();
        EXPECT_TRUE(deliveries.empty()) << c.Object << "." << c.Method;
        EXPECT_TRUE(log.Contains("dropped")) << c.Object << "." << c.Method;
    }
}

TEST_F(MessageTest, MessageFromAnotherThreadRunsOnTheMainThread) {
    std::thread plugin([this] { Send("NativeController", "OnVideoCompleteNative", "from worker"); });
    // Once the thread is joined the message is surely queued, so the delivery below does not
    // depend on timing.
    plugin.join();
    EXPECT_TRUE(deliveries.empty());

    Frame();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].Arg, "from worker");
    EXPECT_EQ(deliveries[0].Thread, std::this_thread::get_id());
}

TEST_F(MessageTest, MessagesFromManyThreadsAllArriveOnce) {
    std::vector<std::thread> senders;
    for (int i = 0; i < 8; ++i)
        senders.emplace_back([this, i] {
            // The numbers of two senders cannot meet: sender 0 uses 0 to 49, sender 1 uses 100 to
            // 149, and sender 7 uses 700 to 749.
            for (int j = 0; j < 50; ++j)
                Send("NativeController", "OnVideoCompleteNative", std::to_string(i * 100 + j));
        });
    for (auto& s : senders) s.join();

    Frame();
    // Eight senders with 50 messages each make 400. With this count exact and no number seen
    // twice, none can be missing.
    ASSERT_EQ(deliveries.size(), 400u);
    // The highest number sent is 7 * 100 + 49 = 749, so 800 flags leave room for each of them.
    std::vector<bool> seen(800, false);
    for (auto& d : deliveries) {
        int n = std::stoi(d.Arg);
        EXPECT_FALSE(seen[n]) << n;
        seen[n] = true;
        EXPECT_EQ(d.Thread, std::this_thread::get_id());
    }
}

TEST_F(MessageTest, EveryHandlerOfTheMethodRunsInRegistrationOrder) {
    // The fixture has already registered "bridge" for this method, so this handler is the second
    // in line.
    Listen(*bridgeObject, "OnVideoCompleteNative", "second");
    Send("NativeController", "OnVideoCompleteNative", "true");
    Frame();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].Who, "bridge");
    EXPECT_EQ(deliveries[1].Who, "second");
}

TEST_F(MessageTest, SameNamedObjectWithoutTheHandlerDoesNotHideTheOneWithIt) {
    Object* first = GetWorld().CreateObject("Twin");
    // This twin does have a handler, but not for OnPing, so the search by name has to go on to the
    // next object called Twin.
    Listen(*first, "OnOther", "first twin");
    Object* second = GetWorld().CreateObject("Twin");
    Listen(*second, "OnPing", "second twin");

    Send("Twin", "OnPing", "x");
    Frame();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].Who, "second twin");
}

TEST_F(MessageTest, UnregisteredAndDestroyedReceiversGetNothing) {
    Object* inactive = GetWorld().CreateObject("Sleeper");
    inactive->SetActive(false);
    Listen(*inactive, "OnPing", "sleeper");
    Object* leaving = GetWorld().CreateObject("Leaving");
    Listen(*leaving, "OnPing", "leaving");

    // An inactive object still hears its messages: the handler is its own choice, not its activity.
    Send("Sleeper", "OnPing", "a");
    Frame();
    ASSERT_EQ(deliveries.size(), 1u);

    LogCapture log;
    // Three receivers fall silent in three ways: NativeController loses its handler, Sleeper is
    // destroyed a frame before the send, and Leaving is destroyed just before it with no frame
    // between.
    MessageReceivers::Unregister(*bridgeObject, "OnVideoCompleteNative");
    GetWorld().Destroy(inactive);
    Frame();
    // Destroyed this frame: it is on its way out and hears nothing any more.
    GetWorld().Destroy(leaving);
    Send("Sleeper", "OnPing", "b");
    Send("Leaving", "OnPing", "c");
    Send("NativeController", "OnVideoCompleteNative", "d");
    Frame();
    // The one delivery is still message "a" from above; "b", "c" and "d" each account for one
    // dropped line.
    EXPECT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(log.Count("dropped"), 3u);
}

TEST_F(MessageTest, HandlerMayDestroyItsObjectAndRegisterOthersWhileRunning) {
    Object* target = GetWorld().CreateObject("Target");
    // This handler adds to the handler list and destroys its own object while the message is still
    // being delivered. The two handlers registered before the send both run all the same, so the
    // delivery must not depend on the list or the object staying as they were.
    MessageReceivers::Register(*target, "OnPing", [&](const std::string& arg) {
        deliveries.push_back({"first", arg, {}});
        Listen(*target, "OnPing", "late");  // runs from the next message on
        GetWorld().Destroy(target);
    });
    Listen(*target, "OnPing", "second");

    Send("Target", "OnPing", "x");
    Frame();
    // Two and not three: "late" was added during the delivery and does not hear the message that
    // was running.
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[1].Who, "second");
}

TEST_F(MessageTest, MessageAfterTheWorldIsGoneIsDroppedWithALogLine) {
    DestroyWorld();

    // Starts after the world is gone, so lines written while it was torn down are not counted.
    LogCapture log;
    context->SendMessage("NativeController", "OnVideoCompleteNative", "true");
    EXPECT_TRUE(log.Contains("dropped"));
    // The context outlives its world and then gives null here, so a holder has to check App before
    // using it.
    EXPECT_EQ(context->App(), nullptr);
}

}  // namespace
