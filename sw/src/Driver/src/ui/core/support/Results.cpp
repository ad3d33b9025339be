/*
 * Turns Win32 errors and the module's status codes into HRESULTs.
 */
#include "core/support/Results.h"

HRESULT LastErrorToHResult() noexcept
{
    const DWORD error = GetLastError();
    return HRESULT_FROM_WIN32(error);
}

HRESULT LastFailure() noexcept
{
    const HRESULT hr = LastErrorToHResult();
    // An error of 0 converts to S_OK, which would report the failed call as a success.
    return FAILED(hr) ? hr : E_FAIL;
}

HRESULT StatusToHResult(DWORD status) noexcept
{
    switch (status) {
    case 0:
        return S_OK;
    case 2:
        return E_INVALIDARG;
    case 3:
    case 5:
        return E_OUTOFMEMORY;
    case 4:
        return E_PENDING;
    case 6:
        return E_NOTIMPL;
    case 7:
        // Depends on the thread's last error, so nothing that changes it may run before this
        // translation.
        return LastErrorToHResult();
    case 10:
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    case 12:
        return E_ACCESSDENIED;
    default:
        return E_FAIL;
    }
}
