#pragma once
// StoreLock: the one-writer rule of the key-value store. Two processes writing one store would each play
// from what they read and the last writer would win, losing the other's progress, so a store holds an
// exclusive lock on "<store file>.lock" for as long as it is open. The lock is an flock(2) lock: the
// operating system drops it when the process ends, however it ends, so a killed game never leaves a stale
// lock behind; the small lock file itself stays. Move-only.

#include <filesystem>

namespace ec {

class StoreLock {
public:
    enum class State {
        Held, // this store holds the lock
        Busy, // another open store holds it (another process, or another store in this one)
        None  // no lock: none could be made (a read-only folder) or it was released
    };

    StoreLock() = default;
    explicit StoreLock(const std::filesystem::path& storePath);
    ~StoreLock();
    StoreLock(StoreLock&& other) noexcept;
    StoreLock& operator=(StoreLock&& other) noexcept;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Gives the lock up (the store closes its file first).
    void Release();

    State GetState() const { return state; }

private:
    int fd = -1;
    State state = State::None;
};

} // namespace ec
