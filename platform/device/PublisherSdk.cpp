#include "PublisherSdk.h"

#include "Clock.h"
#include "KeyValueStore.h"
#include "Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>

namespace ec {

namespace fs = std::filesystem;

namespace {
struct SdkState {
    bool initialized = false;
    bool warnedBeforeSetup = false;
    std::vector<PublisherEvent> events;
    std::optional<fs::path> eventsPath;
};

SdkState& State() {
    static SdkState state;
    return state;
}

void Append(const PublisherEvent& event) {
    fs::path path = PublisherSdk::EventsPath();
    std::error_code ec;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ec);
    std::string line = event.ToJsonLine() + "\n";
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) {
        Log::Errorf("PublisherSdk: could not open {} to record {}: {}", path.string(), event.name,
                    std::strerror(errno));
        return;
    }
    bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    int writeError = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (!written)
        Log::Errorf("PublisherSdk: could not record {} in {}: {}", event.name, path.string(),
                    std::strerror(writeError));
}

void Record(std::string name, std::optional<int32_t> missionNumber, const SdkParameters& parameters) {
    SdkState& state = State();
    if (!state.initialized && name != "setup" && !state.warnedBeforeSetup) {
        state.warnedBeforeSetup = true;
        Log::Warningf("PublisherSdk: {} was sent before the SDK's set-up", name);
    }
    PublisherEvent event{std::move(name), missionNumber, parameters, Clock::UnixMillis()};
    Append(event);
    state.events.push_back(std::move(event));
}
} // namespace

std::string PublisherEvent::ToJsonLine() const {
    nlohmann::ordered_json line;
    line["event"] = name;
    if (missionNumber)
        line["mission"] = *missionNumber;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters)
        std::visit([&, &k = key](const auto& v) { values[k] = v; }, value);
    line["parameters"] = std::move(values);
    line["unixMillis"] = unixMillis;
    // Texts that are not valid UTF-8 get replacement characters instead of failing the line.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void PublisherSdk::Initialize() {
    State().initialized = true;
    Record("setup", std::nullopt, {});
}

void PublisherSdk::MissionStarted(int32_t missionNumber, const SdkParameters& parameters) {
    Record("mission_started", missionNumber, parameters);
}

void PublisherSdk::MissionComplete(const SdkParameters& parameters) {
    Record("mission_complete", std::nullopt, parameters);
}

void PublisherSdk::MissionFailed(const SdkParameters& parameters) {
    Record("mission_failed", std::nullopt, parameters);
}

bool PublisherSdk::IsInitialized() {
    return State().initialized;
}

const std::vector<PublisherEvent>& PublisherSdk::Events() {
    return State().events;
}

void PublisherSdk::Reset() {
    SdkState& state = State();
    state.initialized = false;
    state.warnedBeforeSetup = false;
    state.events.clear();
}

void PublisherSdk::SetEventsPath(std::optional<fs::path> path) {
    State().eventsPath = std::move(path);
}

fs::path PublisherSdk::EventsPath() {
    const SdkState& state = State();
    if (state.eventsPath)
        return *state.eventsPath;
    return KeyValueStore::SharedPath().parent_path() / "events.jsonl";
}

} // namespace ec
