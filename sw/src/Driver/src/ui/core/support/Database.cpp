/*
 * Wraps opening, preparing and executing in SQLite; statements must be released before their
 * connection, which sqlite3_close won't close otherwise.
 */
#include "core/support/Database.h"

#include "core/support/Utf8.h"

Connection OpenDatabase(const std::wstring& path)
{
    Connection database;
    // SQLite may hand out a connection even on failure; it must still be closed.
    if (sqlite3_open(WideToUtf8(path).c_str(), database.Put()) != SQLITE_OK)
        database.Reset();
    return database;
}

Statement Prepare(sqlite3* database, const char* sql) noexcept
{
    Statement statement;
    sqlite3_prepare_v2(database, sql, -1, statement.Put(), nullptr);
    return statement;
}

bool Execute(sqlite3* database, const char* sql) noexcept
{
    return sqlite3_exec(database, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}
