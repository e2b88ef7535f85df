#pragma once
// A thin owner of one SQLite connection for the device module's store: opens, runs statements without
// results, reads single-value pragmas and reports the last error as text. Move-only; closing finalises
// nothing by itself, so statements (SqliteStatement) must be destroyed before their connection.

#include <sqlite3.h>
#include <string>
#include <string_view>

namespace ec {

class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Returns an SQLite result code; on failure the connection is closed again and Error() says why.
    int Open(const std::string& pathOrUri, int flags);
    void Close();
    bool IsOpen() const { return db != nullptr; }
    sqlite3* Handle() const { return db; }

    // Runs SQL that returns no rows (or whose rows are ignored). Returns the result code.
    int Exec(std::string_view sql);
    // The first column of the first row as text, for pragmas such as quick_check and journal_mode.
    int QueryText(std::string_view sql, std::string& value);

    // The last error of this connection as "message (code N)", or the last open failure.
    std::string Error() const;
    int ExtendedErrorCode() const;

private:
    sqlite3* db = nullptr;
    std::string openError;
};

} // namespace ec
