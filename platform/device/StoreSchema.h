#pragma once
// StoreSchema: what a database file at the store's path holds, and how the store makes one its own. The
// store's database has one table "prefs" and this game's application id in its header. A file is adopted
// only when it is empty, when it carries the application id, or when it holds nothing but the "prefs" table
// exactly as the game has always created it (stores made before the id was stamped); anything else
// belongs to another program or is damaged, and is left as it is for the store to move aside.

#include "SqliteConnection.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ec {

// "ECAR" in the database header's application id field.
inline constexpr int32_t storeApplicationId = 0x45434152;

// The table as SQLite keeps its definition in the schema.
inline constexpr std::string_view prefsTableSql = "CREATE TABLE prefs ("
                                                  "key TEXT PRIMARY KEY NOT NULL, "
                                                  "type INTEGER NOT NULL, "
                                                  "value) WITHOUT ROWID";

enum class StoreOwnership {
    Empty,     // no table and no id: a new file, adopted
    Ours,      // the application id and the "prefs" table
    Unstamped, // only the "prefs" table, without the id: a store of an earlier version, adopted and stamped
    Foreign,   // another program's database, or a "prefs" table of another shape
};

struct StoreInspection {
    StoreOwnership ownership = StoreOwnership::Foreign;
    std::string reason; // for Foreign: what the file holds instead
    int rc = SQLITE_OK; // an SQLite error met while reading the schema
};

// Reads the header and the schema; writes nothing.
StoreInspection InspectStore(SqliteConnection& db);

// Makes an Empty file a store (the table and the id, in one transaction) or stamps an Unstamped one.
// Returns an SQLite result code.
int AdoptStore(SqliteConnection& db, StoreOwnership ownership);

} // namespace ec
