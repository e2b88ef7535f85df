#include "PublisherSdk.h"

#include "Clock.h"
#include "KeyValueStore.h"
#include "Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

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

// Opens the events file for appending: never through a symbolic link (whatever it points at stays
// untouched), never blocking on a FIFO, and only a regular file. Returns -1 with `error` set otherwise.
int OpenEventsFile(const fs::path& path, std::string& error) {
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        // ENXIO: a FIFO that nobody reads, refused by O_NONBLOCK instead of waiting for a reader.
        error = errno == ELOOP   ? "it is a symbolic link, which is not followed"
                : errno == ENXIO ? "it is not a regular file"
                                 : std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        error = "it is not a regular file";
        return -1;
    }
    return fd;
}

// Appends one line; rotates the file first when the line would take it past the size limit.
void Append(const PublisherEvent& event) {
    fs::path path = PublisherSdk::EventsPath();
    std::error_code ec;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ec);
    std::string line = event.ToJsonLine() + "\n";
    std::string error;
    int fd = OpenEventsFile(path, error);
    struct stat info {};
    if (fd >= 0 && fstat(fd, &info) == 0 && info.st_size > 0 &&
        static_cast<uint64_t>(info.st_size) + line.size() > PublisherSdk::maxEventsFileBytes) {
        close(fd);
        fd = -1;
        // rename() replaces the older file itself, even when that is a link: nothing is written through it.
        fs::path older(path.string() + ".1");
        if (rename(path.c_str(), older.c_str()) != 0)
            error = fmt::format("it is full and could not be moved to {}: {}", older.string(),
                                std::strerror(errno));
        else
            fd = OpenEventsFile(path, error);
    }
    if (fd < 0) {
        Log::Errorf("PublisherSdk: could not record {} in {}: {}", event.name, path.string(), error);
        return;
    }
    size_t written = 0;
    while (written < line.size()) {
        ssize_t n = write(fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // EFBIG under a file-size limit is reported like a full disk: the event is kept in memory only.
            Log::Errorf("PublisherSdk: could not record {} in {}: {}", event.name, path.string(),
                        std::strerror(n < 0 ? errno : EIO));
            break;
        }
        written += static_cast<size_t>(n);
    }
    close(fd);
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
