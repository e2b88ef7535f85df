#pragma once
// SingletonConfig: the variant of the single-instance pattern a manager follows (SingletonBehaviour.h).
// A manager declares it once, class-wide:
//
//     static constexpr SingletonConfig kSingleton{.duplicateLine = true, .setUp =
//     SingletonSetUp::Initialize};

namespace ec {

// What Init does with the instance it located.
enum class SingletonSetUp {
    None,          // registers it only
    Initialize,    // calls its Initialize()
    EnableUpdates, // switches its per-frame processing on (SetEnabled(true))
    Custom,        // calls its OnLocated(), for a class-specific set-up
};

struct SingletonConfig {
    // A removed second copy first writes "Destroying <name>, caused by one singleton instance".
    bool duplicateLine = false;
    // When false, the creation hook always runs Init and never removes a copy.
    bool duplicateCheck = true;
    SingletonSetUp setUp = SingletonSetUp::Initialize;
    // Init sets isInitialized after the set-up.
    bool setsInitialized = false;
    // Instance() locates while isInitialized is false (instead of while no instance is registered).
    bool instanceTestsInitialized = false;
};

} // namespace ec
