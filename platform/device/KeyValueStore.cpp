/*
 * Keeps the preferences in a map in memory and writes each change through to an SQLite table.
 * Opening takes a lock, checks the file, moves a damaged or foreign one aside and loads its rows;
 * when no usable file remains, the store goes on in memory. The getters read the map alone.
 * Setters and DeleteKey change the map first and then call Persist, which writes whatever the map
 * now holds for the key. Keys that could not be written wait in `unsaved` and go out with a later
 * change.
 */
#include "KeyValueStore.h"

#include "Clock.h"
#include "Log.h"
#include "LogValue.h"
#include "StoreFiles.h"
#include "StoreSchema.h"

#include <cmath>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <system_error>

namespace ec {

namespace fs = std::filesystem;

namespace {
// After this many error lines a failing disk stops being reported line by line.
constexpr size_t maxReportedFailures = 20;

// Setting an existing key replaces both its type and its value in the same row, so a key can
// change type. The conflict clause needs a unique constraint on the key column.
constexpr std::string_view upsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff is 11, SQLITE_CORRUPT.
bool IsContentError(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::unique_ptr<KeyValueStore>& SharedSlot() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
} // namespace

KeyValueStore::KeyValueStore(fs::path path_, StoreDurability durability_)
    : path(std::move(path_)), durability(durability_) {
    Open();
}

KeyValueStore::~KeyValueStore() {
    CloseFile();
    lock.Release(); // only once the file is closed
}

void KeyValueStore::CloseFile() {
    // Statements first: a connection with live statements would stay open as a zombie.
    selectAll = {};
    upsert = {};
    remove = {};
    db.Close();
}

KeyValueStore& KeyValueStore::Shared() {
    auto& store = SharedSlot();
    if (!store)
        store = std::make_unique<KeyValueStore>(DefaultStorePath());
    return *store;
}

// Destroys the store opened before, so references obtained from Shared or an earlier OpenShared
// must not be used afterwards.
KeyValueStore& KeyValueStore::OpenShared(const fs::path& storePath, StoreDurability storeDurability) {
    auto& store = SharedSlot();
    store.reset(); // the old file is closed before the new one opens, in case both are the same
    store = std::make_unique<KeyValueStore>(storePath, storeDurability);
    return *store;
}

// A later Shared opens the default path again, not the path last given to OpenShared.
void KeyValueStore::CloseShared() {
    SharedSlot().reset();
}

// Answers without opening a store, unlike Shared.
fs::path KeyValueStore::SharedPath() {
    auto& store = SharedSlot();
    return store ? store->Path() : DefaultStorePath();
}

// ---- Opening ---------------------------------------------------------------------------------------

void KeyValueStore::Open() {
    std::error_code ec;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ec);
    if (ec) {
        Log::Errorf("KeyValueStore: cannot create the folder {} ({}); the store runs in memory for this run",
                    path.parent_path().string(), ec.message());
        // Returning with no statement prepared is what makes the store memory-only: Persist finds
        // no upsert statement and just records the key.
        return;
    }

    // A FIFO, a device or a folder at the path would block or mislead SQLite: only a regular file (or
    // none yet) is a store. It is left as it is.
    struct stat info {};
    // stat follows links, so a link to a regular file passes. When it fails, as for a path that
    // does not exist yet, opening goes on.
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        Log::Errorf("KeyValueStore: {} is not a regular file; it is left untouched and the store runs in "
                    "memory for this run",
                    path.string());
        return;
    }
    // The lock sits beside the real file, so that a link to the store or another spelling of its path
    // meets the same lock.
    fs::path real = fs::weakly_canonical(path, ec);
    // weakly_canonical also accepts a path whose last parts do not exist yet; if it fails, the
    // path is used as given.
    lock = StoreLock(ec ? path : real);
    // Only Busy stops the opening; with any other lock state it goes on.
    if (lock.GetState() == StoreLock::State::Busy) {
        Log::Errorf("KeyValueStore: the store {} is in use by another game process; this one runs in memory "
                    "and saves nothing",
                    path.string());
        return;
    }

    std::string reason;
    OpenOutcome outcome = TryOpen(reason);
    if (outcome == OpenOutcome::Corrupt) {
        // The connection is closed before the files under it are moved. TryOpen has not yet
        // allowed a checkpoint on close at this point, so closing leaves the journal as it was.
        CloseFile();
        MoveAsideResult moved = MoveAsideDatabase(path, Clock::LocalNow());
        // Two results are told apart: no movedTo means the database is still in place, while
        // movedTo together with an error means it was moved but something went wrong beside it.
        if (!moved.movedTo) {
            Log::Errorf("KeyValueStore: the database {} is unusable ({}) and could not be moved aside ({}); "
                        "it is left untouched and the store runs in memory for this run",
                        path.string(), reason, moved.error);
            return;
        }
        if (!moved.error.empty()) {
            // A journal left beside the path would be replayed into the new database: do not create one.
            Log::Errorf("KeyValueStore: the database {} is unusable ({}); moved it to {}, but {}; "
                        "the store runs in memory for this run",
                        path.string(), reason, moved.movedTo->string(), moved.error);
            return;
        }
        Log::Errorf(
            "KeyValueStore: the database {} is unusable ({}); moved it to {} and started an empty store",
            path.string(), reason, moved.movedTo->string());
        // One retry only: a second Corrupt ends in memory, so a path that keeps giving bad
        // databases cannot cause a loop. A second Inaccessible is handled below like a first one.
        outcome = TryOpen(reason);
        if (outcome == OpenOutcome::Corrupt) {
            Log::Errorf("KeyValueStore: a new database at {} is unusable too ({}); the store runs in memory "
                        "for this run",
                        path.string(), reason);
            CloseFile();
            return;
        }
    }
    // A file that cannot be accessed is not moved aside, because the failure says nothing against
    // its content.
    if (outcome == OpenOutcome::Inaccessible) {
        Log::Errorf("KeyValueStore: cannot open {} for writing ({}); changes are kept in memory for this run",
                    path.string(), reason);
        OpenReadOnlyFallback();
        return;
    }
    LoadValues();
}

// Goes from reading to writing: open, quick check, inspection, and only then the journal mode and
// AdoptStore. Corrupt tells Open that the file may be moved aside, Inaccessible that it must stay
// where it is. With either result, `reason` holds the text for the log.
KeyValueStore::OpenOutcome KeyValueStore::TryOpen(std::string& reason) {
    // With NOMUTEX SQLite does not serialise calls on this connection, so two threads must not use
    // it at the same time.
    int rc = db.Open(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    if (rc != SQLITE_OK) {
        reason = db.Error();
        return IsContentError(rc) ? OpenOutcome::Corrupt : OpenOutcome::Inaccessible;
    }
    // A lock held by another connection is waited for up to two seconds before a call fails with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(db.Handle(), 2000);
    // Until the file has proved healthy, closing must not checkpoint the journal into it or delete the
    // journal: a damaged file is moved aside exactly as it was found.
    sqlite3_db_config(db.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The first read checks the header: a file that is no database fails here with SQLITE_NOTADB.
    std::string check;
    rc = db.QueryText("PRAGMA quick_check", check);
    if (rc != SQLITE_OK) {
        reason = db.Error();
        return IsContentError(db.ExtendedErrorCode()) ? OpenOutcome::Corrupt : OpenOutcome::Inaccessible;
    }
    // The query itself can succeed on a damaged file; the damage is then described in the returned
    // text, and a healthy file answers "ok".
    if (check != "ok") {
        reason = "quick check: " + check;
        return OpenOutcome::Corrupt;
    }
    // Look before changing anything: a file that is not ours is moved aside exactly as it was found.
    StoreInspection inspection = InspectStore(db);
    if (inspection.rc != SQLITE_OK) {
        reason = db.Error();
        return IsContentError(db.ExtendedErrorCode()) ? OpenOutcome::Corrupt : OpenOutcome::Inaccessible;
    }
    // A sound database that belongs to something else is reported as Corrupt too, so that Open
    // moves it aside.
    if (inspection.ownership == StoreOwnership::Foreign) {
        reason = inspection.reason;
        return OpenOutcome::Corrupt;
    }
    // SQLite may open a write-protected file read-only although READWRITE was asked for. The
    // values are loaded here and the statements stay prepared, which is how OpenReadOnlyFallback
    // knows that nothing is left to do.
    if (sqlite3_db_readonly(db.Handle(), "main") == 1) {
        reason = "the file is read-only";
        if (PrepareStatements())
            LoadValues();
        return OpenOutcome::Inaccessible;
    }

    std::string mode;
    if (db.QueryText("PRAGMA journal_mode=WAL", mode) != SQLITE_OK || mode != "wal") {
        reason = mode.empty() ? db.Error() : "journal mode " + mode + " instead of wal";
        return IsContentError(db.ExtendedErrorCode()) ? OpenOutcome::Corrupt : OpenOutcome::Inaccessible;
    }
    // In WAL mode FULL syncs the journal at each commit. NORMAL does not, so a power cut can lose
    // the latest commits but leaves the database consistent.
    rc = db.Exec(durability == StoreDurability::PowerLoss ? "PRAGMA synchronous=FULL"
                                                          : "PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK)
        rc = AdoptStore(db, inspection.ownership);
    // Preparing fails unless the prefs table exists, so the statements come after AdoptStore.
    if (rc != SQLITE_OK || !PrepareStatements()) {
        reason = db.Error();
        return IsContentError(db.ExtendedErrorCode()) ? OpenOutcome::Corrupt : OpenOutcome::Inaccessible;
    }
    // All checks have passed, so closing may again fold the journal into the file.
    sqlite3_db_config(db.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenOutcome::Ok;
}

void KeyValueStore::OpenReadOnlyFallback() {
    // A read-only file opened read-only and was read already; nothing more to do.
    if (!selectAll.IsPrepared()) {
        // A read-only folder cannot hold the WAL's shared-memory file; an immutable connection needs none.
        CloseFile();
        int rc =
            db.Open(ImmutableDatabaseUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
        // The writing statements can be prepared on a read-only connection and fail only when
        // stepped; later changes then land in `unsaved`.
        if (rc != SQLITE_OK || !PrepareStatements()) {
            // A file that does not exist needs no second error line: Open has already reported
            // that it could not be opened.
            if (fs::exists(path))
                Log::Errorf("KeyValueStore: cannot read {} either ({}); the store starts empty",
                            path.string(), db.Error());
            CloseFile();
            return;
        }
        LoadValues();
    }
}

bool KeyValueStore::PrepareStatements() {
    return selectAll.Prepare(db.Handle(), "SELECT key, type, value FROM prefs") == SQLITE_OK &&
           upsert.Prepare(db.Handle(), upsertSql) == SQLITE_OK &&
           remove.Prepare(db.Handle(), "DELETE FROM prefs WHERE key = ?1") == SQLITE_OK;
}

void KeyValueStore::LoadValues() {
    if (!selectAll.IsPrepared())
        return;
    values.clear();
    int rc;
    while ((rc = selectAll.Step()) == SQLITE_ROW) {
        std::string key = selectAll.ColumnText(0);
        // The type column picks the kind of value. An Int must also be stored as an integer and
        // fit 32 bits, so 2147483648 is skipped instead of wrapping to a negative number. A
        // skipped row stays in the file until its key is set or deleted.
        int64_t type = selectAll.ColumnInt(1);
        if (type == static_cast<int64_t>(StoredType::Text)) {
            values[key] = selectAll.ColumnText(2);
        } else if (type == static_cast<int64_t>(StoredType::Int) &&
                   selectAll.ColumnType(2) == SQLITE_INTEGER &&
                   selectAll.ColumnInt(2) >= std::numeric_limits<int32_t>::min() &&
                   selectAll.ColumnInt(2) <= std::numeric_limits<int32_t>::max()) {
            values[key] = static_cast<int32_t>(selectAll.ColumnInt(2));
        } else if (type == static_cast<int64_t>(StoredType::Float)) {
            // SQLite keeps a NaN as NULL.
            values[key] = selectAll.ColumnType(2) == SQLITE_NULL
                              ? std::numeric_limits<float>::quiet_NaN()
                              : static_cast<float>(selectAll.ColumnDouble(2));
        } else {
            Log::Warningf("KeyValueStore: skipped the key \"{}\" of {}: its stored value has no valid type",
                          LogValue(key), path.string());
        }
    }
    // Ends the read even if it stopped early; a statement left open would keep its read
    // transaction.
    selectAll.Reset();
    // Rows read before the error stay in the map, so the store goes on with a part of the values.
    if (rc != SQLITE_DONE)
        Log::Errorf("KeyValueStore: reading {} stopped early: {}", path.string(), db.Error());
}

// ---- Reading ---------------------------------------------------------------------------------------

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values.find(key);
    // A value of another type counts as absent: a key stored as an int gives the default here and
    // is not converted to text. GetInt and GetFloat follow the same rule.
    if (it != values.end())
        if (auto* text = std::get_if<std::string>(&it->second))
            return *text;
    return std::string(defaultValue);
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = values.find(key);
    if (it != values.end())
        if (auto* number = std::get_if<int32_t>(&it->second))
            return *number;
    return defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values.find(key);
    if (it != values.end())
        if (auto* number = std::get_if<float>(&it->second))
            return *number;
    return defaultValue;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    // Ignores the type, so this can be true while a getter of another type still returns its
    // default.
    return values.find(key) != values.end();
}

std::optional<StoredType> KeyValueStore::TypeOf(std::string_view key) const {
    auto it = values.find(key);
    if (it == values.end())
        return std::nullopt;
    // Relies on the variant's alternatives standing in the order of StoredType, which counts from
    // 1. WriteOne stores the same index + 1 in the file, so reordering the alternatives would
    // misread existing stores.
    return static_cast<StoredType>(it->second.index() + 1);
}

// ---- Writing ---------------------------------------------------------------------------------------

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}
void KeyValueStore::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}
void KeyValueStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

// The map must be updated before Persist, which takes only the key and looks the value up again.
void KeyValueStore::Set(std::string_view key, Value value) {
    auto it = values.find(key);
    if (it != values.end())
        it->second = std::move(value);
    else
        values.emplace(std::string(key), std::move(value));
    Persist(key);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end())
        values.erase(it);
    // Called even if the map had no such key, because the file may still hold a row that
    // LoadValues skipped.
    Persist(key);
}

// Takes one of three ways: without a usable statement the key is only remembered; with nothing
// outstanding the key is written alone; otherwise all outstanding keys go into one transaction.
// Only keys are remembered, so a retry writes the value of that moment, not the one that failed.
void KeyValueStore::Persist(std::string_view key) {
    if (!upsert.IsPrepared()) {
        unsaved.emplace(key);
        ReportWriteFailure(key, "the store has no usable file");
        return;
    }
    if (unsaved.empty()) {
        if (WriteOne(key) == SQLITE_OK)
            return;
        std::string reason = db.Error();
        unsaved.emplace(key);
        ReportWriteFailure(key, reason);
        return;
    }
    // Earlier writes failed: save everything still missing together with this one, all or nothing.
    unsaved.emplace(key);
    // IMMEDIATE takes the write lock at once, so a busy database fails here and not halfway
    // through the keys.
    int rc = db.Exec("BEGIN IMMEDIATE");
    for (auto it = unsaved.begin(); rc == SQLITE_OK && it != unsaved.end(); ++it)
        rc = WriteOne(*it);
    if (rc == SQLITE_OK)
        rc = db.Exec("COMMIT");
    if (rc == SQLITE_OK) {
        // Cleared only after the commit. If saving "a" failed and "b" is set next, both are
        // written here; if that fails too, both stay for the next change.
        unsaved.clear();
        return;
    }
    // Copied before the rollback, which would replace the connection's last error.
    std::string reason = db.Error();
    // Autocommit is off only inside a transaction. If BEGIN failed, or SQLite has already rolled
    // back by itself, there is nothing to undo.
    if (!sqlite3_get_autocommit(db.Handle()))
        db.Exec("ROLLBACK");
    ReportWriteFailure(key, reason);
}

// The map decides what is written: a key missing from it is deleted from the table, a present one
// is inserted or updated. One function thus serves setting, deleting and retrying.
int KeyValueStore::WriteOne(std::string_view key) {
    auto it = values.find(key);
    SqliteStatement& statement = it == values.end() ? remove : upsert;
    statement.BindText(1, key);
    if (it != values.end()) {
        // A float NaN is bound as NULL under the Float type, and LoadValues turns that pair back
        // into NaN.
        const Value& value = it->second;
        statement.BindInt(2, static_cast<int64_t>(value.index() + 1));
        if (auto* text = std::get_if<std::string>(&value))
            statement.BindText(3, *text);
        else if (auto* integer = std::get_if<int32_t>(&value))
            statement.BindInt(3, *integer);
        else if (float number = std::get<float>(value); std::isnan(number))
            statement.BindNull(3);
        else
            statement.BindDouble(3, number);
    }
    int rc = statement.Step();
    // Makes the statement ready for the next key; bindings can only be changed after a reset.
    statement.Reset();
    // A statement that returns no rows ends with SQLITE_DONE; mapping it to SQLITE_OK lets Persist
    // test a single success code for this and for Exec.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void KeyValueStore::ReportWriteFailure(std::string_view key, const std::string& reason) {
    ++failedWrites;
    // The 20th failure logs its own line and then the closing one; from the 21st on only the
    // counter moves. Later successful writes do not reset it.
    if (failedWrites <= maxReportedFailures)
        Log::Errorf(
            "KeyValueStore: could not save \"{}\" to {}: {}; the value is kept in memory for this run",
            LogValue(key), path.string(), reason);
    if (failedWrites == maxReportedFailures)
        Log::Errorf("KeyValueStore: further failed writes to {} are not reported", path.string());
}

} // namespace ec
