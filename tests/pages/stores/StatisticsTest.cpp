/*
 * Tests reading and resetting the statistics kept in an SQLite file. The fixture supplies the file
 * and its sample rows; the tests then remove tables or the folder, lock the database or make the
 * folder lookup fail. In such cases there are fewer lines or none, without an error or a long
 * wait.
 */
#include "pages/stores/Statistics.h"

#include "host/Files.h"
#include "support/StatisticsFixture.h"

using namespace testing;

namespace {

using Statistics = StatisticsFixture;

TEST_F(Statistics, GivesFontLinesThenUsageLinesAndResetsThemAll)
{
    CountSomething();
    // A null name must still give a line, with nothing before the colon.
    RunSql("insert into usage_statistics values (null, 1);");
    EXPECT_THAT(GetStatisticsLines(),
                ElementsAre("Font Verdana: 120", "Font Café: -3", "pages: 7", ": 1"));

    ResetStatistics();
    EXPECT_THAT(GetStatisticsLines(),
                ElementsAre("Font Verdana: 0", "Font Café: 0", "pages: 0", ": 0"));
    EXPECT_THAT(QueryColumn(file, "select unconvertable from fonts_statistics"), Each("0"));
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(Statistics, WhatIsMissingGivesNoLinesAndDoesNotStopTheRest)
{
    EXPECT_THAT(GetStatisticsLines(), IsEmpty());
    // Reading an empty file must not create tables in it.
    EXPECT_EQ(file_size(file), 0u);

    CountSomething();
    // Resetting the fonts now fails, yet the usage counts must still be set to zero.
    RunSql("drop table fonts_statistics;");
    ResetStatistics();
    EXPECT_THAT(GetStatisticsLines(), ElementsAre("pages: 0"));

    remove_all(file.parent_path());
    EXPECT_THAT(GetStatisticsLines(), IsEmpty());
    // Opening the database must not bring the folder back.
    EXPECT_FALSE(exists(file.parent_path()));
}

TEST_F(Statistics, GivesUpAtOnceOnALockedDatabase)
{
    CountSomething();
    {
        const Connection writer = OpenDatabase(file);
        ASSERT_TRUE(Execute(writer.Get(), "begin exclusive"));
        DWORD askedToWaitMs = 0;
        const auto spy = HOOK(Sleep, [&](auto, DWORD ms) { askedToWaitMs += ms; });
        EXPECT_THAT(GetStatisticsLines(), IsEmpty());
        ResetStatistics();
        EXPECT_LT(askedToWaitMs, 20u); // SQLite always tries a file lock three times, 1 ms apart
    }
    // Still 7, so the reset made during the lock had no effect.
    EXPECT_THAT(ReadUsageStatistics(), ElementsAre("pages: 7"));
}

TEST_F(Statistics, WithoutTheCommonFolderNothingIsOpened)
{
    const auto noFolder = MAKE_FAIL(SHGetFolderPathW, E_FAIL, 0);
    const auto spy = HOOK(CreateFileW, [](auto, const wchar_t* path, auto...) {
        ADD_FAILURE() << "opens " << path;
        return INVALID_HANDLE_VALUE;
    });
    EXPECT_THAT(GetStatisticsLines(), IsEmpty());
    ResetStatistics();
}

} // namespace
