#pragma once
// SingletonBehaviour<T>: the single-instance manager. A manager is a component on a scene object, reached
// from anywhere through T::Instance(), located lazily in the loaded scenes and set up once; a second copy
// removes itself. The class names its variant in a class-wide SingletonConfig:
//
//     class LevelManager : public SingletonBehaviour<LevelManager> {
//         EC_COMPONENT(LevelManager, SingletonBehaviour<LevelManager>)
//     public:
//         static constexpr SingletonConfig kSingleton{.setUp = SingletonSetUp::Initialize};
//     private:
//         void Initialize() override;   // the class's own set-up
//     };
//
// The set-up runs at the first of the manager's own creation hook (Awake) and the first read of Instance by
// any other object, so managers set one another up in the order of first use, whatever order the scene
// creates them in. A class that overrides Awake calls Super::Awake() first. A class that locates its
// instance another way declares a public `static T* LocateInstance()`.
// Class-wide state belongs to one engine: the registered handle reads as empty once its object is gone, and
// isInitialized starts afresh with each engine (EngineLocal.h).

#include "Engine.h"
#include "Log.h"
#include "toolkit/EngineLocal.h"
#include "toolkit/SingletonConfig.h"

#include <concepts>

namespace ec {

// Base is the behaviour class the manager extends (Behaviour, or a component class of its own such as the
// interface's generated panel bindings).
template <class T, class Base = Behaviour>
class SingletonBehaviour : public Base {
public:
    // Reflection glue of an abstract base (EC_COMPONENT is for concrete types).
    using Super = Base;
    static constexpr const char* kTypeName = "SingletonBehaviour";

    // The registered instance, located first when the class is not set up; empty when the loaded scenes
    // hold no active one (each such read searches again).
    static Ref<T> Instance() {
        if (NeedsInit())
            Init();
        return _instance;
    }

protected:
    // The class's own set-up, for SingletonSetUp::Initialize.
    virtual void Initialize() {}
    // The class-specific set-up, for SingletonSetUp::Custom.
    virtual void OnLocated() {}

    static bool IsInitialized() { return *isInitialized; }

    void Awake() override {
        constexpr SingletonConfig config = Config();
        if (!config.duplicateCheck || !_instance) {
            Init();
            return;
        }
        if (_instance.Get() == this)
            return;
        if constexpr (config.duplicateLine)
            Log::Info("Destroying " + this->gameObject().name + ", caused by one singleton instance");
        Destroy(this->gameObject());
    }

private:
    template <class>
    friend struct TypeInfoBuilder;

    static inline Ref<T> _instance;
    static inline EngineLocal<bool> isInitialized;

    static constexpr SingletonConfig Config() {
        static_assert(
            requires {
                { T::kSingleton } -> std::convertible_to<SingletonConfig>;
            },
            "a SingletonBehaviour declares its variant: static constexpr SingletonConfig kSingleton{...}");
        return T::kSingleton;
    }

    static bool NeedsInit() {
        if constexpr (Config().instanceTestsInitialized) {
            static_assert(Config().setsInitialized, "an accessor that tests isInitialized needs it set");
            // The flag outlives a scene change while the instance does not: locate the new scene's one.
            return !*isInitialized || !_instance;
        } else {
            return !_instance;
        }
    }

    static T* Locate() {
        if constexpr (requires {
                          { T::LocateInstance() } -> std::convertible_to<T*>;
                      })
            return T::LocateInstance();
        else
            return FindObjectOfType<T>();
    }

    static void Init() {
        T* found = Locate();
        _instance = found;
        if (!found)
            return;
        SingletonBehaviour& self = *found;
        switch (Config().setUp) {
        case SingletonSetUp::None:
            break;
        case SingletonSetUp::Initialize:
            self.Initialize();
            break;
        case SingletonSetUp::EnableUpdates:
            self.SetEnabled(true);
            break;
        case SingletonSetUp::Custom:
            self.OnLocated();
            break;
        }
        if constexpr (Config().setsInitialized)
            *isInitialized = true;
    }
};

} // namespace ec
