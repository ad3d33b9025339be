/*
 * Writes rows through the log and then reads the database behind it, to check the table's form,
 * the formatting, the upgrade of older files and the behaviour when the file cannot be used. Two
 * kinds of failure are kept apart: some switch logging off for the rest of the process, while
 * others lose a single row and let the next one through. The switch is a shared flag, so a test
 * that trips it must reset it before logging again.
 */
#include "core/support/Log.h"

#include "core/support/Database.h"
#include "host/Files.h"
#include "support/Folders.h"

using namespace testing;

namespace {

fs::path LogFile()
{
    return UserFolder() / L"log.db";
}

void RunSql(const char* sql)
{
    ASSERT_TRUE(Execute(OpenDatabase(LogFile()).Get(), sql));
}

// The older form has no time column, which is what the upgrade has to add.
constexpr char kOldLog[] = "create table messages (source, text);"
                           "insert into messages values ('a', 'one'), ('b', 'two');";

TEST(Log, FirstRowCreatesTheFileAndLaterOnesAppend)
{
    LogMessage("row %d", 1);
    // The second text is full of SQL and format signs but must be stored as it stands, as data.
    LogMessage("%s", "'); drop table messages; -- 100%d");

    EXPECT_THAT(QueryColumn(LogFile(), "select sql from sqlite_master"),
                ElementsAre("CREATE TABLE messages (time TIMESTAMP DEFAULT CURRENT_TIMESTAMP, "
                            "source varchar(10), text varchar(200))"));
    // The condition drops rows without a time, so it also proves that the default timestamp was
    // filled in.
    EXPECT_THAT(QueryColumn(LogFile(), "select source || '|' || text from messages where time"),
                ElementsAre("driver|row 1", "driver|'); drop table messages; -- 100%d"));
}

TEST(Log, FormatsLikePrintfWithWideTextsInUtf8)
{
    LogMessage("%ls|%d|%S|%lc", L"\u00E9\u4E2D", -1, L"wide", L'\u00E9');
    // Null texts print as "(null)", and half a surrogate pair becomes the replacement character
    // instead of spoiling the row.
    LogMessage("%ls %s %ls", nullptr, nullptr, L"a\xD83D");
    LogMessage("%p %#X %i %c %%ls %-4ls|%*d %.2f %lld %lu", 0x12AB, 255, 7, 'x', L"a", 3, 5, 1.5,
               1LL << 40, 9ul);
    // A percent sign with nothing after it is dropped.
    LogMessage("cut at %");
    EXPECT_THAT(TakeLog(),
                ElementsAre("é中|-1|wide|é", "(null) (null) a\uFFFD",
                            "000012AB 0XFF 7 x %ls a   |  5 1.50 1099511627776 9", "cut at "));
}

TEST(Log, CutsALongTextTo499Bytes)
{
    const std::string narrow(600, 'x');
    // The limit must hold on each path: a long format without arguments, a narrow argument and a
    // wide one. The leading "x" counts towards the 499.
    LogMessage(narrow.c_str());
    LogMessage("x%s%d", narrow.c_str(), 1);
    LogMessage("x%ls", std::wstring(600, L'x').c_str());
    EXPECT_EQ(TakeLog(), Texts(3, narrow.substr(0, 499)));
}

TEST(Log, UpgradesAFileOfTheOlderFormOnce)
{
    RunSql(kOldLog);
    LogMessage("new");
    LogMessage("newer");

    // Old rows keep their text but get a new source and a time. The note about the update appears
    // once, although two rows were logged.
    EXPECT_THAT(QueryColumn(LogFile(), "select source || '|' || text from messages where time"),
                ElementsAre("old message|one", "old message|two",
                            "driver|Updated database in driver", "driver|new", "driver|newer"));
    // No helper table may be left behind by the upgrade.
    EXPECT_THAT(QueryColumn(LogFile(), "select name from sqlite_master"), ElementsAre("messages"));
}

TEST(Log, AFileThatCannotBeUpgradedIsLeftAsItWas)
{
    // The first file has the right table with the wrong column, the second lacks the table
    // altogether.
    for (const char* content : {"create table messages (note); insert into messages values (1);",
                                "create table other (text);"}) {
        remove(LogFile());
        RunSql(content);
        const std::string before = ReadWholeFile(LogFile());
        // The previous round switched logging off, and without this reset the second file would
        // never be tried.
        LoggingDisabled = false;

        LogMessage("lost");
        EXPECT_TRUE(LoggingDisabled) << content;
        EXPECT_TRUE(ReadWholeFile(LogFile()) == before) << content;
    }
}

TEST(Log, AMissingFolderSwitchesLoggingOffForGood)
{
    remove(UserFolder());
    LogMessage("lost");
    EXPECT_FALSE(exists(UserFolder()));

    // Bringing the folder back must not revive the log, so it stays empty.
    create_directory(UserFolder());
    LogMessage("lost too");
    EXPECT_TRUE(is_empty(UserFolder()));
}

TEST(Log, WithoutALocalDataFolderNothingIsOpened)
{
    const auto noFolder = MAKE_FAIL(SHGetFolderPathW, E_FAIL, 0);
    int opened = 0;
    const auto spy = HOOK(CreateFileW, [&](auto real, auto... arguments) {
        ++opened;
        return real(arguments...);
    });
    LogMessage("lost");
    EXPECT_TRUE(LoggingDisabled);
    EXPECT_EQ(opened, 0);
}

TEST(Log, ALockedOrForeignFileLosesTheRowButNotTheLog)
{
    // These bytes are no database. The row is lost and the file kept as it is, and once it is
    // removed logging works again.
    WriteWholeFile(LogFile(), std::string(4096, 'x'));
    LogMessage("lost");
    EXPECT_EQ(ReadWholeFile(LogFile()), std::string(4096, 'x'));
    remove(LogFile());

    LogMessage("first");
    // In SQLite the first lock keeps out other writers, and the second normally readers as well.
    // The connection closes at the end of each round and so releases its lock.
    for (const char* lock : {"begin immediate", "begin exclusive"}) {
        const Connection writer = OpenDatabase(LogFile());
        ASSERT_TRUE(Execute(writer.Get(), lock));
        LogMessage("lost");
    }
    LogMessage("second");
    EXPECT_THAT(TakeLog(), ElementsAre("first", "second"));
}

} // namespace
