#pragma once

#include "platform/Handles.h"

#include <sqlite3.h>

#include <string>

// Owners for SQLite's objects. No busy timeout is ever set: we run on the host's threads, so a call
// that meets another connection's lock gives up at once.
using Connection = UniqueResource<sqlite3*, CloseWith<sqlite3_close>>;
using Statement = UniqueResource<sqlite3_stmt*, CloseWith<sqlite3_finalize>>;

// Creates a missing file, but not a missing folder. Empty after a failure.
Connection OpenDatabase(const std::wstring& path);

// Empty after a failure.
Statement Prepare(sqlite3* database, const char* sql) noexcept;

bool Execute(sqlite3* database, const char* sql) noexcept;
