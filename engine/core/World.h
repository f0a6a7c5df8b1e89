#pragma once
// The world: every loaded object, the frame loop in its fixed order, time, input, scenes, timers.
// The objects, the pointer, the timers and the scenes are parts of their own; the world puts them
// together in the frame's order and keeps the API the game calls.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Gui.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTree.h"
#include "engine/core/PointerRouter.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/Scheduler.h"

namespace eng {

class Camera;

enum class KeyCode { Escape, F12, Space, Return };

// Where the systems of other engine layers (tweens, physics, UI) hook into the frame.
enum class FramePhase { Timers, Triggers, AfterFrame };

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnPhase(FramePhase phase) = 0;
    // An object is about to be destroyed; drop whatever is bound to it.
    virtual void OnObjectDestroyed(Object& /*object*/) {}
};

class World {
public:
    using SceneBuilder = SceneRegistry::Builder;

    explicit World(Application* app = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game's static accessors use (one per process, or per test).
    static World* Current();
    static void SetCurrent(World* world);

    Application* App() const { return _app; }
    void SetApp(Application* app) { _app = app; }

    // Objects.
    Object* CreateObject(const std::string& name, Object* parent = nullptr);
    // A new tree built by the template, placed at a world position under a parent, then activated.
    Object* Instantiate(const Template& tmpl, Vec3 worldPosition, Quat rotation, Object* parent);
    // Removal at the end of the frame; an object removed during its own Awake (or a parent's) is
    // switched off at once and gets no first frame, update or event before it goes.
    void Destroy(Object* object);
    bool IsAlive(uint64_t objectId) const { return _objects.IsAlive(objectId); }
    Object* FindById(uint64_t objectId) const { return _objects.FindById(objectId); }
    size_t RootCount() const { return _objects.RootCount(); }
    Object* Root(size_t i) const { return _objects.Root(i); }
    // First object with this name among all loaded objects, active or not (depth-first).
    Object* Find(const std::string& name) const;
    void ForEachObject(const std::function<void(Object&)>& fn) const;

    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (size_t i = 0; i < _objects.RootCount(); ++i)
            _objects.Root(i)->GetComponentsInChildren<T>(out, false);
        return out;
    }
    template <class T>
    T* FindObjectOfType() const {
        for (size_t i = 0; i < _objects.RootCount(); ++i)
            if (T* t = _objects.Root(i)->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }

    // Scenes: builders registered by name; a load happens at the end of the frame.
    void RegisterScene(const std::string& name, SceneBuilder builder) {
        _scenes.Register(name, std::move(builder));
    }
    bool HasScene(const std::string& name) const { return _scenes.Has(name); }
    void LoadScene(const std::string& name) { _scenes.Request(name); }
    const std::string& ActiveSceneName() const { return _scenes.ActiveName(); }
    int SceneLoadCount() const { return _scenes.LoadCount(); }

    // One frame of dt seconds, in the order: queued platform events and main-thread tasks, pointer
    // press/release, drags, Start and Update, timers (routines, delayed calls, tweens), LateUpdate,
    // trigger contacts, destructions and a pending scene load.
    void Tick(double dt);
    void RunGui(Gui& gui);

    // Time.
    double Time() const { return _time; }
    double UnscaledTime() const { return _unscaledTime; }
    float DeltaTime() const { return _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    double TimeScale() const { return _timeScale; }
    void SetTimeScale(double scale) { _timeScale = scale; }
    uint64_t FrameCount() const { return _frameCount; }
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Screen in pixels.
    Vec2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(Vec2 size) { _screenSize = size; }
    // Strips along the screen's edges that controls keep clear of (a notch, a home indicator), in
    // pixels; zero on a desktop window.
    EdgeInsets SafeArea() const { return _safeArea; }
    void SetSafeArea(EdgeInsets insets) { _safeArea = insets; }

    // Input, queued by the platform and delivered at the start of the next frame.
    void QueuePointerDown(Vec2 screen) { _pointer.QueueDown(screen); }
    void QueuePointerMove(Vec2 screen) { _pointer.QueueMove(screen); }
    void QueuePointerUp(Vec2 screen) { _pointer.QueueUp(screen); }
    void QueueKeyDown(KeyCode key) { _queuedKeys.push_back(key); }
    // Offered each key before the frame sees it; returning true takes it (a dialog takes the back key,
    // as a phone's alert does). One at a time; null to remove.
    void SetKeyTaker(std::function<bool(KeyCode)> taker) { _keyTaker = std::move(taker); }
    void QueuePause(bool paused) { _queuedPauses.push_back(paused); }
    // Tells every running component now that the application goes to (true) or comes back from
    // (false) the background: the path of every queued pause, and of the last one a quit sends.
    void SendPause(bool paused);
    // Whether the last pause sent was a trip to the background.
    bool InBackground() const { return _inBackground; }
    // Thread-safe: runs fn on the main thread at the start of the next frame.
    void Post(std::function<void()> fn);
    bool GetKeyDown(KeyCode key) const { return _keysDown.count(key) != 0; }
    Vec2 PointerPosition() const { return _pointer.Position(); }
    bool PointerHeld() const { return _pointer.Held(); }
    void SetPointerInterceptor(PointerInterceptor* interceptor) { _pointer.SetInterceptor(interceptor); }
    PointerInterceptor* GetPointerInterceptor() const { return _pointer.Interceptor(); }
    // Finds the board object under a screen point (set by the physics layer).
    void SetPicker(std::function<Object*(Vec2)> picker) { _pointer.SetPicker(std::move(picker)); }
    Object* PointerTarget() const { return _pointer.Target(_objects); }

    Camera* MainCamera() const;
    // The cameras that draw, in drawing order (their Order, then creation).
    std::vector<Camera*> DrawingCameras() const;
    // The camera on top at a screen point: the one a press there looks through.
    Camera* CameraAt(Vec2 screen) const;
    // The camera on top that draws this object (the main camera when none does).
    Camera* CameraShowing(const Object& object) const;

    // Timers bound to an owner object: they die with it.
    void Invoke(Object* owner, double delay, std::function<void()> fn) {
        _scheduler.Invoke(owner ? owner->Id() : 0, _time + delay, std::move(fn));
    }
    void StartRoutine(Object* owner, Routine routine) {
        _scheduler.StartRoutine(owner ? owner->Id() : 0, std::move(routine), _time, _frameCount);
    }
    size_t PendingTimerCount() const { return _scheduler.PendingCount(); }

    // Systems of other layers, created on first use.
    template <class T>
    T& System() {
        auto key = std::type_index(typeid(T));
        auto it = _systems.find(key);
        if (it == _systems.end()) {
            auto system = std::make_unique<T>(*this);
            T& ref = *system;
            _systems.emplace(key, std::move(system));
            _systemOrder.push_back(&ref);
            return ref;
        }
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T* FindSystem() const {
        auto it = _systems.find(std::type_index(typeid(T)));
        return it == _systems.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Destroys every object now (for tear-down).
    void Clear();

private:
    friend class Object;
    friend class Component;

    // The lifecycle steps objects and components ask for, done by the object tree.
    void Awaken(Component& c) { _objects.Awaken(c); }
    void Enable(Component& c) { _objects.Enable(c); }
    void Disable(Component& c) { _objects.Disable(c); }
    std::unique_ptr<Object> Detach(Object* object) { return _objects.Detach(object); }

    // The phases of a frame, in Tick's order.
    void AdvanceTime(double dt);
    void RunPostedTasksAndPlatformEvents();
    void StartAndUpdate();
    void LateUpdate();
    void RunSystems(FramePhase phase);
    void PerformSceneLoad();

    template <class F>
    void ForEachRunning(F&& fn);

    Application* _app;
    ObjectTree _objects{*this};
    PointerRouter _pointer;
    Scheduler _scheduler;
    SceneRegistry _scenes;
    // The components running at the frame's start, reused from frame to frame.
    std::vector<Component*> _frameComponents;

    double _time = 0, _unscaledTime = 0, _timeScale = 1;
    float _deltaTime = 0, _unscaledDeltaTime = 0;
    uint64_t _frameCount = 0;
    int _targetFrameRate = -1;
    Vec2 _screenSize{540, 960};
    EdgeInsets _safeArea;

    std::mutex _postMutex;
    std::vector<std::function<void()>> _posted;
    std::vector<KeyCode> _queuedKeys;
    std::function<bool(KeyCode)> _keyTaker;
    std::vector<bool> _queuedPauses;
    bool _inBackground = false;
    std::set<KeyCode> _keysDown;

    std::map<std::type_index, std::unique_ptr<WorldSystem>> _systems;
    std::vector<WorldSystem*> _systemOrder;
};

}  // namespace eng
