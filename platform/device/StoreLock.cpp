/*
 * Takes a non-blocking exclusive flock on a file beside the store and keeps its descriptor open
 * for as long as the lock is held. The outcome is left in state, since the constructor does not
 * report failure otherwise.
 */
#include "StoreLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ec {

namespace fs = std::filesystem;

StoreLock::StoreLock(const fs::path& storePath) {
    const fs::path path(storePath.string() + ".lock");
    // Not through a link, never blocking on a FIFO planted under the name, not inherited by programs the
    // game starts.
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Release();
        return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before Release(), whose close may change errno.
        const bool busy = errno == EWOULDBLOCK;
        Release();
        state = busy ? State::Busy : State::None;
        return;
    }
    state = State::Held;
}

StoreLock::~StoreLock() {
    Release();
}

StoreLock::StoreLock(StoreLock&& other) noexcept
    : fd(std::exchange(other.fd, -1)), state(std::exchange(other.state, State::None)) {}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd = std::exchange(other.fd, -1);
        state = std::exchange(other.state, State::None);
    }
    return *this;
}

void StoreLock::Release() {
    if (fd >= 0)
        close(fd);
    fd = -1;
    // Closing the descriptor dropped the lock. Busy is left alone, so the reason for a refused
    // lock survives a later Release().
    if (state == State::Held)
        state = State::None;
}

} // namespace ec
