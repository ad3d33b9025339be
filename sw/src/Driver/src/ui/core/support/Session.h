#pragma once

#include "core/support/Registry.h"

// Logs and returns the session of this process; 0 also when it can't be had.
DWORD LogOwnSessionId();

// Reads the user's LOCALAPPDATA from the registry. Returns a Win32 error code.
DWORD GetLocalAppDataPath(RegistryText& path) noexcept;

// Tells the product's other components which session the user prints from, through session.tmp.
// Does nothing in session 0, and only logs its failures.
void WriteSessionIdFile();
