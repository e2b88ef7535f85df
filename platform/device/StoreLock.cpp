#include "StoreLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ec {

namespace fs = std::filesystem;

fs::path StoreLock::LockPathFor(const fs::path& storePath) {
    return fs::path(storePath.string() + ".lock");
}

StoreLock::StoreLock(const fs::path& storePath) : path(LockPathFor(storePath)) {
    // Not through a link, never blocking on a FIFO planted under the name, not inherited by programs the
    // game starts.
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "the lock file is not a regular file";
        Release();
        return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int lockError = errno;
        error = lockError == EWOULDBLOCK ? "another process holds its lock" : std::strerror(lockError);
        Release();
        state = lockError == EWOULDBLOCK ? State::Busy : State::Unlockable;
        return;
    }
    state = State::Held;
}

StoreLock::~StoreLock() {
    Release();
}

StoreLock::StoreLock(StoreLock&& other) noexcept
    : fd(std::exchange(other.fd, -1)), state(other.state), path(std::move(other.path)),
      error(std::move(other.error)) {}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd = std::exchange(other.fd, -1);
        state = other.state;
        path = std::move(other.path);
        error = std::move(other.error);
    }
    return *this;
}

void StoreLock::Release() {
    if (fd >= 0)
        close(fd);
    fd = -1;
    if (state == State::Held)
        state = State::Unlockable;
}

} // namespace ec
