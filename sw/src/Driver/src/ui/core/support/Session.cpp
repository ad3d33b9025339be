/*
 * Finds the session of this process and writes its number as plain digits to session.tmp.
 * WriteSessionIdFile takes the id from LogOwnSessionId and the folder from GetLocalAppDataPath,
 * which reads the user's volatile environment in the registry. A step that fails is logged and
 * ends the work.
 */
#include "core/support/Session.h"

#include "core/support/Log.h"
#include "core/support/Utf8.h"

#include <string>

DWORD LogOwnSessionId()
{
    const DWORD process = GetCurrentProcessId();
    DWORD session = 0;
    if (!ProcessIdToSessionId(process, &session)) {
        // GetLastError is evaluated as an argument, before LogMessage can change the last error.
        LogMessage("Could not retrieve the session id for own process (pid %d); error: %d", process,
                   GetLastError());
        return 0;
    }
    LogMessage("Own process has process id %d and runs in session %d", process, session);
    return session;
}

DWORD GetLocalAppDataPath(RegistryText& path) noexcept
{
    UniqueRegistryKey key;
    const LSTATUS status = OpenUserKey(L"Volatile Environment", key);
    return status == ERROR_SUCCESS ? ReadRegistryText(key.Get(), L"LOCALAPPDATA", path) : status;
}

void WriteSessionIdFile()
{
    const DWORD session = LogOwnSessionId();
    if (session == 0)
        return;

    RegistryText folder;
    // If the key can't be opened, `folder` is never filled, so it may be used only after a result
    // of 0.
    if (const DWORD error = GetLocalAppDataPath(folder)) {
        LogMessage("ERROR reading user location from registry. Error number %d", error);
        return;
    }

    // Made before the file is emptied, so that running out of memory can't leave it that way.
    const std::string digits = std::to_string(session);
    const std::wstring path = std::wstring(folder) + L"\\Vorlane\\session.tmp";
    // CREATE_ALWAYS empties an existing file. Otherwise 12 written over 345 would read as 125.
    // Sharing lets other processes open the file meanwhile.
    const UniqueHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) {
        LogMessage("Could not create file (%s) to write the session id to",
                   WideToUtf8(path).c_str());
        return;
    }

    DWORD written = 0;
    if (!WriteFile(file.Get(), digits.data(), digits.size(), &written, nullptr))
        LogMessage("Error (%d) in writing session id to file: %d bytes written, %d bytes expected",
                   GetLastError(), written, digits.size());
}
