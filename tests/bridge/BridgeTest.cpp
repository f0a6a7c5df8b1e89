// The bridge: objects of registered classes, instance and static calls by name, unknown names.

#include "engine/bridge/Bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/bridge/BridgeFixture.h"

namespace {

using eng::Bridge;
using eng::JavaObject;
using eng::LogCapture;
using eng::PluginClass;
using eng::PluginContext;
using eng::PluginObject;

// Calls plug-in classes by name through the bridge and checks what arrives on the other side. The
// fixture registers one ProbeClass, and New on the bridge yields a handle whose calls end in a
// Probe, which appends what it receives to the Calls list of the class that made it. Tests compare
// that list, the Made counter and the Ready answer with what went in through the handle. The
// fixture keeps its own pointer to the class, so these records can be read without going through
// the bridge.
struct Received {
    int Instance;
    std::string Method;
    std::vector<std::string> Args;
    bool operator==(const Received&) const = default;
};

// A class whose objects know a few methods and write down what reaches them.
class ProbeClass : public PluginClass {
public:
    std::vector<Received> Calls;
    int Made = 0;
    bool Ready = true;

    // The increment comes first, so objects are numbered from 1 and Made equals the number of the
    // newest one.
    std::shared_ptr<PluginObject> New(std::shared_ptr<PluginContext>) override {
        return std::make_shared<Probe>(*this, ++Made);
    }
    // nullopt marks a method this class does not know, which is distinct from a known method that
    // answers false.
    std::optional<bool> CallStaticBool(const std::string& method) override {
        if (method == "IsReady") return Ready;
        return std::nullopt;
    }

private:
    class Probe : public PluginObject {
    public:
        Probe(ProbeClass& owner, int instance) : _owner(owner), _instance(instance) {}
        // An unknown name returns before anything is recorded, so a refused call leaves no entry
        // in Calls.
        bool Call(const std::string& method, const std::vector<std::string>& args) override {
            if (method != "Greet" && method != "Nothing") return false;
            _owner.Calls.push_back({_instance, method, args});
            return true;
        }

    private:
        // A plain reference keeps nothing alive: a Probe may be called only while its ProbeClass
        // exists, so whoever holds the object must hold the class too.
        ProbeClass& _owner;
        int _instance;
    };
};

// Accepts every method name and records nothing, for a test that needs only an object that can be
// made and called.
class Silent : public PluginObject {
public:
    bool Call(const std::string&, const std::vector<std::string>&) override { return true; }
};

class BridgeCallTest : public bridge_support::BridgeTest {
protected:
    // gtest builds a new fixture for each test, so instance numbers start again at 1 and Calls
    // starts empty.
    BridgeCallTest() : probe(std::make_shared<ProbeClass>()) {
        Bridge::Of(GetWorld()).Registry().Register("com.example.Probe", probe);
    }
    Bridge& TheBridge() { return Bridge::Of(GetWorld()); }
    std::shared_ptr<ProbeClass> probe;
};

TEST_F(BridgeCallTest, InstanceCallsReachTheRegisteredClassWithTheirArguments) {
    JavaObject object = TheBridge().New("com.example.Probe");
    ASSERT_TRUE(object);
    EXPECT_EQ(object.ClassName(), "com.example.Probe");

    std::string owned = "second";
    // A literal and a std::string can be mixed in one call; both arrive as strings in Args, in the
    // order given.
    EXPECT_TRUE(object.Call("Greet", "first", owned));
    EXPECT_TRUE(object.Call("Nothing"));
    // CallWith takes the arguments as one list. An empty string still counts as an argument and
    // keeps its place.
    EXPECT_TRUE(object.CallWith("Greet", {"", "with space", "ü"}));

    std::vector<Received> expected = {
        {1, "Greet", {"first", "second"}},
        {1, "Nothing", {}},
        {1, "Greet", {"", "with space", "ü"}},
    };
    EXPECT_EQ(probe->Calls, expected);
}

TEST_F(BridgeCallTest, EachNewRunsTheConstructorOnceAndCopiesShareTheObject) {
    JavaObject first = TheBridge().New("com.example.Probe");
    // Copying a handle makes no new object, so first and copy both speak to instance 1 and second
    // to instance 2.
    JavaObject copy = first;
    JavaObject second = TheBridge().New("com.example.Probe");
    EXPECT_EQ(probe->Made, 2);

    copy.Call("Nothing");
    second.Call("Nothing");
    // Stops the test if a call was lost, because the next lines index into Calls.
    ASSERT_EQ(probe->Calls.size(), 2u);
    EXPECT_EQ(probe->Calls[0].Instance, 1);
    EXPECT_EQ(probe->Calls[1].Instance, 2);
}

TEST_F(BridgeCallTest, StaticBoolCallsAnswerFromTheClass) {
    // An unknown method gives false as well, so it is the pass with true that shows the class was
    // really asked.
    for (bool ready : {true, false}) {
        probe->Ready = ready;
        EXPECT_EQ(TheBridge().CallStaticBool("com.example.Probe", "IsReady"), ready);
        EXPECT_EQ(TheBridge().New("com.example.Probe").CallStaticBool("IsReady"), ready);
    }
}

TEST_F(BridgeCallTest, UnknownMethodsReturnFalseAndAreLogged) {
    JavaObject object = TheBridge().New("com.example.Probe");
    LogCapture log;

    EXPECT_FALSE(object.Call("Missing", "x"));
    EXPECT_FALSE(TheBridge().CallStaticBool("com.example.Probe", "Missing"));
    // Uses another name than the calls above, so its log line can be told from theirs.
    EXPECT_FALSE(object.CallStaticBool("AlsoMissing"));

    EXPECT_TRUE(probe->Calls.empty());
    EXPECT_TRUE(log.Contains("'Missing'"));
    EXPECT_TRUE(log.Contains("'AlsoMissing'"));
}

TEST_F(BridgeCallTest, UnknownClassGivesAnEmptyHandleThatDoesNothing) {
    // Capturing starts before New, because New itself writes the error counted below.
    LogCapture log;
    JavaObject object = TheBridge().New("com.example.Nowhere");

    EXPECT_FALSE(object);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, eng::LogLevel::Error);
    EXPECT_TRUE(log.Contains("com.example.Nowhere"));

    // Removes the error from New, so the check for silence sees only what the two calls on the
    // handle write.
    log.Clear();
    EXPECT_FALSE(object.Call("Greet", "x"));
    EXPECT_FALSE(object.CallStaticBool("IsReady"));
    EXPECT_TRUE(log.Lines().empty()) << "calls on an empty handle stay silent";

    // Asked by class name on the bridge, the same miss is logged again, unlike a call on the empty
    // handle.
    EXPECT_FALSE(TheBridge().CallStaticBool("com.example.Nowhere", "IsReady"));
    EXPECT_TRUE(log.Contains("com.example.Nowhere"));
    EXPECT_TRUE(probe->Calls.empty());
}

TEST_F(BridgeCallTest, ObjectsOutliveTheirClassesRegistration) {
    JavaObject object = TheBridge().New("com.example.Probe");
    // Both the registry entry and the fixture's pointer are given up here. The calls below still
    // work, so the handle has to keep the class alive, since a Probe only refers to it.
    TheBridge().Registry().Unregister("com.example.Probe");
    probe.reset();

    EXPECT_FALSE(TheBridge().New("com.example.Probe"));
    EXPECT_TRUE(object.Call("Greet", "still here"));
    EXPECT_TRUE(object.CallStaticBool("IsReady"));
}

TEST_F(BridgeCallTest, AFactoryRegistrationMakesAClassWithoutStaticMethods) {
    int made = 0;
    // A function can be registered in place of a PluginClass. It captures made by reference, so it
    // must not run after this test body has ended.
    TheBridge().Registry().Register("com.example.Plain",
                                    [&made](std::shared_ptr<PluginContext>) -> std::shared_ptr<PluginObject> {
                                        ++made;
                                        return std::make_shared<Silent>();
                                    });
    JavaObject object = TheBridge().New("com.example.Plain");
    ASSERT_TRUE(object);
    EXPECT_TRUE(object.Call("Anything"));
    EXPECT_EQ(made, 1);
    // ProbeClass answers IsReady, but a class made from a factory has no static methods to ask.
    EXPECT_FALSE(TheBridge().CallStaticBool("com.example.Plain", "IsReady"));
}

}  // namespace
