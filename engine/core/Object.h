#pragma once
// A scene object: name, tag, layer, own active flag, parent and children, transform, components.

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class World;

class Object {
public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string Name;
    std::string Tag;
    int Layer = 0;

    uint64_t Id() const { return _id; }
    World& GetWorld() const { return *_world; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    bool Persistent() const;
    // Survives scene loads (applies to the root of this object's tree).
    void MarkPersistent();

    Object* Parent() const { return _parent; }
    size_t ChildCount() const { return _children.size(); }
    Object* Child(size_t index) const { return _children[index].get(); }
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Object* parent, bool worldPositionStays = true);
    // Depth-first search of the subtree (not including this object) by name.
    Object* FindChild(const std::string& name) const;
    // A child object made here, inactive-or-active as its parent's tree is.
    Object* CreateChild(const std::string& name);

    // Transform.
    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalPosition(Vec3 p) {
        _localPosition = p;
        ++s_transformVersion;
    }
    void SetLocalRotation(Quat q) {
        _localRotation = q;
        ++s_transformVersion;
    }
    void SetLocalScale(Vec3 s) {
        _localScale = s;
        ++s_transformVersion;
    }
    // Bumped by every transform change anywhere, so caches of world bounds know when to refresh.
    static uint64_t TransformVersion() { return s_transformVersion; }
    Mat4 LocalMatrix() const;
    Mat4 WorldMatrix() const;
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Components.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) out.push_back(t);
        return out;
    }
    // This object first, then its subtree depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || ActiveInHierarchy())
            if (T* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (includeInactive || ActiveInHierarchy())
            for (T* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : _children) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    // This object, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    size_t ComponentCount() const { return _components.size(); }
    Component* ComponentAt(size_t i) const { return _components[i].get(); }

    bool IsDestroyed() const { return _destroyPending; }

private:
    friend class World;
    friend class ObjectTree;
    Object(World* world, std::string name);

    void Attach(std::unique_ptr<Component> component);
    void PropagateActivation(bool becameActive);

    static inline uint64_t s_transformVersion = 0;
    World* _world;
    uint64_t _id;
    bool _activeSelf = true;
    bool _persistent = false;
    bool _destroyPending = false;
    Object* _parent = nullptr;
    std::vector<std::unique_ptr<Object>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Vec3 _localPosition{0.0f};
    Quat _localRotation = IdentityRotation();
    Vec3 _localScale{1.0f};
};

}  // namespace eng
