/*
 * Starts the settings program under a duplicate of the calling process's own token and reports
 * progress and failures to the log. LaunchSettingsManager first logs the running processes, then
 * obtains the token, the program path and the environment block in that order, and passes all
 * three to StartProgram. Without a token or a path it gives up; without an environment block it
 * goes on. Handles and memory sit in Unique wrappers, so an early return releases what was opened
 * before it.
 */
#include "core/sheet/SettingsLauncher.h"

#include "core/support/Log.h"
#include "core/support/Session.h"
#include "platform/Handles.h"

#include <shlobj.h>
#include <tlhelp32.h>
#include <userenv.h>

#include <strsafe.h>

namespace {

using ProgramPath = wchar_t[500];
using UniqueEnvironment = UniqueResource<void*, CloseWith<DestroyEnvironmentBlock>>;

// Empty after a failure. The process handle is closed on return, but the token handle doesn't
// depend on it.
UniqueHandle OpenOwnToken()
{
    const DWORD processId = GetCurrentProcessId();
    const UniqueHandle process(OpenProcess(MAXIMUM_ALLOWED, FALSE, processId));
    if (!process) {
        LogMessage("Could not open process with pid %d; error: %d", processId, GetLastError());
        return {};
    }
    LogMessage("OpenProcess returned %#X", process.Get());

    // TOKEN_DUPLICATE is what DuplicateTokenEx demands of the source handle in DuplicateOwnToken.
    constexpr DWORD kAccess = TOKEN_ASSIGN_PRIMARY | TOKEN_DUPLICATE | TOKEN_QUERY | READ_CONTROL;
    UniqueHandle token;
    if (!OpenProcessToken(process.Get(), kAccess, token.Put())) {
        LogMessage("Could not open process access token; error: %d", GetLastError());
        return {};
    }
    LogMessage("OpenProcessToken returned %#X", token.Get());
    return token;
}

UniqueHandle DuplicateOwnToken()
{
    const UniqueHandle token = OpenOwnToken();
    UniqueHandle duplicate;
    // If the token couldn't be opened, the duplication is skipped and the still empty duplicate is
    // returned; OpenOwnToken has logged the reason. CreateProcessAsUserW takes a primary token,
    // hence TokenPrimary.
    if (token && !DuplicateTokenEx(token.Get(), MAXIMUM_ALLOWED, nullptr, SecurityIdentification,
                                   TokenPrimary, duplicate.Put())) {
        LogMessage("Could not duplicate access token; error: %d", GetLastError());
        return {};
    }
    return duplicate;
}

// The array is passed by reference to keep its size: sizeof path is 1000 bytes for 500 wide
// characters, and StringCbPrintfW counts in bytes. A path that doesn't fit, terminator included,
// is refused, so a cut path is not used.
bool GetProgramPath(ProgramPath& path)
{
    UniqueTaskMemory<wchar_t> folder;
    if (const HRESULT hr = SHGetKnownFolderPath(FOLDERID_ProgramFilesX86, 0, nullptr, folder.Put());
        hr != S_OK) {
        LogMessage("Could not retrieve path to Program Files folder; error: %d", hr);
        return false;
    }
    LogMessage("Program files folder path: %ls", folder.Get());

    if (FAILED(StringCbPrintfW(path, sizeof path, L"%ls\\Vorlane\\VorlaneSettingsManager.exe",
                               folder.Get()))) {
        LogMessage("Could not concatenate the Vorlane settings manager executable path");
        return false;
    }
    LogMessage("Settings Manager executable path: %ls", path);
    return true;
}

UniqueEnvironment CreateUserEnvironment(HANDLE token)
{
    void* environment = nullptr;
    // TRUE lets the block inherit this process's variables too. An empty result becomes a null
    // pointer in CreateProcessAsUserW, which then gives the child the caller's environment.
    if (CreateEnvironmentBlock(&environment, token, TRUE))
        return UniqueEnvironment(environment);
    LogMessage("Could not retrieve environment variables, using environment of calling process "
               "instead; error: %d",
               GetLastError());
    return {};
}

void StartProgram(const wchar_t* path, HANDLE token, void* environment)
{
    // CreateEnvironmentBlock makes UTF-16 text, and CREATE_UNICODE_ENVIRONMENT is needed for it to
    // be read as such.
    constexpr DWORD kFlags = CREATE_NEW_CONSOLE | CREATE_UNICODE_ENVIRONMENT;
    // The interactive desktop, named so that the program's windows don't depend on the caller's
    // desktop. It is a local array because lpDesktop is a pointer to non-const characters.
    wchar_t desktop[] = L"winsta0\\default";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.lpDesktop = desktop;
    LogMessage("CreateProcess other args: token=%p, flags=%d, environment=%p", token, kFlags,
               environment);

    PROCESS_INFORMATION started = {};
    // The path goes in as the application name, so the spaces in it need no quotes. FALSE keeps
    // our inheritable handles out of the child.
    if (!CreateProcessAsUserW(token, path, nullptr, nullptr, nullptr, FALSE, kFlags, environment,
                              nullptr, &startup, &started)) {
        LogMessage("Could not create Vorlane Settings Manager process; error: %d", GetLastError());
        return;
    }
    // Both handles belong to us and are closed on return; that doesn't end the program.
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    LogMessage("Created new Vorlane Settings Manager process; pid: %d", started.dwProcessId);
}

void LogSessionOf(const PROCESSENTRY32W& process)
{
    DWORD session = 0;
    // The snapshot is a picture of one moment, so a process may have ended by now and the query
    // may fail. That costs one row, not the list.
    if (ProcessIdToSessionId(process.th32ProcessID, &session))
        LogMessage("Found process %ls, in session %d, with process id %d", process.szExeFile,
                   session, process.th32ProcessID);
    else
        LogMessage("Could not retrieve the session id for %ls (pid %d); error: %d",
                   process.szExeFile, process.th32ProcessID, GetLastError());
}

} // namespace

void LaunchSettingsManager()
{
    LogMessage("Calling Vorlane Settings Manager from kovrincf");
    LogProcessSessions();

    const UniqueHandle token = DuplicateOwnToken();
    ProgramPath path;
    // The path is not looked up when there is no token. Both functions have logged their own
    // failures.
    if (!token || !GetProgramPath(path))
        return;

    UniqueEnvironment environment = CreateUserEnvironment(token.Get());
    StartProgram(path, token.Get(), environment.Get());

    // By hand, since a destructor could not log the failure.
    if (!DestroyEnvironmentBlock(environment.Detach()))
        LogMessage("Could not destroy environment variables; error: %d", GetLastError());
}

void LogProcessSessions()
{
    const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) {
        LogMessage("Could not create snapshot of processes.");
        return;
    }

    PROCESSENTRY32W process = {};
    // Process32FirstW fails unless the size is set beforehand.
    process.dwSize = sizeof process;
    if (!Process32FirstW(snapshot.Get(), &process)) {
        LogMessage("Could not get first process from snapshot with all processes.");
        return;
    }

    LogOwnSessionId();
    LogMessage("Console session id: %d", WTSGetActiveConsoleSessionId());
    // Process32FirstW has already filled in the first entry, so it is logged before the next is
    // fetched.
    do
        LogSessionOf(process);
    while (Process32NextW(snapshot.Get(), &process));
}
