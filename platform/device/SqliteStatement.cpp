/*
 * Wraps one sqlite3_stmt from preparation to finalising. The calls go in order: Prepare, bind,
 * Step, read columns while Step returned SQLITE_ROW, then Reset before binding again.
 */
#include "SqliteStatement.h"

#include <utility>

namespace ec {

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement(std::exchange(other.statement, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(statement);
        statement = std::exchange(other.statement, nullptr);
    }
    return *this;
}

int SqliteStatement::Prepare(sqlite3* db, std::string_view sql) {
    // Finalising null does nothing, so a first Prepare and a repeated one take the same path.
    sqlite3_finalize(statement);
    statement = nullptr;
    // The length is passed along, so the view needs no terminating zero.
    return sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                              &statement, nullptr);
}

int SqliteStatement::BindText(int index, std::string_view text) {
    // An empty view may have no data pointer; SQLite reads a null pointer as NULL, not as "".
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

int SqliteStatement::BindInt(int index, int64_t value) {
    return sqlite3_bind_int64(statement, index, value);
}
int SqliteStatement::BindDouble(int index, double value) {
    return sqlite3_bind_double(statement, index, value);
}
int SqliteStatement::BindNull(int index) {
    return sqlite3_bind_null(statement, index);
}

int SqliteStatement::Step() {
    return sqlite3_step(statement);
}

void SqliteStatement::Reset() {
    sqlite3_reset(statement);
    // sqlite3_reset alone keeps the bindings, which would leave pointers to text the caller may
    // since have freed.
    sqlite3_clear_bindings(statement);
}

int SqliteStatement::ColumnType(int column) const {
    // Ask for the type before reading the value, since a conversion by ColumnText can make it
    // undefined.
    return sqlite3_column_type(statement, column);
}

std::string SqliteStatement::ColumnText(int column) const {
    const unsigned char* text = sqlite3_column_text(statement, column);
    // The size is asked for after the text, because that call may convert the value: the integer
    // 42 becomes "42", 2 bytes.
    int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
                : std::string();
}

int64_t SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int64(statement, column);
}
double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(statement, column);
}

} // namespace ec
