#pragma once

#include <string>
#include <string_view>

// Malformed input of any kind throws std::range_error("bad conversion").
// A byte-order mark is a character like any other.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// For diagnostics, which should not fail over a bad name: a lone surrogate becomes U+FFFD.
std::string WideToUtf8Lenient(std::wstring_view text);
