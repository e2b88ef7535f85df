#pragma once
// AnalyticManager: the analytics facade. No analytics service is attached, so both LogEvent forms accept
// the event and do nothing; no game code calls them yet.

#include "PublisherSdk.h"
#include "toolkit/SingletonBehaviour.h"

#include <string_view>

namespace ec {

class AnalyticManager : public SingletonBehaviour<AnalyticManager> {
    EC_COMPONENT(AnalyticManager, SingletonBehaviour<AnalyticManager>)

    static constexpr SingletonConfig kSingleton{
        .setUp = SingletonSetUp::None, .setsInitialized = true, .instanceTestsInitialized = true};

    void LogEvent(std::string_view /*eventInfo*/) {}
    void LogEvent(std::string_view /*eventInfo*/, const SdkParameters& /*param*/) {}

private:
    void Initialize() override {}
};

} // namespace ec
