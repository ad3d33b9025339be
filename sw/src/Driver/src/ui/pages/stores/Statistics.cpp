/*
 * Turns the rows of two SQLite tables into text lines and sets their counters back to 0. The
 * readers both go through ReadLines, which holds the connection in a local, as the reset does, so
 * no state passes from one call to the next.
 */
#include "pages/stores/Statistics.h"

#include "core/support/Database.h"
#include "core/support/ProductFiles.h"

#include <shlobj.h>

#include <algorithm>
#include <iterator>

namespace {

Connection OpenStatistics()
{
    const auto path = ProductFilePath(CSIDL_COMMON_APPDATA, L"stats.db");
    return path ? OpenDatabase(*path) : Connection();
}

// The query gives a name and a number for each line.
std::vector<std::string> ReadLines(const char* sql, const std::string& lead)
{
    const Connection database = OpenStatistics();
    if (!database)
        return {};

    std::vector<std::string> lines;
    const Statement query = Prepare(database.Get(), sql);
    // Any result but a row ends the loop, so an error halfway through keeps the lines read so far.
    // A statement that could not be prepared gives none.
    while (query && sqlite3_step(query.Get()) == SQLITE_ROW) {
        // SQL NULL comes back as a null pointer, which must not be added to a string. The text is
        // copied at once because the next step invalidates it.
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(query.Get(), 0));
        lines.push_back(lead + (name ? name : "") + ": " +
                        std::to_string(sqlite3_column_int(query.Get(), 1)));
    }
    return lines;
}

} // namespace

std::vector<std::string> ReadFontStatistics()
{
    return ReadLines("select fontName, chars from fonts_statistics;", "Font ");
}

std::vector<std::string> ReadUsageStatistics()
{
    // ReadLines takes columns 0 and 1, so this relies on the table's having its name first and its
    // number second.
    return ReadLines("select * from usage_statistics;", "");
}

std::vector<std::string> GetStatisticsLines()
{
    std::vector<std::string> lines = ReadFontStatistics();
    std::ranges::move(ReadUsageStatistics(), std::back_inserter(lines));
    return lines;
}

void ResetStatistics()
{
    if (const Connection database = OpenStatistics()) {
        // ReadFontStatistics shows only chars; unconvertable is cleared along with it.
        Execute(database.Get(), "update fonts_statistics set chars = 0, unconvertable = 0;");
        Execute(database.Get(), "update usage_statistics set statValue = 0;");
    }
}
