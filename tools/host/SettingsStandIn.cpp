// Stands in for VorlaneSettingsManager.exe: it says that it has been started, and ends.

#include "host/StandInMailslot.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, char*, int)
{
    const HANDLE mailslot =
        CreateFileW(kStandInMailslot, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    const DWORD processId = GetCurrentProcessId();
    DWORD written = 0;
    return WriteFile(mailslot, &processId, sizeof processId, &written, nullptr) ? 0 : 1;
}
