#pragma once

#include <windows.h>

// Carries an HRESULT up to the COM method or dispatcher that returns it.
// It is no std::exception on purpose: several handlers tell the two apart.
class CKVException {
public:
    explicit CKVException(HRESULT result) noexcept : result(result) {}

    HRESULT Result() const noexcept { return result; }

private:
    HRESULT result;
};

inline void ThrowIfFailed(HRESULT hr)
{
    if (FAILED(hr))
        throw CKVException(hr);
}
