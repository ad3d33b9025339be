#pragma once

#include <windows.h>

inline constexpr HRESULT kInsufficientBuffer = __HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
inline constexpr HRESULT kNotFound = __HRESULT_FROM_WIN32(ERROR_NOT_FOUND);

// The thread's last error as an HRESULT; S_OK when there is none.
HRESULT LastErrorToHResult() noexcept;

// The same for a call that is known to have failed: E_FAIL when it has left no error behind.
HRESULT LastFailure() noexcept;

// Translates one of the module's own status codes.
HRESULT StatusToHResult(DWORD status) noexcept;
