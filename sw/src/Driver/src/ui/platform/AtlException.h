#pragma once

#include <windows.h>

// What the BSTR and VARIANT owners throw when a string cannot be allocated.
class CAtlException {
public:
    explicit CAtlException(HRESULT result) noexcept : result(result) {}

    HRESULT Result() const noexcept { return result; }

private:
    HRESULT result;
};
