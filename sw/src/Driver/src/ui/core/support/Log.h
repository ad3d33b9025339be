#pragma once

#include <atomic>

struct sqlite3;

// Set for good by the first failure to find, open, create or upgrade the log file.
inline std::atomic<bool> LoggingDisabled = false;

// Adds one row of at most 499 bytes to the user's log.db; "%ls" arguments are stored as UTF-8.
//
// Every call opens and closes the file, so it may come from any thread at any time, and a row that
// meets another writer's lock is lost. It changes the thread's last error, and it throws when
// memory runs out or the path is not valid UTF-16: call it inside a boundary guard.
void LogMessage(const char* format, ...);

// Gives a log from before the `time` column the current form: wholly, or not at all.
bool UpgradeLogDatabase(sqlite3* database) noexcept;
