#pragma once

// Numbers in documents have a decimal point, whatever locale the host has given the C run time
// that it shares with us.

#include "platform/Bstr.h"

// Both throw CKVException. A decimal gets exactly two digits after the point.
Bstr IntegerText(INT value);
Bstr DecimalText(FLOAT value);

// Both skip leading white space and stop at the first character that doesn't belong to the number.
// A text without one, null included, gives 0.
INT ParseInteger(const wchar_t* text) noexcept;
FLOAT ParseDecimal(const wchar_t* text);
