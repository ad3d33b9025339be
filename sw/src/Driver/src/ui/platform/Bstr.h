#pragma once

#include <windows.h>

#include <oleauto.h>

#include <string_view>
#include <utility>

// Owns a BSTR. Like COM itself, it tells a null text from an empty one only where asked to.
class Bstr {
public:
    Bstr() noexcept = default;

    // A null text stays null. Throws CAtlException.
    explicit Bstr(const wchar_t* text);

    Bstr(Bstr&& other) noexcept : text(other.Detach()) {}
    Bstr& operator=(Bstr&& other) noexcept;
    ~Bstr() { SysFreeString(text); }

    // Takes over a string that somebody else has allocated.
    static Bstr Adopt(BSTR text) noexcept;

    operator BSTR() const noexcept { return text; }
    BSTR Get() const noexcept { return text; }
    std::wstring_view View() const noexcept { return {text, SysStringLen(text)}; }

    // Frees the string and gives its place, to be filled by a call.
    BSTR* Put() noexcept;
    BSTR Detach() noexcept { return std::exchange(text, nullptr); }

    // A null tail adds nothing. After a failure the text is as it was.
    HRESULT Append(const wchar_t* tail) noexcept;

    // Hands out a copy of the same byte length; the copy of null is null.
    HRESULT CopyTo(BSTR* copy) const noexcept;

private:
    BSTR text = nullptr;
};

inline bool IsEmpty(BSTR text) noexcept
{
    return SysStringLen(text) == 0;
}

// The two texts end to end; null when both are null. Throws CAtlException.
Bstr Join(const wchar_t* head, const wchar_t* tail);
