#pragma once
// The publisher SDK's desktop stand-in: set-up and the three progression events. Each call is kept in
// memory (Events(), for tests) and appended as one JSON line to "events.jsonl" beside the shared store's
// file, e.g. {"event":"mission_started","mission":3,"parameters":{"mode":"x3"},"unixMillis":1797519600000}.
// Fire and forget: nothing is returned, and a failing write is logged as an error and changes nothing
// else. The file is never opened through a symbolic link and must be a regular file (a link, a FIFO or a
// device under its name is refused with an error line, never written to). Its size is bounded by rotation:
// when a line would take it past maxEventsFileBytes, it is renamed to "events.jsonl.1" (replacing the
// older one) and a new file is started. Main thread only.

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
    // About ten thousand events.
    static constexpr size_t maxEventsFileBytes = 1u << 20;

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
