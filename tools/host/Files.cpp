/*
 * Finds the program's folder and reads files and database columns whole into memory. Failures to
 * open or to query become exceptions that carry the path or the SQL, so callers need not check the
 * results.
 */
#include "host/Files.h"

#include "core/support/Database.h"
#include "core/support/Utf8.h"
#include "host/Require.h"

#include <fstream>
#include <sstream>

std::filesystem::path BuildFolder()
{
    wchar_t program[4 * MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, std::size(program));
    return std::filesystem::path(program).parent_path();
}

std::string ReadWholeFile(const std::filesystem::path& path)
{
    // Binary mode keeps carriage returns as they are in the file.
    std::ifstream file(path, std::ios::binary);
    Require(file.good(), "cannot read " + WideToUtf8(path.native()));
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::vector<std::string> QueryColumn(const std::filesystem::path& database, const std::string& sql)
{
    const Connection connection = OpenDatabase(database);
    Require(!!connection, "cannot open " + WideToUtf8(database.native()));
    const Statement query = Prepare(connection.Get(), sql.c_str());
    Require(!!query, sql + ": " + sqlite3_errmsg(connection.Get()));

    std::vector<std::string> rows;
    int status;
    while ((status = sqlite3_step(query.Get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query.Get(), 0));
        // SQL null comes as a null pointer, from which no string can be made. It reads the same as
        // the text 'NULL'.
        rows.emplace_back(text ? text : "NULL");
    }
    // The loop also ends on an error, and the rows would then be incomplete.
    Require(status == SQLITE_DONE, sql + ": " + sqlite3_errstr(status));
    return rows;
}
