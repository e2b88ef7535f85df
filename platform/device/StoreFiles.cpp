/*
 * Chooses the default store path, moves a database and its companion files to an unused name, and
 * builds a read-only URI. The move rests on RenameNoReplace, which lets the file system itself
 * refuse a taken name.
 */
#include "StoreFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

namespace ec {

namespace fs = std::filesystem;

namespace {
// An unset variable reads like an empty one, so callers need a single empty() test.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Renames without replacing: fails with EEXIST when `to` exists.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // These two codes mean the flag or the call is unsupported; other errors, EEXIST among them,
    // are the real answer.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without RENAME_NOREPLACE: a hard link fails on an existing name just the same.
    if (link(from.c_str(), to.c_str()) != 0)
        return errno;
    if (unlink(from.c_str()) != 0) {
        // Saved first, because the unlink that takes the new name back may overwrite errno.
        int error = errno;
        unlink(to.c_str());
        return error;
    }
    return 0;
}

// Looks at the name itself without following a link, so a dangling symlink also counts as taken.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}
} // namespace

fs::path DefaultStorePath() {
    if (std::string store = Env("EDGECART_STORE"); !store.empty())
        return store;
    if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "edgecart" / "store.db";
    std::string home = Env("HOME");
    if (home.empty())
        if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
            home = entry->pw_dir;
    if (!home.empty())
        return fs::path(home) / ".local" / "share" / "edgecart" / "store.db";
    return "store.db";
}

MoveAsideResult MoveAsideDatabase(const fs::path& path, DateTime now) {
    std::string base =
        fmt::format("{}.corrupt-{:04}{:02}{:02}-{:02}{:02}{:02}", path.filename().string(), now.Year(),
                    now.Month(), now.Day(), now.Hour(), now.Minute(), now.Second());
    MoveAsideResult result;
    // Attempt 1 uses the plain name, attempt 2 appends "-2", and the last one appends "-999".
    for (int attempt = 1; attempt < 1000; ++attempt) {
        fs::path target = path.parent_path() / (attempt == 1 ? base : fmt::format("{}-{}", base, attempt));
        // The companions' names must be free too, or moving them would fail halfway.
        if (Exists(fs::path(target.string() + "-wal")) || Exists(fs::path(target.string() + "-shm")) ||
            Exists(fs::path(target.string() + "-journal")))
            continue;
        int error = RenameNoReplace(path, target);
        if (error == EEXIST)
            continue;
        if (error != 0) {
            result.error = std::strerror(error);
            return result;
        }
        // The database has moved from here on. A companion that fails sets error while movedTo
        // stays set, so a caller must look at both; if several fail, the last message remains.
        result.movedTo = target;
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            fs::path companion(path.string() + suffix);
            if (!Exists(companion))
                continue;
            if (int moveError = RenameNoReplace(companion, fs::path(target.string() + suffix));
                moveError != 0)
                result.error =
                    fmt::format("{} could not be moved: {}", companion.string(), std::strerror(moveError));
        }
        return result;
    }
    result.error = "no free name for the moved file";
    return result;
}

std::string ImmutableDatabaseUri(const fs::path& path) {
    std::string absolute = fs::absolute(path).string();
    std::string uri = "file:";
    // Bytes outside the plain set are escaped, as "?" would start the URI's parameters and "%" an
    // escape: "a b?.db" becomes "a%20b%3F.db". Unsigned bytes keep non-ASCII values at two hex
    // digits.
    for (unsigned char c : absolute) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        uri += plain ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
    }
    return uri + "?immutable=1";
}

} // namespace ec
