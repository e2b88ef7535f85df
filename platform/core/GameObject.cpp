/*
 * Builds, searches and tears down the tree of objects, where each parent owns its children and
 * each object owns its components. A change of activity or a new component goes through the
 * engine's Lifecycle when the object is in a scene; outside one only the flags and lists change.
 * Paths are made and matched by following the parent pointers upwards.
 */
#include "GameObject.h"

#include "Engine.h"
#include "Log.h"
#include "Scene.h"

#include <algorithm>

namespace ec {

// The transform is made first and so sits at index 0 of the components, which the destructor
// relies on to free it last.
GameObject::GameObject(std::string n) : name(std::move(n)) {
    auto t = std::make_unique<Transform>();
    t->owner = this;
    transformComponent = t.get();
    components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, then components; the transform goes last with the component list. Every child is
    // freed once its own children are gone, so no destructor recurses: a hierarchy may be deeper than the
    // call stack allows.
    std::vector<std::pair<GameObject*, size_t>> path{{this, 0}};
    while (!path.empty()) {
        // These names refer into path, so they must not be used after the push_back below; the
        // loop starts over at once.
        auto& [go, next] = path.back();
        if (next == go->children.size()) {
            go->children.clear();
            path.pop_back();
            continue;
        }
        GameObject* child = go->children[next].get();
        // A child with children is emptied first. When the walk returns to the same index its list
        // is empty, and the child is then freed below.
        if (child && !child->children.empty()) {
            path.push_back({child, 0});
            continue;
        }
        go->children[next++].reset();
    }
    while (components.size() > 1)
        components.pop_back();
    components.clear();
}

void GameObject::SetLayer(int value) {
    if (value < 0 || value > 31) {
        Log::Errorf("GameObject '{}': layer {} is outside 0..31; kept {}", name, value, layer);
        return;
    }
    layer = value;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value)
        return;
    activeSelf = value;
    // An object without a parent counts as having an active one.
    bool parentActive = !parent || parent->activeInHierarchy;
    if (!parentActive)
        return; // nothing changes in the hierarchy until the parent becomes active
    if (scene) {
        if (value)
            Engine::Current().GetLifecycle().ActivateTree(*this);
        else
            Engine::Current().GetLifecycle().DeactivateTree(*this);
    } else {
        // Parents are visited before their children, so each object reads a parent flag that is
        // already up to date.
        ForEachInTree([](GameObject& go) {
            go.activeInHierarchy = go.activeSelf && (!go.parent || go.parent->activeInHierarchy);
        });
    }
}

std::string GameObject::Path() const {
    std::vector<const GameObject*> chain;
    size_t length = 0;
    for (const GameObject* go = this; go; go = go->parent) {
        chain.push_back(go);
        length += go->name.size() + 1;
    }
    std::string p;
    p.reserve(length);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!p.empty() || it != chain.rbegin())
            p += '/';
        // An unnamed top object still gets its slash, giving "/Button", which is also what PathIs
        // expects.
        p += (*it)->name;
    }
    return p;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components)
        if (!c->destroying && c->Type().IsA(type))
            return c.get();
    return nullptr;
}

GameObject& GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    if (scene)
        throw std::logic_error("AdoptChild: '" + name + "' lives in a scene; use Transform::SetParent");
    if (!child || child->parent || child->scene)
        throw std::logic_error("AdoptChild: the child must be a new, unplaced object");
    child->parent = this;
    children.push_back(std::move(child));
    return *children.back();
}

Component& GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create)
        throw std::logic_error("AddComponent: " + type.name + " cannot be created (abstract type)");
    return Attach(type.create());
}

// Takes ownership. The returned reference stays valid when the list grows, since only the pointers
// move.
Component& GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner = this;
    Component& ref = *c;
    components.push_back(std::move(c));
    if (scene && activeInHierarchy)
        Engine::Current().GetLifecycle().ActivateTree(
            *this); // awakens just the new component; the others are awake already
    return ref;
}

namespace {
// Whether the object's Path() is `path`, matched name by name from the object up instead of made.
bool PathIs(const GameObject& go, std::string_view path) {
    for (const GameObject* g = &go;;) {
        if (!path.ends_with(g->name))
            return false;
        path.remove_suffix(g->name.size());
        g = g->Parent();
        // Text left over here means the path names more levels than the object has.
        if (!g)
            return path.empty();
        if (!path.ends_with('/'))
            return false;
        path.remove_suffix(1);
    }
}
} // namespace

// Text with a slash is matched as a full path from the top; without one it matches a name at any
// depth.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (Scene* s : Engine::Current().LoadedScenes()) {
        GameObject* found = nullptr;
        s->ForEachObject(
            [&](GameObject& go) {
                // The walk is not stopped at a match, so this test keeps the first one.
                if (found || !go.activeInHierarchy)
                    return;
                if (isPath ? PathIs(go, nameOrPath) : go.name == nameOrPath)
                    found = &go;
            },
            false);
        if (found)
            return found;
    }
    return nullptr;
}

} // namespace ec
