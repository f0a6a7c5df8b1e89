#pragma once
// Test helpers: a component that writes every callback it gets into a shared journal, and a fixture
// that owns a world on the headless platform.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace engine_support {

using Lines = std::vector<std::string>;

struct Journal {
    Lines Entries;
    void Add(std::string entry) { Entries.push_back(std::move(entry)); }
    // What was written since the last call.
    Lines Take() { return std::exchange(Entries, {}); }
};

class Probe : public eng::Component {
public:
    Probe(Journal& journal, std::string label) : _journal(&journal), _label(std::move(label)) {}

    // A scene-set field, so tests can see what Awake already knows.
    int Value = 0;
    bool RecordValue = false;
    bool RecordFrames = false;
    std::function<void()> AwakeHook, EnableHook, StartHook, UpdateHook, LateUpdateHook, DestroyHook;

    void Awake() override {
        Write(RecordValue ? "Awake(" + std::to_string(Value) + ")" : "Awake");
        Run(AwakeHook);
    }
    void OnEnable() override {
        Write("OnEnable");
        Run(EnableHook);
    }
    void Start() override {
        Write("Start");
        Run(StartHook);
    }
    void Update() override {
        if (RecordFrames) Write("Update");
        Run(UpdateHook);
    }
    void LateUpdate() override {
        if (RecordFrames) Write("LateUpdate");
        Run(LateUpdateHook);
    }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override {
        Write("OnDestroy");
        Run(DestroyHook);
    }

private:
    void Write(const std::string& what) { _journal->Add(_label + "." + what); }
    static void Run(const std::function<void()>& hook) {
        if (hook) hook();
    }
    Journal* _journal;
    std::string _label;
};

class WorldTest : public ::testing::Test {
protected:
    static constexpr double FRAME = eng::HeadlessPlatform::FRAME_SECONDS;

    WorldTest() { eng::World::SetCurrent(&_world); }
    ~WorldTest() override { eng::World::SetCurrent(nullptr); }

    void Frames(int n = 1) { _platform.Step(_world, n); }
    Probe* AddProbe(eng::Object& object, const std::string& label) {
        return object.AddComponent<Probe>(_journal, label);
    }

    // The journal outlives the world, whose tear-down still writes OnDestroy lines.
    Journal _journal;
    eng::HeadlessPlatform _platform;
    eng::World _world{&_platform};
};

}  // namespace engine_support
