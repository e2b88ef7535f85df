#pragma once
// The publisher SDK's desktop stand-in: set-up and the three progression events. Each call is kept in
// memory (Events(), for tests) and appended as one JSON line to "events.jsonl" beside the shared store's
// file, e.g. {"event":"mission_started","mission":3,"parameters":{"mode":"x3"},"unixMillis":1797519600000}.
// Fire and forget: nothing is returned, and a failing write is logged as an error and changes nothing
// else. Main thread only.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ec {

using SdkValue = std::variant<std::string, int64_t, double>;
using SdkParameters = std::map<std::string, SdkValue, std::less<>>;

struct PublisherEvent {
    std::string name; // "setup", "mission_started", "mission_complete", "mission_failed"
    std::optional<int32_t> missionNumber;
    SdkParameters parameters;
    int64_t unixMillis = 0;

    std::string ToJsonLine() const;
};

class PublisherSdk {
public:
    static void Initialize();
    static void MissionStarted(int32_t missionNumber, const SdkParameters& parameters = {});
    static void MissionComplete(const SdkParameters& parameters = {});
    static void MissionFailed(const SdkParameters& parameters = {});
    static bool IsInitialized();

    static const std::vector<PublisherEvent>& Events();
    // Forgets the kept events and the set-up (the file is left as it is).
    static void Reset();

    // Where the lines go: `path` when set, else "events.jsonl" in the folder of KeyValueStore::SharedPath().
    static void SetEventsPath(std::optional<std::filesystem::path> path);
    static std::filesystem::path EventsPath();
};

} // namespace ec
