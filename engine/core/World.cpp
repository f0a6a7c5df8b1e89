/*
 * Runs the world one frame at a time: Tick advances the clocks, drains the queued tasks and input,
 * then drives components, timers and systems before it removes objects and builds a requested
 * scene. Most object, timer and scene work is handed to the member parts; what is decided here is
 * the order between them. StartAndUpdate fills a component list that LateUpdate walks again, so
 * both must come before the removals.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/Camera.h"

namespace eng {
namespace {
World* g_current = nullptr;
}  // namespace

World* World::Current() {
    return g_current;
}
void World::SetCurrent(World* world) {
    g_current = world;
}

World::World(Application* app) : _app(app) {
    // Only the first world installs itself; a later one becomes current through SetCurrent.
    if (!g_current) g_current = this;
    // A going object leaves every system, and the pointer it held.
    _objects.SetForgetHook([this](Object& object) {
        for (WorldSystem* system : _systemOrder) system->OnObjectDestroyed(object);
        _pointer.Forget(object.Id());
    });
}

World::~World() {
    // Objects go first, while the systems the forget hook calls still exist.
    Clear();
    _systemOrder.clear();
    _systems.clear();
    if (g_current == this) g_current = nullptr;
}

void World::Clear() {
    _objects.Clear();
    _scheduler.Clear();
}

Object* World::CreateObject(const std::string& name, Object* parent) {
    return _objects.Create(name, parent);
}

Object* World::Instantiate(const Template& tmpl, Vec3 worldPosition, Quat rotation, Object* parent) {
    return _objects.Instantiate(tmpl, worldPosition, rotation, parent);
}

void World::Destroy(Object* object) {
    _objects.Destroy(object);
}

Object* World::Find(const std::string& name) const {
    return _objects.Find(name);
}

void World::ForEachObject(const std::function<void(Object&)>& fn) const {
    _objects.ForEachObject(fn);
}

void World::SendPause(bool paused) {
    _inBackground = paused;
    ForEachRunning([&](Component& c) { c.OnApplicationPause(paused); });
}

void World::Post(std::function<void()> fn) {
    std::lock_guard lock(_postMutex);
    _posted.push_back(std::move(fn));
}

Camera* World::MainCamera() const {
    Camera* first = nullptr;
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        // The first camera marked Main wins, else the first one found; null when there is none.
        if (camera->Main) return camera;
        if (!first) first = camera;
    }
    return first;
}

std::vector<Camera*> World::DrawingCameras() const {
    std::vector<Camera*> cameras;
    for (Camera* camera : FindObjectsOfType<Camera>())
        if (camera->IsActiveAndEnabled()) cameras.push_back(camera);
    // Stable, so cameras of equal Order keep the order they were found in: Orders 1, 0, 0 draw as
    // second, third, first.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Order < b->Order; });
    return cameras;
}

Camera* World::CameraAt(Vec2 screen) const {
    std::vector<Camera*> cameras = DrawingCameras();
    // Backwards, because the camera drawn last lies on top.
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it)
        if ((*it)->PixelRect().Contains(screen)) return *it;
    return MainCamera();
}

Camera* World::CameraShowing(const Object& object) const {
    std::vector<Camera*> cameras = DrawingCameras();
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it)
        if ((*it)->Shows(object)) return *it;
    return MainCamera();
}

template <class F>
void World::ForEachRunning(F&& fn) {
    std::vector<Component*> running;
    _objects.CollectRunning(running);
    // The list is a snapshot: a call may switch off a component further on, hence the check before
    // each one.
    for (Component* c : running)
        if (c->_running) fn(*c);
}

void World::Tick(double dt) {
    AdvanceTime(dt);
    RunPostedTasksAndPlatformEvents();
    // The UI takes a press first; what it leaves goes to the board object under the pointer.
    _pointer.DeliverQueued(_objects);
    _pointer.DeliverDrag(_objects);
    StartAndUpdate();
    _scheduler.Run(_time, _frameCount, _objects);
    RunSystems(FramePhase::Timers);  // tweens and sequences
    LateUpdate();
    RunSystems(FramePhase::Triggers);
    _objects.DestroyPending();
    if (_scenes.Requested()) PerformSceneLoad();
    RunSystems(FramePhase::AfterFrame);
}

void World::AdvanceTime(double dt) {
    ++_frameCount;
    _unscaledDeltaTime = static_cast<float>(dt);
    // With dt 0.02 and a time scale of 0.5, game time moves by 0.01 and unscaled time by 0.02.
    _deltaTime = static_cast<float>(dt * _timeScale);
    _unscaledTime += dt;
    _time += dt * _timeScale;
}

void World::RunPostedTasksAndPlatformEvents() {
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(_postMutex);
        // Swapped out so the tasks run without the lock: one that calls Post doesn't deadlock, and
        // its new task waits for the next frame.
        posted.swap(_posted);
    }
    for (auto& fn : posted) fn();
    auto pauses = std::exchange(_queuedPauses, {});
    for (bool paused : pauses) SendPause(paused);
    // A key counts as down for one frame only.
    _keysDown.clear();
    for (KeyCode key : std::exchange(_queuedKeys, {}))
        if (!_keyTaker || !_keyTaker(key)) _keysDown.insert(key);
}

void World::StartAndUpdate() {
    // Components switched on from here on start next frame. The list is reused from frame to frame;
    // components are only freed at the end of the frame, after its last use.
    _objects.CollectRunning(_frameComponents);
    for (Component* c : _frameComponents) {
        if (c->_running && !c->_started) {
            c->_started = true;
            c->Start();
        }
    }
    // A second pass, so every Start comes before the first Update. A component switched off before
    // its turn above and on again since is still unstarted, and waits for the next frame.
    for (Component* c : _frameComponents)
        if (c->_running && c->_started) c->Update();
}

void World::LateUpdate() {
    for (Component* c : _frameComponents)
        if (c->_running && c->_started) c->LateUpdate();
}

void World::RunSystems(FramePhase phase) {
    // By index: a phase may make a system.
    for (size_t i = 0; i < _systemOrder.size(); ++i) _systemOrder[i]->OnPhase(phase);
}

void World::PerformSceneLoad() {
    std::optional<SceneRegistry::Load> load = _scenes.TakeRequest();
    // An unregistered name leaves the present scene standing.
    if (!load) return;
    _objects.DestroySceneObjects();
    // Set before the build, so the builder already sees the new scene's name as active.
    _scenes.Loaded(load->Name);
    load->Build(*this);
}

void World::RunGui(Gui& gui) {
    gui.Clear();
    ForEachRunning([&](Component& c) { c.OnGUI(gui); });
}

}  // namespace eng
