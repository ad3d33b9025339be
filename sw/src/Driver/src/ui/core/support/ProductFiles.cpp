/*
 * Builds a path below a shell folder; S_FALSE, for a folder that does not exist, also gives
 * nothing.
 */
#include "core/support/ProductFiles.h"

#include <windows.h>

#include <shlobj.h>

std::optional<std::wstring> ProductFilePath(int csidl, const wchar_t* fileName)
{
    wchar_t folder[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK)
        return std::nullopt;
    return std::wstring(folder) + L"\\Vorlane\\" + fileName;
}
