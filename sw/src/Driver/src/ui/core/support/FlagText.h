#pragma once

// How the log and the settings file spell a flag.
constexpr const char* FlagText(bool flag) noexcept
{
    return flag ? "true" : "false";
}
