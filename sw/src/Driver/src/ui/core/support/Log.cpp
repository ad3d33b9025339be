/*
 * Writes each message as one row of a SQLite file. LogMessage formats the text, then OpenLog finds
 * the file, creates the table in a new one or upgrades an old one, and InsertRow stores the row.
 * When OpenLog comes back empty, LoggingDisabled is set and later calls return before they format
 * anything.
 */
#include "core/support/Log.h"

#include "core/support/Database.h"
#include "core/support/LogText.h"
#include "core/support/ProductFiles.h"

#include <shlobj.h>

#include <algorithm>

namespace {

constexpr size_t kMaxTextBytes = 499;

// Serves both a new file and the upgrade, so both end up with the same columns. The inserts name
// only source and text, and the default fills in the time.
constexpr char kCreateTable[] = "create table messages (time TIMESTAMP DEFAULT CURRENT_TIMESTAMP, "
                                "source varchar(10), text varchar(200));";

bool IsNewFile(const std::wstring& path)
{
    // A missing folder gives a different error, so it does not count as a new file.
    return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
           GetLastError() == ERROR_FILE_NOT_FOUND;
}

// Only SQLITE_ERROR says that the column is missing; a locked or foreign file answers otherwise.
bool LacksTimeColumn(sqlite3* database)
{
    return sqlite3_table_column_metadata(database, nullptr, "messages", "time", nullptr, nullptr,
                                         nullptr, nullptr, nullptr) == SQLITE_ERROR;
}

// Empty when the log can't be used.
Connection OpenLog()
{
    const auto path = ProductFilePath(CSIDL_LOCAL_APPDATA, L"log.db");
    if (!path)
        return {};

    // Asked before the open, because a file that the open has created would no longer look new.
    const bool isNew = IsNewFile(*path);
    Connection log = OpenDatabase(*path);
    if (!log)
        return {};

    const bool ready = isNew ? Execute(log.Get(), kCreateTable)
                             : !LacksTimeColumn(log.Get()) || UpgradeLogDatabase(log.Get());
    return ready ? std::move(log) : Connection();
}

void InsertRow(sqlite3* log, const std::string& text)
{
    const Statement insert =
        Prepare(log, "insert into messages (source, text) values ('driver', ?);");
    // SQLITE_STATIC makes SQLite use the caller's buffer without a copy, so `text` must stay
    // unchanged until the step is done.
    if (insert && sqlite3_bind_text(insert.Get(), 1, text.c_str(), -1, SQLITE_STATIC) == SQLITE_OK)
        sqlite3_step(insert.Get());
}

} // namespace

void LogMessage(const char* format, ...)
{
    if (LoggingDisabled)
        return;

    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatLogText(kMaxTextBytes, format, arguments);
    va_end(arguments);

    if (const Connection log = OpenLog())
        InsertRow(log.Get(), text);
    else
        LoggingDisabled = true;
}

bool UpgradeLogDatabase(sqlite3* database) noexcept
{
    // The old table has to move aside before the new one can take its name. Old rows keep their
    // text, but their time is that of the upgrade.
    static constexpr const char* kSteps[] = {
        "ALTER TABLE messages RENAME TO tempOldMsgs;",
        kCreateTable,
        "INSERT INTO messages (source, text) SELECT 'old message', text FROM tempOldMsgs;",
        "DROP TABLE tempOldMsgs;",
        "insert into messages (source, text) values ('driver', 'Updated database in driver');",
    };
    const auto run = [database](const char* sql) { return Execute(database, sql); };

    if (!run("BEGIN;"))
        return false;
    // all_of stops at the first step that fails, and the rollback then brings the old table back.
    if (std::ranges::all_of(kSteps, run) && run("COMMIT;"))
        return true;
    run("ROLLBACK;");
    return false;
}
