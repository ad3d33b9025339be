#pragma once

#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>

// The host's way to give up: one line that says what went wrong.
inline void Require(bool condition, const std::string& complaint)
{
    if (!condition)
        throw std::runtime_error(complaint);
}

inline void RequireResult(HRESULT hr, HRESULT expected, const std::string& action)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", hr);
    Require(hr == expected, action + " answered " + code);
}

inline void RequireOk(HRESULT hr, const std::string& action)
{
    RequireResult(hr, S_OK, action);
}
