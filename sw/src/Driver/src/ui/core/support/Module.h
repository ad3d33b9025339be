#pragma once

#include <windows.h>

#include <atomic>

// Set at process attach; the module that holds our dialogs and strings.
inline HINSTANCE ModuleHandle = nullptr;

// The module must stay loaded while either of these is not 0.
inline std::atomic<LONG> ObjectCount = 0;
inline std::atomic<LONG> ServerLockCount = 0;
