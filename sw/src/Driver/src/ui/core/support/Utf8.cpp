/*
 * Converts between UTF-8 and UTF-16 in two calls to Windows, one to measure and one to fill a
 * string of that size. The flags decide whether malformed input makes the call fail, and
 * MeasureAndConvert turns a failure into the exception.
 */
#include "core/support/Utf8.h"

#include <windows.h>

#include <stdexcept>

namespace {

// `convert(buffer, size)` follows the Windows convention: size 0 asks for the size needed.
template <typename String, typename Convert>
String MeasureAndConvert(Convert convert)
{
    const int size = convert(nullptr, 0);
    String converted(size, 0);
    if (size == 0 || convert(converted.data(), size) != size)
        throw std::range_error("bad conversion");
    return converted;
}

std::string ToUtf8(std::wstring_view text, DWORD flags)
{
    // Windows rejects a length of 0, so without this an empty text would end in the exception.
    if (text.empty())
        return {};
    return MeasureAndConvert<std::string>([&](char* buffer, int size) {
        return WideCharToMultiByte(CP_UTF8, flags, text.data(), text.size(), buffer, size, nullptr,
                                   nullptr);
    });
}

} // namespace

std::wstring Utf8ToWide(std::string_view text)
{
    if (text.empty())
        return {};
    return MeasureAndConvert<std::wstring>([&](wchar_t* buffer, int size) {
        return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), text.size(), buffer,
                                   size);
    });
}

std::string WideToUtf8(std::wstring_view text)
{
    return ToUtf8(text, WC_ERR_INVALID_CHARS);
}

std::string WideToUtf8Lenient(std::wstring_view text)
{
    return ToUtf8(text, 0);
}
