#pragma once

#include "platform/Handles.h"

using RegistryText = wchar_t[500];

// Opens a key of the current user for reading.
LSTATUS OpenUserKey(const wchar_t* path, UniqueRegistryKey& key) noexcept;

// Reads a value of any type as text, which is always terminated, and empty after a failure.
// A value of more than 500 bytes gives ERROR_MORE_DATA.
LSTATUS ReadRegistryText(HKEY key, const wchar_t* name, RegistryText& text) noexcept;
