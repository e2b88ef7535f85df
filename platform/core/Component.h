#pragma once
// Component: a piece of behaviour or data attached to a GameObject. Behaviour adds the enabled switch.
// The engine calls the hooks below in the frame order written on Engine::Frame (Engine.h). A component type
// declares itself with EC_COMPONENT(Type, Base) and lists its fields and callable operations once, in a
// member template Reflect(v) (see TypeInfo.h); that list drives scene loading, cloning and field walks.

#include "Object.h"
#include "Ref.h"

#include <cstdint>
#include <string>

namespace ec {

class GameObject;
class Transform;
class Collider;
class Scene;
struct TypeInfo;
template <class T>
struct TypeInfoBuilder;
template <class T>
const TypeInfo& TypeOf();

// Bit per hook a type overrides, so the frame loop only visits components that do something.
enum HookBits : uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
};

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    const std::string& name() const;

    virtual const TypeInfo& GetTypeInfo() const = 0;
    // The same, kept after the first call: look-ups by type walk every component of every object they pass
    // (a canvas's layout and hit tests each frame), and the virtual call is most of their cost.
    const TypeInfo& Type() const {
        if (!typeInfo)
            typeInfo = &GetTypeInfo();
        return *typeInfo;
    }

    // True for Behaviours switched off; plain components are always enabled.
    bool IsEnabledFlag() const { return enabledFlag; }
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started; }

    // Type-wide defaults for the reflection list: a component with no fields of its own.
    template <class V>
    void Reflect(V&) {}

protected:
    Component() = default;

    // Hooks. Exceptions thrown from any of them are caught by the engine, logged, and the frame goes on.
    virtual void Awake() {}       // once, when the object is first active in a scene
    virtual void OnEnable() {}    // each time it becomes active and enabled
    virtual void Start() {}       // once, before the first Update
    virtual void FixedUpdate() {} // every physics step (0.02 s)
    virtual void Update() {}      // every frame
    virtual void LateUpdate() {}  // every frame, after all Updates
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // Called on a fresh copy after its reflected fields were copied from the original (Instantiate), for
    // state a type wants to carry over that is not one of its fields.
    virtual void OnCloned(const Component& /*original*/) {}

    bool enabledFlag = true;

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class Lifecycle;
    friend class Behaviour;
    friend class Transform;
    friend class Cloner;
    template <class T>
    friend struct TypeInfoBuilder;

    GameObject* owner = nullptr;
    mutable const TypeInfo* typeInfo = nullptr;
    bool awoken = false;
    bool enableCalled = false; // OnEnable ran and OnDisable has not
    bool started = false;
    bool startQueued = false;
    bool destroying = false;
    uint32_t routineCount = 0;
    int32_t listIndex[3] = {-1, -1, -1};
};

class Routine;
struct RoutineHandle;

class Behaviour : public Component {
public:
    bool IsEnabled() const { return enabledFlag; }
    // Switching off stops the per-frame hooks (not the routines) and runs OnDisable.
    void SetEnabled(bool value);

    // Starts a routine owned by this behaviour; its first step runs now. See Routine.h.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
};

// Declares the reflection glue of a component type. Put it first in the class body. The type information
// itself is built by EC_DEFINE_TYPE(Type) in one .cpp of the module (TypeBuilder.h), which is also where
// the class's virtual table is emitted.
#define EC_COMPONENT(Type_, Base_)                                                                           \
public:                                                                                                      \
    using Super = Base_;                                                                                     \
    using ReflectedType = Type_;                                                                             \
    static constexpr const char* kTypeName = #Type_;                                                         \
    static const ::ec::TypeInfo& StaticTypeInfo();                                                           \
    const ::ec::TypeInfo& GetTypeInfo() const override;                                                      \
                                                                                                             \
private:                                                                                                     \
    template <class>                                                                                         \
    friend struct ::ec::TypeInfoBuilder;                                                                     \
                                                                                                             \
public:

} // namespace ec
