#include "DataFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ec {

namespace {
// Closes a descriptor at the end of a scope.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            close(fd);
    }
};
} // namespace

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::string& error,
                                           size_t maxBytes) {
    std::string bytes;
    if (!ReadRegularFileInto(path.native(), bytes, error, maxBytes))
        return std::nullopt;
    return bytes;
}

bool ReadRegularFileInto(const std::string& path, std::string& bytes, std::string& error, size_t maxBytes) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    Descriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        error = fmt::format("cannot open {}: {}", path, std::strerror(errno));
        return false;
    }
    struct stat info {};
    if (fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = fmt::format("{} is not a regular file", path);
        return false;
    }
    const auto tooLarge = [&] {
        error = fmt::format("{} is larger than the limit of {} bytes", path, maxBytes);
        return false;
    };
    if (static_cast<uint64_t>(info.st_size) > maxBytes)
        return tooLarge();
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    // One byte past the limit tells a file that grew while it was read.
    for (;;) {
        // At the size fstat gave, the usual end: a small read says so without first growing (and zeroing)
        // the buffer to twice the file.
        const bool full = got == bytes.size();
        if (full && bytes.size() > maxBytes)
            return tooLarge();
        char probe[256];
        ssize_t n =
            full ? read(file.fd, probe, sizeof probe) : read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = fmt::format("cannot read {}: {}", path, std::strerror(errno));
            return false;
        }
        if (n == 0)
            break;
        if (!full) {
            got += static_cast<size_t>(n);
            continue;
        }
        bytes.resize(std::min(maxBytes + 1, std::max<size_t>(bytes.size() * 2, 4096)));
        size_t take = std::min(static_cast<size_t>(n), bytes.size() - got);
        std::memcpy(bytes.data() + got, probe, take);
        got += take;
        if (take < static_cast<size_t>(n)) // past the limit
            return tooLarge();
    }
    bytes.resize(got);
    return true;
}

bool StaysInside(std::string_view relative) {
    // On the text, part by part as std::filesystem would split it: empty parts (from "a//b" or a final
    // '/') and "." stay where they are.
    if (relative.empty() || relative.front() == '/')
        return false;
    int depth = 0;
    for (;;) {
        const size_t slash = relative.find('/');
        const std::string_view part = relative.substr(0, slash);
        if (part == "..") {
            if (--depth < 0)
                return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        if (slash == std::string_view::npos)
            return true;
        relative.remove_prefix(slash + 1);
    }
}

} // namespace ec
