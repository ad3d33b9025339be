/*
 * Allocates, joins and copies BSTRs under a single owner. Join and the constructor throw when
 * memory runs out, while Append and CopyTo return an HRESULT.
 */
#include "platform/Bstr.h"

#include "platform/AtlException.h"

#include <algorithm>
#include <climits>

Bstr::Bstr(const wchar_t* text) : text(text ? SysAllocString(text) : nullptr)
{
    if (text && !this->text)
        throw CAtlException(E_OUTOFMEMORY);
}

Bstr& Bstr::operator=(Bstr&& other) noexcept
{
    // Detach runs before the exchange, so a self-assignment frees only null and keeps the text.
    SysFreeString(std::exchange(text, other.Detach()));
    return *this;
}

Bstr Bstr::Adopt(BSTR text) noexcept
{
    Bstr owner;
    owner.text = text;
    return owner;
}

BSTR* Bstr::Put() noexcept
{
    SysFreeString(Detach());
    return &text;
}

HRESULT Bstr::Append(const wchar_t* tail) noexcept
{
    if (!tail)
        return S_OK;

    const std::wstring_view first = View();
    const std::wstring_view second = tail;
    // Keeps the byte count within an int: with two bytes per character at most 1,073,741,823
    // characters.
    if (first.size() + second.size() > INT_MAX / sizeof(wchar_t))
        return HRESULT_FROM_WIN32(ERROR_ARITHMETIC_OVERFLOW);

    // Joined in a new string, so a failure leaves the old one untouched and the tail may even
    // point into it. SysAllocStringLen adds the terminator.
    Bstr joined = Adopt(SysAllocStringLen(nullptr, first.size() + second.size()));
    if (!joined)
        return E_OUTOFMEMORY;
    std::ranges::copy(second, std::ranges::copy(first, joined.text).out);
    *this = std::move(joined);
    return S_OK;
}

HRESULT Bstr::CopyTo(BSTR* copy) const noexcept
{
    *copy = text ? SysAllocStringByteLen(reinterpret_cast<LPCSTR>(text), SysStringByteLen(text))
                 : nullptr;
    return text && !*copy ? E_OUTOFMEMORY : S_OK;
}

Bstr Join(const wchar_t* head, const wchar_t* tail)
{
    // With two null texts Append returns early and the result stays null; a null head with an
    // empty tail gives an empty string.
    Bstr joined(head);
    if (const HRESULT hr = joined.Append(tail); FAILED(hr))
        throw CAtlException(hr);
    return joined;
}
