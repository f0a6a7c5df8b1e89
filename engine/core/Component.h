#pragma once
// Base of every behaviour attached to an object; the world drives it through the callbacks below.

#include <string>

#include "engine/core/Math.h"

namespace eng {

class Object;
class World;
class Gui;
class BoxBody;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& GetObject() const { return *_object; }
    World& GetWorld() const;

    // A component's own switch; it runs only while it and its object's whole line of parents are on.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Lifecycle, in order: Awake (once, on first activation), OnEnable, Start (once, before the first
    // Update), Update, LateUpdate, OnDisable, OnDestroy.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Pointer: press on this object's body, drag every frame while that pointer stays down, release
    // when it comes up (wherever it is).
    virtual bool TakesPointer() const { return false; }
    virtual void OnPointerDown() {}
    virtual void OnPointerDrag() {}
    virtual void OnPointerUp() {}

    virtual void OnTriggerEnter(BoxBody& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnGUI(Gui& /*gui*/) {}

private:
    friend class Object;
    friend class World;
    friend class ObjectTree;
    friend class PointerRouter;
    Object* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _running = false;  // OnEnable has run and OnDisable has not
    bool _destroyed = false;
};

}  // namespace eng
