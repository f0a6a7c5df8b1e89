/*
 * Keeps an object's place in the tree, its active state and its transform. Whether it is active in
 * the hierarchy and where it is in the world are not stored but worked out by walking up the
 * parents, so a change high up shows below at once. SetActive and SetParent compare the active
 * state before and after, and on a difference PropagateActivation passes the news to components
 * through the world, then to children.
 */
#include "engine/core/Object.h"

#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {
namespace {
// Ids are unique for the whole process, so a stale id from an earlier world never matches.
std::atomic<uint64_t> g_nextObjectId{1};
}  // namespace

Object::Object(World* world, std::string name)
    : Name(std::move(name)), _world(world), _id(g_nextObjectId++) {}

Object::~Object() = default;

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o; o = o->_parent)
        if (!o->_activeSelf) return false;
    return true;
}

void Object::SetActive(bool active) {
    if (active == _activeSelf) return;
    // Under an inactive parent both readings are false, so only the flag changes and no callback
    // runs.
    bool was = ActiveInHierarchy();
    _activeSelf = active;
    bool now = ActiveInHierarchy();
    if (was != now) PropagateActivation(now);
}

void Object::PropagateActivation(bool becameActive) {
    if (becameActive) {
        // Indexed, with the size read again each turn, because Awake or OnEnable may add
        // components and move the vector's storage.
        for (size_t i = 0; i < _components.size(); ++i) {
            Component& c = *_components[i];
            if (c._destroyed) continue;
            if (!c._awoken) _world->Awaken(c);
            if (!ActiveInHierarchy() || _destroyPending) return;  // a callback switched us off or removed us
            _world->Enable(c);
        }
        for (size_t i = 0; i < _children.size(); ++i)
            if (_children[i]->_activeSelf && ActiveInHierarchy() && !_destroyPending)
                _children[i]->PropagateActivation(true);
    } else {
        for (size_t i = 0; i < _components.size(); ++i) _world->Disable(*_components[i]);
        // A child whose own switch is off was already inactive, so its subtree has nothing to
        // hear.
        for (size_t i = 0; i < _children.size(); ++i)
            if (_children[i]->_activeSelf) _children[i]->PropagateActivation(false);
    }
}

bool Object::Persistent() const {
    const Object* root = this;
    while (root->_parent) root = root->_parent;
    return root->_persistent;
}

void Object::MarkPersistent() {
    Object* root = this;
    while (root->_parent) root = root->_parent;
    root->_persistent = true;
}

void Object::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._object = this;
    _components.push_back(std::move(component));
    if (ActiveInHierarchy()) {
        _world->Awaken(c);
        // Asked again because Awake may have switched the object off.
        if (ActiveInHierarchy()) _world->Enable(c);
    }
}

Object* Object::FindChild(const std::string& name) const {
    for (auto& child : _children) {
        if (child->Name == name) return child.get();
        if (Object* found = child->FindChild(name)) return found;
    }
    return nullptr;
}

Object* Object::CreateChild(const std::string& name) {
    return _world->CreateObject(name, this);
}

Mat4 Object::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), _localPosition);
    m = m * glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

Mat4 Object::WorldMatrix() const {
    return _parent ? _parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 Object::Position() const {
    // The parent's scale and rotation count too: local (1, 0, 0) under an unrotated root at (5, 0,
    // 0) with scale 2 gives (7, 0, 0).
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Object::SetPosition(Vec3 world) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world);
}

Quat Object::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

Vec3 Object::TransformPoint(Vec3 local) const {
    return Vec3(WorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Object::InverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(WorldMatrix()) * Vec4(world, 1.0f));
}

namespace {
Vec3 LossyScale(const Object* o) {
    Vec3 s(1.0f);
    for (; o; o = o->Parent()) s *= o->LocalScale();
    return s;
}
}  // namespace

void Object::SetParent(Object* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // Climbing from the new parent finds a loop before anything has moved; a null parent makes
    // this object a root.
    for (const Object* p = parent; p; p = p->_parent) {
        if (p == this) {
            Log::Error("Object '" + Name + "' cannot be put under itself or its own child '" + parent->Name +
                       "'");
            return;
        }
    }
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale(this);
    bool was = ActiveInHierarchy();

    // Without worldPositionStays no setter runs, yet the world pose can change, so the version is
    // raised here.
    ++s_transformVersion;
    // Must come before _parent changes, since the old parent tells which list owns the object.
    std::unique_ptr<Object> self = _world->Detach(this);
    _parent = parent;
    if (parent)
        parent->_children.push_back(std::move(self));
    else
        _world->_objects.AdoptRoot(std::move(self));

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * worldRot : worldRot);
        Vec3 ps = parent ? LossyScale(parent) : Vec3(1.0f);
        // A world scale of 6 under a parent scaled by 2 becomes a local 3; the parent's scale must
        // not be zero.
        SetLocalScale(worldScale / ps);
    }
    // Callbacks come last, so they see the object in its new place.
    bool now = ActiveInHierarchy();
    if (was != now) PropagateActivation(now);
}

}  // namespace eng
