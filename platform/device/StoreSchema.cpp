/*
 * Judges from the application id, the user version and the schema whose database a file is, then
 * creates or stamps the store. InspectStore comes first, and AdoptStore acts on the ownership it
 * found. Ownership starts as Foreign and stays so on an SQLite error, so check rc before believing
 * it.
 */
#include "StoreSchema.h"

#include "SqliteStatement.h"

#include <fmt/format.h>
#include <vector>

namespace ec {

namespace {
struct SchemaObject {
    std::string type, name, sql;
};
} // namespace

StoreInspection InspectStore(SqliteConnection& db) {
    StoreInspection result;
    std::string text;
    if ((result.rc = db.QueryText("PRAGMA application_id", text)) != SQLITE_OK)
        return result;
    const int64_t applicationId = text.empty() ? 0 : std::stoll(text);
    if ((result.rc = db.QueryText("PRAGMA user_version", text)) != SQLITE_OK)
        return result;
    const int64_t userVersion = text.empty() ? 0 : std::stoll(text);

    std::vector<SchemaObject> objects;
    SqliteStatement select;
    // The underscore is escaped because LIKE treats it as a wildcard; SQLite's own "sqlite_"
    // objects must not count as contents.
    if ((result.rc = select.Prepare(db.Handle(), "SELECT type, name, ifnull(sql, '') FROM sqlite_master "
                                                 "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")) !=
        SQLITE_OK)
        return result;
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW)
        objects.push_back({select.ColumnText(0), select.ColumnText(1), select.ColumnText(2)});
    // An error also ends the loop, and a partly read schema must not be judged.
    if (rc != SQLITE_DONE) {
        result.rc = rc;
        return result;
    }

    const SchemaObject* prefs = nullptr;
    for (const SchemaObject& object : objects)
        if (object.type == "table" && object.name == "prefs")
            prefs = &object;
    const bool ours = applicationId == storeApplicationId;
    // A non-zero id of another program settles the matter before the tables are looked at.
    if (!ours && applicationId != 0) {
        result.reason = fmt::format("it is a database of another program (application id {:#x})",
                                    static_cast<uint32_t>(applicationId));
    } else if (objects.empty()) {
        // Without our id, an empty schema is adopted only at user version 0; version 3, say, marks
        // another program's file.
        if (ours || userVersion == 0)
            result.ownership = StoreOwnership::Empty;
        else
            result.reason = fmt::format("it is a database of another program (user version {})", userVersion);
    } else if (prefs && prefs->sql != prefsTableSql) {
        // The definition is compared as exact text, so even different spacing counts as another
        // shape.
        result.reason = "it holds a table \"prefs\" of another shape";
    } else if (prefs && ours) {
        result.ownership = StoreOwnership::Ours;
    } else if (prefs && objects.size() == 1 && userVersion == 0) {
        // With no id to vouch for the file, the table must be the only object and the version 0.
        result.ownership = StoreOwnership::Unstamped;
    } else {
        std::string names;
        for (const SchemaObject& object : objects)
            names += (names.empty() ? "" : ", ") + object.type + " " + object.name;
        result.reason = fmt::format("it is a database of another program ({})", names);
    }
    return result;
}

int AdoptStore(SqliteConnection& db, StoreOwnership ownership) {
    const std::string stamp = fmt::format("PRAGMA application_id = {}", storeApplicationId);
    if (ownership == StoreOwnership::Unstamped)
        return db.Exec(stamp);
    if (ownership != StoreOwnership::Empty)
        return SQLITE_OK;
    // IMMEDIATE takes the write lock at once, so a competing writer shows up here and not halfway
    // through.
    int rc = db.Exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK)
        rc = db.Exec(stamp);
    if (rc == SQLITE_OK)
        rc = db.Exec(prefsTableSql);
    if (rc == SQLITE_OK)
        rc = db.Exec("COMMIT");
    // SQLite rolls back by itself after some errors, and a failed BEGIN opens nothing; autocommit
    // is then on and there is nothing to undo. The ROLLBACK's own result is ignored so that rc
    // keeps the first error.
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db.Handle()))
        db.Exec("ROLLBACK");
    return rc;
}

} // namespace ec
