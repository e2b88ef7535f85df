#pragma once
// An owned prepared statement. Values go in only through bound parameters (1-based indices); text is bound
// with its length, so keys and values may hold any bytes. Bound text is not copied: it must stay alive
// until Reset(), which makes the statement ready for the next use and clears its bindings. Move-only.

#include <cstdint>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace ec {

class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    int Prepare(sqlite3* db, std::string_view sql);
    bool IsPrepared() const { return statement != nullptr; }

    int BindText(int index, std::string_view text);
    int BindInt(int index, int64_t value);
    int BindDouble(int index, double value);
    int BindNull(int index);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    void Reset();

    int ColumnType(int column) const;
    std::string ColumnText(int column) const;
    int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;

private:
    sqlite3_stmt* statement = nullptr;
};

} // namespace ec
