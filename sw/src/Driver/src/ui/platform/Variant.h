#pragma once

#include "platform/Bstr.h"

// Owns a VARIANT.
class Variant {
public:
    Variant() noexcept = default;

    explicit Variant(LONG number) noexcept
    {
        V_VT(&value) = VT_I4;
        V_I4(&value) = number;
    }

    explicit Variant(Bstr text) noexcept
    {
        V_VT(&value) = VT_BSTR;
        V_BSTR(&value) = text.Detach();
    }

    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { Clear(); }

    const VARIANT& Get() const noexcept { return value; }

    // The text, still owned by the variant; null when it holds something else.
    BSTR Text() const noexcept { return V_VT(&value) == VT_BSTR ? V_BSTR(&value) : nullptr; }

    // Clears the variant and gives its place, to be filled by a call.
    VARIANT* Put() noexcept
    {
        Clear();
        return &value;
    }

    HRESULT Clear() noexcept { return VariantClear(&value); }

    // Spells a number, a date or the like the same way under every locale.
    HRESULT ConvertToText() noexcept
    {
        if (V_VT(&value) == VT_BSTR || V_VT(&value) == VT_NULL)
            return S_OK;
        return VariantChangeTypeEx(&value, &value, LOCALE_INVARIANT, 0, VT_BSTR);
    }

private:
    VARIANT value{};
};
