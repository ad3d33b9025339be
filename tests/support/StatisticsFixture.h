/*
 * Keeps a statistics database below the scratch folder while the common application data is
 * redirected for the life of the fixture. RunSql opens the database anew for each call, and
 * CountSomething uses it to make two tables with a few rows.
 */
#pragma once

#include "core/support/Database.h"
#include "support/Folders.h"

// A product folder in the common application data, at first without a database.
class StatisticsFixture : public testing::Test {
protected:
    // Adds only the last level, so ScratchFolder() must exist before the fixture is built.
    StatisticsFixture() { create_directory(file.parent_path()); }

    void RunSql(const char* sql) { ASSERT_TRUE(Execute(OpenDatabase(file).Get(), sql)); }

    void CountSomething()
    {
        RunSql("create table fonts_statistics (unconvertable, chars, fontName);"
               "insert into fonts_statistics values (4, 120, 'Verdana'), (5, -3, 'Café');"
               "create table usage_statistics (statName, statValue);"
               "insert into usage_statistics values ('pages', 7);");
    }

    const fs::path file = ScratchFolder() / L"Vorlane" / L"stats.db";

private:
    decltype(RedirectCommonAppData()) commonAppData = RedirectCommonAppData();
};
