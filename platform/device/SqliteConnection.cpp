/*
 * Opens one sqlite3 handle, runs SQL on it through short-lived SqliteStatement objects, and turns
 * its last error into text. A null db means closed. A failed Open leaves no handle to ask, so its
 * message is kept in openError, which Error() returns while db is null.
 */
#include "SqliteConnection.h"

#include "SqliteStatement.h"

#include <cstring>
#include <fmt/format.h>
#include <utility>

namespace ec {

SqliteConnection::~SqliteConnection() {
    Close();
}

// The source is left closed, so its destructor cannot close the handle that now belongs here.
SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : db(std::exchange(other.db, nullptr)), openError(std::move(other.openError)) {}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept {
    if (this != &other) {
        Close();
        db = std::exchange(other.db, nullptr);
        openError = std::move(other.openError);
    }
    return *this;
}

int SqliteConnection::Open(const std::string& pathOrUri, int flags) {
    Close();
    openError.clear();
    int rc = sqlite3_open_v2(pathOrUri.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // Read before Close(), because the message belongs to the handle. SQLite normally supplies
        // a handle even on failure; without one, only rc is left to describe the error.
        openError = db ? fmt::format("{} (code {})", sqlite3_errmsg(db), sqlite3_extended_errcode(db))
                       : fmt::format("{} (code {})", sqlite3_errstr(rc), rc);
        Close();
        return rc;
    }
    // Later calls return extended codes, such as 266 instead of 10 for a failed read, so mask with
    // 0xff before comparing with a primary code.
    sqlite3_extended_result_codes(db, 1);
    return rc;
}

void SqliteConnection::Close() {
    if (db) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
}

int SqliteConnection::Exec(std::string_view sql) {
    SqliteStatement statement;
    int rc = statement.Prepare(db, sql);
    if (rc != SQLITE_OK)
        return rc;
    // Rows are stepped over until the statement has run to its end. Only the first statement in
    // sql is compiled.
    while ((rc = statement.Step()) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqliteConnection::QueryText(std::string_view sql, std::string& value) {
    SqliteStatement statement;
    int rc = statement.Prepare(db, sql);
    if (rc != SQLITE_OK)
        return rc;
    rc = statement.Step();
    if (rc == SQLITE_ROW) {
        value = statement.ColumnText(0);
        return SQLITE_OK;
    }
    // No row is still a success, with an empty value.
    value.clear();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string SqliteConnection::Error() const {
    if (!db)
        return openError.empty() ? std::string("not open") : openError;
    const int code = sqlite3_extended_errcode(db);
    const int primary = code & 0xff;
    // For a failed read or write the system's reason tells a full disk, a file-size limit (EFBIG) or a
    // missing permission apart, which SQLite reports alike.
    const int systemError = primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN
                                ? sqlite3_system_errno(db)
                                : 0;
    if (systemError != 0)
        return fmt::format("{} (code {}, {})", sqlite3_errmsg(db), code, std::strerror(systemError));
    return fmt::format("{} (code {})", sqlite3_errmsg(db), code);
}

int SqliteConnection::ExtendedErrorCode() const {
    return db ? sqlite3_extended_errcode(db) : SQLITE_CANTOPEN;
}

} // namespace ec
