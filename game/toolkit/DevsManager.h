#pragma once
// DevsManager: a placeholder manager for developer features; it only registers itself.

#include "toolkit/SingletonBehaviour.h"

namespace ec {

class DevsManager : public SingletonBehaviour<DevsManager> {
    EC_COMPONENT(DevsManager, SingletonBehaviour<DevsManager>)

    static constexpr SingletonConfig kSingleton{.setUp = SingletonSetUp::None};
};

} // namespace ec
