/*
 * Checks that UTF-8 and UTF-16 convert into each other without loss, and that malformed input
 * throws instead of being patched up.
 */
#include "core/support/Utf8.h"

#include <gmock/gmock.h>

using namespace testing;
using namespace std::literals;

namespace {

TEST(Utf8, ConvertsBothWays)
{
    const std::pair<std::string, std::wstring> cases[] = {
        {"", L""},
        {"a\0b"s, L"a\0b"s},
        {"\xC3\xA9\xE4\xB8\xAD", L"\u00E9\u4E2D"},
        {"\xF0\x9F\x96\xA8", L"\xD83D\xDDA8"},
        {"\xEF\xBB\xBFx", L"\uFEFFx"},
    };
    for (const auto& [narrow, wide] : cases) {
        EXPECT_EQ(Utf8ToWide(narrow), wide);
        EXPECT_EQ(WideToUtf8(wide), narrow);
    }
}

TEST(Utf8, EveryMalformedTextIsABadConversion)
{
    const auto badConversion = ThrowsMessage<std::range_error>(StrEq("bad conversion"));
    // In order: a stray continuation byte, a sequence cut short, an overlong form, an encoded
    // surrogate and a value above U+10FFFF.
    for (const char* text : {"\x80", "a\xE4\xB8", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_THAT([&] { Utf8ToWide(text); }, badConversion) << PrintToString(text);
    for (const wchar_t* text : {L"a\xD83D", L"\xDDA8z", L"\xD83Dz"})
        EXPECT_THAT([&] { WideToUtf8(text); }, badConversion) << PrintToString(text);
}

} // namespace
