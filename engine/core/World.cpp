#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
World* g_current = nullptr;
// Game time is a sum of double frame steps: a timer due at this time but for their rounding is due.
constexpr double DOUBLE_ROUNDING_SLACK = 1e-9;
}  // namespace

World* World::Current() {
    return g_current;
}
void World::SetCurrent(World* world) {
    g_current = world;
}

World::World(Application* app) : _app(app) {
    if (!g_current) g_current = this;
}

World::~World() {
    Clear();
    _systemOrder.clear();
    _systems.clear();
    if (g_current == this) g_current = nullptr;
}

void World::Clear() {
    while (!_roots.empty()) DestroyNow(_roots.back().get());
    _pendingDestroy.clear();
    _delayed.clear();
    _routines.clear();
}

Object* World::CreateObject(const std::string& name, Object* parent) {
    std::unique_ptr<Object> object(new Object(this, name));
    Object* raw = object.get();
    RegisterObject(raw);
    raw->_parent = parent;
    if (parent)
        parent->_children.push_back(std::move(object));
    else
        _roots.push_back(std::move(object));
    return raw;
}

Object* World::Instantiate(const Template& tmpl, Vec3 worldPosition, Quat rotation, Object* parent) {
    Object* object = CreateObject(tmpl.Name, nullptr);
    object->_activeSelf = false;
    if (tmpl.Build) tmpl.Build(*object);
    object->SetLocalPosition(worldPosition);
    object->SetLocalRotation(rotation);
    if (parent) object->SetParent(parent, true);
    object->SetActive(true);
    return object;
}

void World::Destroy(Object* object) {
    if (!object || object->_destroyPending) return;
    std::function<void(Object&)> mark = [&](Object& o) {
        o._destroyPending = true;
        for (auto& child : o._children) mark(*child);
    };
    mark(*object);
    _pendingDestroy.push_back(object->Id());
    // Removed while waking up (a later copy of a persistent controller removing itself): the tree goes
    // quiet at once, so it never takes a first frame, an update or an event before it is gone.
    for (const Object* waking : _awakening) {
        for (const Object* o = waking; o; o = o->_parent) {
            if (o != object) continue;
            std::function<void(Object&)> quiet = [&](Object& node) {
                for (auto& c : node._components) Disable(*c);
                for (auto& child : node._children) quiet(*child);
            };
            quiet(*object);
            return;
        }
    }
}

Object* World::FindById(uint64_t objectId) const {
    auto it = _alive.find(objectId);
    return it == _alive.end() ? nullptr : it->second;
}

void World::ForEachObject(const std::function<void(Object&)>& fn) const {
    std::vector<Object*> stack;
    for (size_t i = _roots.size(); i-- > 0;) stack.push_back(_roots[i].get());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        fn(*o);
        for (size_t i = o->_children.size(); i-- > 0;) stack.push_back(o->_children[i].get());
    }
}

void World::CollectRunning(std::vector<Component*>& out) const {
    out.clear();
    // The scratch stack is kept between calls so a frame does not allocate; nothing here calls out.
    std::vector<Object*>& stack = _collectStack;
    stack.clear();
    for (size_t i = _roots.size(); i-- > 0;) stack.push_back(_roots[i].get());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (!o->_activeSelf) continue;  // an inactive object hides its whole subtree
        for (auto& c : o->_components)
            if (c->_running) out.push_back(c.get());
        for (size_t i = o->_children.size(); i-- > 0;) stack.push_back(o->_children[i].get());
    }
}

Object* World::Find(const std::string& name) const {
    for (auto& root : _roots) {
        if (root->Name == name) return root.get();
        if (Object* found = root->FindChild(name)) return found;
    }
    return nullptr;
}

std::unique_ptr<Object> World::Detach(Object* object) {
    auto& list = object->_parent ? object->_parent->_children : _roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == object; });
    std::unique_ptr<Object> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void World::Awaken(Component& c) {
    c._awoken = true;
    _awakening.push_back(c._object);
    c.Awake();
    _awakening.pop_back();
}

void World::Enable(Component& c) {
    // An object on its way out is never switched on again.
    if (c._running || !c._enabled || c._destroyed || c._object->_destroyPending) return;
    if (!c._object->ActiveInHierarchy()) return;
    c._running = true;
    c.OnEnable();
}

void World::Disable(Component& c) {
    if (!c._running) return;
    c._running = false;
    c.OnDisable();
}

void World::ForgetObject(Object& object) {
    for (WorldSystem* system : _systemOrder) system->OnObjectDestroyed(object);
    _alive.erase(object.Id());
    if (_dragTarget == object.Id()) _dragTarget = 0;
    for (auto& child : object._children) ForgetObject(*child);
}

void World::DestroyNow(Object* object) {
    // Tell every component first, while the tree is still whole.
    std::function<void(Object&)> disable = [&](Object& o) {
        for (auto& c : o._components) Disable(*c);
        for (auto& child : o._children) disable(*child);
    };
    std::function<void(Object&)> destroy = [&](Object& o) {
        for (auto& c : o._components) {
            if (c->_destroyed) continue;
            c->_destroyed = true;
            if (c->_awoken) c->OnDestroy();
        }
        for (auto& child : o._children) destroy(*child);
    };
    disable(*object);
    destroy(*object);
    ForgetObject(*object);
    std::unique_ptr<Object> owned = Detach(object);
    owned.reset();
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    _scenes[name] = std::move(builder);
}

void World::LoadScene(const std::string& name) {
    _pendingScene = name;
}

void World::PerformSceneLoad() {
    std::string name = std::exchange(_pendingScene, {});
    auto it = _scenes.find(name);
    if (it == _scenes.end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    for (size_t i = _roots.size(); i-- > 0;) {
        if (i < _roots.size() && !_roots[i]->_persistent) DestroyNow(_roots[i].get());
    }
    _activeScene = name;
    ++_sceneLoads;
    SceneBuilder builder = it->second;
    builder(*this);
}

void World::QueuePointerDown(Vec2 screen) {
    _pointerEvents.push_back({PointerEvent::Down, screen});
}
void World::QueuePointerMove(Vec2 screen) {
    _pointerEvents.push_back({PointerEvent::Move, screen});
}
void World::QueuePointerUp(Vec2 screen) {
    _pointerEvents.push_back({PointerEvent::Up, screen});
}
void World::QueueKeyDown(KeyCode key) {
    _queuedKeys.push_back(key);
}
void World::QueuePause(bool paused) {
    _queuedPauses.push_back(paused);
}

void World::SendPause(bool paused) {
    _inBackground = paused;
    ForEachRunning([&](Component& c) { c.OnApplicationPause(paused); });
}

void World::Post(std::function<void()> fn) {
    std::lock_guard lock(_postMutex);
    _posted.push_back(std::move(fn));
}

Object* World::PointerTarget() const {
    return _dragTarget ? FindById(_dragTarget) : nullptr;
}

Camera* World::MainCamera() const {
    Camera* first = nullptr;
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        if (camera->Main) return camera;
        if (!first) first = camera;
    }
    return first;
}

void World::Invoke(Object* owner, double delay, std::function<void()> fn) {
    _delayed.push_back({owner ? owner->Id() : 0, _time + delay, std::move(fn)});
}

void World::StartRoutine(Object* owner, Routine routine) {
    if (routine.Done()) return;
    double wait = routine.Resume();
    if (routine.Done()) return;
    _routines.push_back(
        {owner ? owner->Id() : 0, _time + std::max(wait, 0.0), std::move(routine), wait <= 0, _frameCount});
}

template <class F>
void World::ForEachRunning(F&& fn) {
    std::vector<Component*> running;
    CollectRunning(running);
    for (Component* c : running)
        if (c->_running) fn(*c);
}

void World::RunTimers() {
    // Routines: each wait counts from the moment the previous one was due, so steps never drift. They
    // run from a list of their own, since a step may start further routines.
    std::vector<RunningRoutine> running;
    running.swap(_routines);
    auto ownerGone = [&](const RunningRoutine& r) { return r.Owner && !IsAlive(r.Owner); };
    for (RunningRoutine& r : running) {
        while (!ownerGone(r) && !r.Body.Done()) {
            if (r.NextFrame) {
                if (r.HeldFrame == _frameCount) break;
                r.NextFrame = false;
                r.At = _time;  // the waits after it count from the frame it resumed in
            }
            if (r.At > _time + DOUBLE_ROUNDING_SLACK) break;
            double wait = r.Body.Resume();
            if (wait > 0) {
                r.At += wait;
            } else {
                r.NextFrame = true;
                r.HeldFrame = _frameCount;
            }
        }
    }
    std::erase_if(running, [&](const RunningRoutine& r) { return r.Body.Done() || ownerGone(r); });
    // Those started during this pass already ran to their first wait; they follow the older ones.
    for (RunningRoutine& r : _routines) running.push_back(std::move(r));
    _routines.swap(running);

    std::vector<DelayedCall> due;
    for (auto it = _delayed.begin(); it != _delayed.end();) {
        if (it->Owner && !IsAlive(it->Owner)) {
            it = _delayed.erase(it);
        } else if (it->At <= _time + DOUBLE_ROUNDING_SLACK) {
            due.push_back(std::move(*it));
            it = _delayed.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& call : due)
        if (!call.Owner || IsAlive(call.Owner)) call.Fn();
}

void World::Tick(double dt) {
    ++_frameCount;
    _unscaledDeltaTime = static_cast<float>(dt);
    _deltaTime = static_cast<float>(dt * _timeScale);
    _unscaledTime += dt;
    _time += dt * _timeScale;

    // Platform events and main-thread tasks.
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(_postMutex);
        posted.swap(_posted);
    }
    for (auto& fn : posted) fn();
    auto pauses = std::exchange(_queuedPauses, {});
    for (bool paused : pauses) SendPause(paused);
    _keysDown.clear();
    for (KeyCode key : std::exchange(_queuedKeys, {})) _keysDown.insert(key);

    // Pointer press and release.
    auto sendTo = [&](uint64_t id, void (Component::*fn)()) {
        Object* target = FindById(id);
        if (!target) return;
        for (size_t i = 0; i < target->_components.size(); ++i) {
            Component& c = *target->_components[i];
            if (c._running && c.TakesPointer()) (c.*fn)();
        }
    };
    for (const PointerEvent& e : std::exchange(_pointerEvents, {})) {
        _pointer = e.Screen;
        switch (e.Type) {
            case PointerEvent::Down: {
                _pointerHeld = true;
                _pointerToUi = _interceptor && _interceptor->PointerDown(e.Screen);
                _dragTarget = 0;
                if (!_pointerToUi && _picker) {
                    if (Object* target = _picker(e.Screen)) {
                        _dragTarget = target->Id();
                        sendTo(_dragTarget, &Component::OnPointerDown);
                    }
                }
                break;
            }
            case PointerEvent::Move:
                if (_interceptor) _interceptor->PointerMove(e.Screen);
                break;
            case PointerEvent::Up:
                _pointerHeld = false;
                if (_pointerToUi) {
                    if (_interceptor) _interceptor->PointerUp(e.Screen);
                } else if (_dragTarget) {
                    sendTo(_dragTarget, &Component::OnPointerUp);
                }
                _dragTarget = 0;
                _pointerToUi = false;
                break;
        }
    }

    // Drags.
    if (_pointerHeld && !_pointerToUi && _dragTarget) sendTo(_dragTarget, &Component::OnPointerDrag);

    // First frames, then updates. Components switched on from here on start next frame. The list is
    // reused from frame to frame; components are only freed at the end of the frame, after its last use.
    CollectRunning(_frameComponents);
    const std::vector<Component*>& frame = _frameComponents;
    for (Component* c : frame) {
        if (c->_running && !c->_started) {
            c->_started = true;
            c->Start();
        }
    }
    for (Component* c : frame)
        if (c->_running && c->_started) c->Update();

    RunTimers();
    for (size_t i = 0; i < _systemOrder.size(); ++i) _systemOrder[i]->OnPhase(FramePhase::Timers);

    for (Component* c : frame)
        if (c->_running && c->_started) c->LateUpdate();

    for (size_t i = 0; i < _systemOrder.size(); ++i) _systemOrder[i]->OnPhase(FramePhase::Triggers);

    // Destructions, then a pending scene load.
    auto pending = std::exchange(_pendingDestroy, {});
    for (uint64_t id : pending)
        if (Object* object = FindById(id)) DestroyNow(object);
    if (!_pendingScene.empty()) PerformSceneLoad();

    for (size_t i = 0; i < _systemOrder.size(); ++i) _systemOrder[i]->OnPhase(FramePhase::AfterFrame);
}

void World::RunGui(Gui& gui) {
    gui.Clear();
    ForEachRunning([&](Component& c) { c.OnGUI(gui); });
}

}  // namespace eng
