/*
 * Tests what DllMain does on process attach: it writes the session id to a file in the user's
 * folder and logs what went wrong if it can't, yet reports success. The tests call DllMain
 * directly, with system functions hooked or the registry value for the local application data
 * folder changed, then compare the file and the log. AttachInSession fakes the session for a
 * single call.
 */
#include "core/support/Module.h"
#include "core/support/Session.h"
#include "core/support/Utf8.h"
#include "host/Files.h"
#include "support/Hook.h"
#include "support/Memory.h"
#include "support/Profile.h"

using namespace testing;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* reserved);

namespace {

fs::path SessionFile()
{
    return UserFolder() / L"session.tmp";
}

void AttachInSession(DWORD session)
{
    const auto inSession = HOOK(ProcessIdToSessionId, [=](auto, DWORD, DWORD* result) {
        *result = session;
        return TRUE;
    });
    EXPECT_TRUE(DllMain(ModuleHandle, DLL_PROCESS_ATTACH, nullptr));
}

TEST(DllMain, EveryAttachWritesTheSessionIdAnew)
{
    AttachInSession(12);
    EXPECT_EQ(ReadWholeFile(SessionFile()), "12");
    // The shorter number comes second for a reason: writing over 12 without truncating would leave
    // 32.
    AttachInSession(3);
    EXPECT_EQ(ReadWholeFile(SessionFile()), "3");
}

TEST(DllMain, WritesNothingInSessionZeroOrForOtherReasons)
{
    // These calls must not log either: the list expected below holds just the two lines of the
    // process attaches.
    for (const DWORD reason : {DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH})
        EXPECT_TRUE(DllMain(nullptr, reason, this));
    AttachInSession(0);
    const auto noSession = MAKE_FAIL(ProcessIdToSessionId, FALSE, ERROR_ACCESS_DENIED);
    EXPECT_TRUE(DllMain(ModuleHandle, DLL_PROCESS_ATTACH, nullptr));

    const std::string pid = std::to_string(GetCurrentProcessId());
    EXPECT_THAT(TakeLog(),
                ElementsAre("Own process has process id " + pid + " and runs in session 0",
                            "Could not retrieve the session id for own process (pid " + pid +
                                "); error: 5"));
    EXPECT_FALSE(exists(SessionFile()));
}

TEST(DllMain, LogsWhyTheFileWasNotWritten)
{
    {
        // SQLite writes through this function too, but always at an offset.
        const auto diskFull = HOOK(WriteFile, [](auto real, HANDLE file, const void* data,
                                                 DWORD size, DWORD* written, OVERLAPPED* offset) {
            SetLastError(ERROR_DISK_FULL);
            // A write without an OVERLAPPED fails, here the two bytes of 12, and ERROR_DISK_FULL
            // is the 112 in the message.
            return offset ? real(file, data, size, written, offset) : FALSE;
        });
        AttachInSession(12);
    }
    EXPECT_EQ(TakeLog().back(),
              "Error (112) in writing session id to file: 0 bytes written, 2 bytes expected");

    // The folder exists but lacks the subfolder, so creating the file fails, and DllMain must not
    // make the subfolder itself.
    const fs::path elsewhere = UserFolder() / L"elsewhere";
    create_directory(elsewhere);
    SetUserValue(L"Volatile Environment", L"LOCALAPPDATA", elsewhere.native());
    AttachInSession(1);
    EXPECT_EQ(TakeLog().back(), "Could not create file (" + WideToUtf8(elsewhere.native()) +
                                    "\\Vorlane\\session.tmp) to write the session id to");
    EXPECT_TRUE(is_empty(elsewhere));

    // Error 2, ERROR_FILE_NOT_FOUND, is the registry's answer for a missing value.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Volatile Environment", L"LOCALAPPDATA");
    AttachInSession(1);
    EXPECT_EQ(TakeLog().back(), "ERROR reading user location from registry. Error number 2");
}

TEST(DllMain, TheRegistryPathIsBoundedAndAlwaysTerminated)
{
    RegistryText path;
    // Filled so that a missing terminator would show as trailing question marks.
    std::ranges::fill(path, L'?');
    SetUserValue(L"Volatile Environment", L"LOCALAPPDATA", std::wstring(250, L'x'), false);
    EXPECT_EQ(GetLocalAppDataPath(path), DWORD(ERROR_SUCCESS));
    EXPECT_EQ(path, std::wstring(250, L'x'));

    // Stored with its terminator, the same text no longer fits.
    SetUserValue(L"Volatile Environment", L"LOCALAPPDATA", std::wstring(250, L'x'));
    EXPECT_EQ(GetLocalAppDataPath(path), DWORD(ERROR_MORE_DATA));
}

TEST(DllMain, LetsNoExceptionOut)
{
    BOOL loaded = FALSE;
    EXPECT_TRUE(RunWithShortage(
        {1, true}, [&] { loaded = DllMain(ModuleHandle, DLL_PROCESS_ATTACH, nullptr); }));
    EXPECT_TRUE(loaded);

    // A lone surrogate has no UTF-8 form; AttachInSession checks that DllMain still returns TRUE.
    SetUserValue(L"Volatile Environment", L"LOCALAPPDATA", L"C:\\lone \xD83D surrogate");
    AttachInSession(1);
}

} // namespace
