#pragma once

#include <cstdarg>
#include <string>

// Formats like the platform's vsprintf, except that wide arguments ("%ls", "%S", "%lc", "%C") come
// out as UTF-8; the C run time would put them through the host's locale and lose characters.
// The result is cut to `maxBytes`, and ends at the first conversion that is not understood.
std::string FormatLogText(size_t maxBytes, const char* format, va_list arguments);
