#pragma once
// The device's persistent key-value store: one SQLite database file holding, per text key, one typed
// value (a text, a 32-bit integer or a 32-bit float). Every value is also kept in memory, so reads never
// touch the file. Main thread only.
//
// Writes: each Set/Delete is one SQLite transaction in WAL mode, committed before the call returns.
// With the default durability (StoreDurability::ProcessCrash, synchronous=NORMAL) a write that has
// returned survives the process being killed at any moment, and the file is never left damaged; a power
// loss or operating-system crash may drop the last writes before it. StoreDurability::PowerLoss
// (synchronous=FULL) also survives those, at the price of one flush to the disk per write.
//
// Types: a key holds one value of one type; setting it with another type replaces both. Reading a key
// through a getter of another type (GetInt on a float key) gives the getter's default, as if the key were
// absent for that type; HasKey still says true.
//
// One writer: an open store holds the lock of StoreLock for its lifetime. A store whose file another
// store already holds (a second game process) neither reads nor writes the file: InUseElsewhere() says so,
// an error line names the file, and the store runs in memory.
//
// Failures never lose what the game has set during the run nor what the file held: a path that is not a
// regular file (a FIFO, a device, a folder) is left untouched and the store runs in memory. A file that
// SQLite rejects as a database, that fails its quick check or that is not a store of this game (see
// StoreSchema: another program's database is never adopted) is moved aside unchanged (see
// MoveAsideDatabase), reported in an error line naming both paths, and the store starts empty. A file that
// cannot be opened for writing (read-only file or folder, missing permissions) is read if possible and the
// store goes on in memory. A write that fails (read-only or full disk) is logged as an error, the new value
// stays in memory for the rest of the run, and the next write tries again to save every value that has not
// reached the file yet.

#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "StoreLock.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace ec {

enum class StoreDurability {
    ProcessCrash, // synchronous=NORMAL: survives a killed process
    PowerLoss,    // synchronous=FULL: also survives power loss, one disk flush per write
};

enum class StoredType { Text = 1, Int = 2, Float = 3 };

class KeyValueStore {
public:
    explicit KeyValueStore(std::filesystem::path path,
                           StoreDurability durability = StoreDurability::ProcessCrash);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The process-wide store the game's facade uses: opened at DefaultStorePath() on first use, or where
    // OpenShared last put it (the executable's --store option).
    static KeyValueStore& Shared();
    static KeyValueStore& OpenShared(const std::filesystem::path& path,
                                     StoreDurability durability = StoreDurability::ProcessCrash);
    // Closes the shared store; the next Shared() opens the default location again.
    static void CloseShared();
    // The file of the shared store, open or not yet opened.
    static std::filesystem::path SharedPath();

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    std::optional<StoredType> TypeOf(std::string_view key) const;
    size_t Count() const { return values.size(); }

    const std::filesystem::path& Path() const { return path; }
    // False when the store has no usable file and keeps everything in memory only.
    bool HasFile() const { return db.IsOpen(); }
    // True when another open store (another game process) holds the file: this one runs in memory.
    bool InUseElsewhere() const { return lock.GetState() == StoreLock::State::Busy; }
    // Values changed during the run that have not reached the file (failed writes).
    size_t UnsavedCount() const { return unsaved.size(); }
    size_t FailedWrites() const { return failedWrites; }

private:
    using Value = std::variant<std::string, int32_t, float>;
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    enum class OpenOutcome { Ok, Corrupt, Inaccessible };
    OpenOutcome TryOpen(std::string& reason);
    void Open();
    void CloseFile();
    void OpenReadOnlyFallback();
    bool PrepareStatements();
    void LoadValues();

    void Set(std::string_view key, Value value);
    void Persist(std::string_view key);
    int WriteOne(std::string_view key);
    void ReportWriteFailure(std::string_view key, const std::string& reason);

    std::filesystem::path path;
    StoreDurability durability;
    StoreLock lock; // before the connection, so that it is released after the file is closed
    SqliteConnection db;
    SqliteStatement selectAll, upsert, remove;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values;
    std::unordered_set<std::string, KeyHash, std::equal_to<>> unsaved;
    size_t failedWrites = 0;
};

} // namespace ec
