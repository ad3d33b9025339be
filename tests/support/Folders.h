#pragma once

// The machine-wide folders, moved into the scratch profile for the length of a scope.

#include "support/Hook.h"
#include "support/Profile.h"

#include <shlobj.h>
#include <shlwapi.h>

inline auto RedirectProgramFiles(HMODULE module, fs::path folder = ScratchFolder())
{
    return HOOK_IN(module, SHGetKnownFolderPath,
                   [folder](auto, REFKNOWNFOLDERID id, DWORD, HANDLE, wchar_t** path) {
                       return id == FOLDERID_ProgramFilesX86 ? SHStrDupW(folder.c_str(), path)
                                                             : E_INVALIDARG;
                   });
}

inline auto RedirectCommonAppData()
{
    return HOOK(SHGetFolderPathW,
                [](auto real, HWND window, int csidl, HANDLE token, DWORD flags, wchar_t* path) {
                    if (csidl != CSIDL_COMMON_APPDATA)
                        return real(window, csidl, token, flags, path);
                    lstrcpynW(path, ScratchFolder().c_str(), MAX_PATH);
                    return S_OK;
                });
}

// An ANSI path for a settings file.
inline std::string SettingsPath()
{
    return (ScratchFolder() / L"settings.xml").string();
}
