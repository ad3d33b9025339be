/*
 * Drives the start of the settings program with single system calls replaced, to see what the
 * launcher does when each of them fails and what it hands over when they work. A hook lasts as
 * long as the object that holds it, so it has to be alive while the launcher runs. Results are
 * read from the log, from the arguments a spy receives and from the process's handle count.
 */
#include "core/sheet/SettingsLauncher.h"

#include "host/SettingsProgram.h"
#include "support/Folders.h"
#include "support/Memory.h"

#include <tlhelp32.h>
#include <userenv.h>

using namespace testing;

namespace {

// Launches once, and gives the log.
Texts Launch()
{
    // Counted on both sides of the launch, so a handle left open on any failing path shows up
    // here.
    const int handles = Usage::Now().handles;
    LaunchSettingsManager();
    EXPECT_EQ(Usage::Now().handles, handles);
    return TakeLog();
}

TEST(SettingsLauncher, EachFailureEndsTheStartWithARowAndNoOpenHandle)
{
    // The parameter is there only for its lifetime: the hook made in the argument list stays in
    // place until the whole expectation has been evaluated, and is gone before the next one.
    const auto lastRowWith = [](const auto& /*failure*/) { return Launch().back(); };
    LogProcessSessions(); // whatever the system keeps open is open from here on

    EXPECT_THAT(lastRowWith(MAKE_FAIL(OpenProcess, HANDLE{}, 5)),
                AllOf(StartsWith("Could not open process with pid "), EndsWith("; error: 5")));
    EXPECT_EQ(lastRowWith(MAKE_FAIL(OpenProcessToken, FALSE, 6)),
              "Could not open process access token; error: 6");
    EXPECT_EQ(lastRowWith(MAKE_FAIL(DuplicateTokenEx, FALSE, 7)),
              "Could not duplicate access token; error: 7");
    // S_FALSE passes a plain SUCCEEDED test, yet here it must count as a failure; the logged error
    // 1 is its value.
    EXPECT_EQ(lastRowWith(MAKE_FAIL(SHGetKnownFolderPath, S_FALSE, 0)),
              "Could not retrieve path to Program Files folder; error: 1");
    // The folder is found this time, but its name is so long that adding the program's path to it
    // fails.
    EXPECT_EQ(lastRowWith(RedirectProgramFiles(GetModuleHandleW(nullptr), std::wstring(465, L'x'))),
              "Could not concatenate the Vorlane settings manager executable path");
}

// Windows insists on these; Wine would start the program without them.
TEST(SettingsLauncher, HandsOverAPrimaryTokenAndTheUsersUnicodeEnvironment)
{
    void* userEnvironment = nullptr;
    const auto environmentSpy =
        HOOK(CreateEnvironmentBlock, [&](auto real, void** block, HANDLE token, BOOL inherit) {
            // The real call still runs; only the block's address is kept, to be compared with the
            // one given to the new process.
            const BOOL made = real(block, token, inherit);
            userEnvironment = *block;
            return made;
        });
    int starts = 0;
    const auto startSpy = HOOK(CreateProcessAsUserW, [&](auto, HANDLE token, auto, auto, auto, auto,
                                                         BOOL, DWORD flags, void* block, auto...) {
        // Starts with the wrong type, so a query that fails cannot pass for a primary token.
        TOKEN_TYPE type = TokenImpersonation;
        DWORD size = 0;
        GetTokenInformation(token, TokenType, &type, sizeof type, &size);
        EXPECT_EQ(type, TokenPrimary);
        EXPECT_EQ(flags, DWORD(CREATE_NEW_CONSOLE | CREATE_UNICODE_ENVIRONMENT));
        EXPECT_THAT(block, AllOf(NotNull(), Eq(userEnvironment)));
        ++starts;
        // No program is started, which is enough here. The counter proves that the hook, and with
        // it the expectations inside, ran at all.
        return FALSE;
    });

    LaunchSettingsManager();
    EXPECT_EQ(starts, 1);
}

TEST(SettingsLauncher, StartsTheProgramEvenWithoutAProcessListOrAnEnvironment)
{
    const SettingsProgram program(ScratchFolder());
    const auto programFiles = RedirectProgramFiles(GetModuleHandleW(nullptr));
    const auto noList = MAKE_FAIL(CreateToolhelp32Snapshot, INVALID_HANDLE_VALUE, 8);
    const auto noEnvironment = MAKE_FAIL(CreateEnvironmentBlock, FALSE, 9);
    const auto nothingToDestroy = MAKE_FAIL(DestroyEnvironmentBlock, FALSE, 87);
    const auto spy = HOOK(CreateProcessAsUserW, [](auto real, auto... arguments) {
        // Unpacks the eleven arguments of CreateProcessAsUserW by position, so the names must keep
        // the order of its parameters.
        const auto [token, path, commandLine, processSecurity, threadSecurity, inherit, flags,
                    environment, folder, startup, started] = std::tuple(arguments...);
        EXPECT_FALSE(commandLine || inherit || folder);
        EXPECT_STREQ(startup->lpDesktop, L"winsta0\\default");
        return real(arguments...);
    });

    LaunchSettingsManager();
    // The program runs as a process of its own, so its run is awaited before the log is read.
    program.WaitForRun();
    const std::vector<Matcher<std::string>> expected = {
        "Could not create snapshot of processes.",
        "Could not retrieve environment variables, using environment of calling process instead; "
        "error: 9",
        EndsWith("flags=1040, environment=00000000"),
        "Could not destroy environment variables; error: 87"};
    // Other rows may stand between these, and their order is not checked.
    EXPECT_THAT(TakeLog(), IsSupersetOf(expected));
}

TEST(SettingsLauncher, ListsProcessesWhoseSessionIsUnknownToo)
{
    // Fails for every process; the test looks for its own, which is sure to be in the list.
    const auto denied = MAKE_FAIL(ProcessIdToSessionId, FALSE, 5);
    LogProcessSessions();
    EXPECT_THAT(TakeLog(),
                Contains("Could not retrieve the session id for kovrincf_tests.exe (pid " +
                         std::to_string(GetCurrentProcessId()) + "); error: 5"));
}

} // namespace
