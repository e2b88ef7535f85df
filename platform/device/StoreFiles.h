#pragma once
// File-system helpers of the key-value store: where the store lives by default, moving a damaged
// database aside without ever replacing an existing file, and the read-only URI of a database file.

#include "DateTime.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ec {

// EDGECART_STORE when set; else $XDG_DATA_HOME/edgecart/store.db (an absolute XDG_DATA_HOME only);
// else ~/.local/share/edgecart/store.db; else store.db in the working directory.
std::filesystem::path DefaultStorePath();

struct MoveAsideResult {
    std::optional<std::filesystem::path> movedTo; // set when the database file was moved
    std::string error;                            // why it could not be moved
};

// Renames `path` to "<name>.corrupt-<YYYYmmdd-HHMMSS>" in the same folder, with "-2", "-3", ... added when
// that name is taken, and moves its "-wal", "-shm" and "-journal" companions along so they are never
// replayed into a new database. `now` names the file (the device's local time).
MoveAsideResult MoveAsideDatabase(const std::filesystem::path& path, DateTime now);

// "file:/path?immutable=1": opens a database for reading where no lock or shared-memory file can be made.
std::string ImmutableDatabaseUri(const std::filesystem::path& path);

} // namespace ec
