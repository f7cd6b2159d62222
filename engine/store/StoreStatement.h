#pragma once

#include <sqlite3.h>

#include <string_view>

namespace engine {

// One prepared statement, kept for the life of its connection.
class StoreStatement {
  public:
    StoreStatement() = default;
    ~StoreStatement() { sqlite3_finalize(m_stmt); }
    StoreStatement(const StoreStatement&) = delete;
    StoreStatement& operator=(const StoreStatement&) = delete;

    // Returns the SQLite result code.
    int Prepare(sqlite3* db, const char* sql) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
    }

    sqlite3_stmt* Get() const { return m_stmt; }

  private:
    sqlite3_stmt* m_stmt = nullptr;
};

// One run of a prepared statement: binds parameters, steps, and leaves the statement reset and its
// bindings cleared when it goes out of scope, so no read transaction stays open between calls.
class StoreStatementRun {
  public:
    explicit StoreStatementRun(const StoreStatement& statement) : m_stmt(statement.Get()) {}
    ~StoreStatementRun() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    StoreStatementRun(const StoreStatementRun&) = delete;
    StoreStatementRun& operator=(const StoreStatementRun&) = delete;

    void BindText(int index, std::string_view text) {
        // A null pointer would bind SQL NULL; an empty view must stay an empty text.
        const char* data = text.data() != nullptr ? text.data() : "";
        sqlite3_bind_text64(m_stmt, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    void BindInt(int index, int value) { sqlite3_bind_int(m_stmt, index, value); }
    void BindDouble(int index, double value) { sqlite3_bind_double(m_stmt, index, value); }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return sqlite3_step(m_stmt); }
    sqlite3_stmt* Get() const { return m_stmt; }

  private:
    sqlite3_stmt* m_stmt;
};

}  // namespace engine
