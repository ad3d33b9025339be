#include "printschema/Numbers.h"

#include "core/support/HeapString.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

// Roughly the power of ten of a number that is not 0, however far outside a double's range.
long long DecimalExponent(const std::string& number)
{
    const size_t exponentAt = std::min(number.find_first_of("eE"), number.size());
    const long long pointAt = std::min(number.find('.'), exponentAt);
    const long exponent =
        exponentAt < number.size() ? std::strtol(&number[exponentAt + 1], nullptr, 10) : 0;
    return pointAt - number.find_first_of("123456789") + exponent;
}

} // namespace

Bstr IntegerText(INT value)
{
    CHeapStringW text;
    text.Format(L"%i", value);
    return Bstr::Adopt(text.CopyToBSTR());
}

Bstr DecimalText(FLOAT value)
{
    char digits[48] = {}; // the largest float has 39 digits
    std::to_chars(digits, std::end(digits) - 1, value, std::chars_format::fixed, 2);
    return Bstr::Adopt(CHeapStringW(digits).CopyToBSTR());
}

INT ParseInteger(const wchar_t* text) noexcept
{
    return text ? _wtoi(text) : 0;
}

FLOAT ParseDecimal(const wchar_t* text)
{
    if (!text)
        return 0;

    // from_chars takes neither white space nor a plus sign nor wide characters.
    text += std::wcsspn(text, L" \t\n\v\f\r");
    if (text[0] == L'+' && text[1] != L'-')
        ++text;
    const std::string digits(text, text + std::wcsspn(text, L"+-.0123456789eE"));

    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) {
        const bool tiny = DecimalExponent({digits.data(), end}) < 0;
        value = std::copysign(tiny ? 0 : HUGE_VAL, digits[0] == '-' ? -1 : 1);
    }
    return static_cast<FLOAT>(value);
}
