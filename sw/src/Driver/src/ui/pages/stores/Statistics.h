#pragma once

// The counters in stats.db, which another component of the product creates and fills.
// Nothing here reports a failure: a missing or locked database gives no lines and resets nothing.

#include <string>
#include <vector>

// "Font Arial: 120", in UTF-8.
std::vector<std::string> ReadFontStatistics();

// "pages: 7", in UTF-8.
std::vector<std::string> ReadUsageStatistics();

// The font lines, then the usage lines.
std::vector<std::string> GetStatisticsLines();

// Sets every counter to 0 and keeps the rows.
void ResetStatistics();
