/*
 * Opens keys of the current user and reads their values into fixed buffers.
 */
#include "core/support/Registry.h"

LSTATUS OpenUserKey(const wchar_t* path, UniqueRegistryKey& key) noexcept
{
    return RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, key.Put());
}

LSTATUS ReadRegistryText(HKEY key, const wchar_t* name, RegistryText& text) noexcept
{
    constexpr DWORD kMaxBytes = 500;
    static_assert(kMaxBytes < sizeof(RegistryText), "The terminator needs room");

    DWORD bytes = kMaxBytes;
    const LSTATUS status =
        RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &bytes);
    // Registry data may lack a terminator. 500 bytes put it at index 250, well within the 500
    // characters.
    text[status == ERROR_SUCCESS ? bytes / sizeof(wchar_t) : 0] = 0;
    return status;
}
